#pragma once

class QWidget;

// Opens a help file that lies beside the program; when it is missing or
// nothing opens it, a warning names the file.
void openHelpFile(QWidget *parent, const char *fileName, bool chinese);
