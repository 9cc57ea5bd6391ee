#pragma once

#include <functional>

class QUrl;
class QWidget;

// Opens a help file that lies beside the program; when it is missing or
// nothing opens it, a warning names the file.
void openHelpFile(QWidget *parent, const char *fileName, bool chinese);

// Opens a URL and says whether it did; the desktop's handler by default.
// Tests put a recorder here.
using HelpUrlOpener = std::function<bool(const QUrl &url)>;
void setHelpUrlOpener(HelpUrlOpener opener);
