#pragma once

#include "MainLink.h"

#include <functional>

class QWidget;

// Opens the main port on the port the searcher found, under the main
// protocol's exchange lock (its thread may be exchanging on the port). With
// nothing found it calls `beforeAlert`, tells the user to search first and
// returns false.
bool openMainPortOnFoundPort(const MainLink &link, QWidget *parent, const std::function<void()> &beforeAlert = {});
