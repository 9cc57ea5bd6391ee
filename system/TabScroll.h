#pragma once

#include <QSize>

class QTabWidget;

// Lets every tab of `tabs` scroll over its contents, laid out by the form in
// `contentSize`: the tab widget can then be lower than its contents. The tab
// pages keep their names; their children move into a scrolled panel, with
// what lies beyond `contentSize` left out of reach as before.
void scrollTabContents(QTabWidget *tabs, QSize contentSize);
