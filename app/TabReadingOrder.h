#pragma once

class QWidget;

// Sets the Tab order of every control under `root` to the order a page is
// read in: column by column from left to right, each column from top to
// bottom; a group is read whole where it stands, before what follows it.
void setReadingTabOrder(QWidget *root);
