#pragma once

class QWidget;

// Sets the Tab order of every control under `root` to the order a page is
// read in: row by row from top to bottom, each row from left to right, and
// where controls stand in columns that do not line up as rows, column by
// column; a group is read whole where it stands, before what follows it. A
// group beside several rows is read in the first of them.
void setReadingTabOrder(QWidget *root);

// The stop a reader meets first among those under `root` the user can see:
// the top row's leftmost. Null where none shows.
QWidget *firstShownStop(QWidget *root);
