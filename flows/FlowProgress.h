#pragma once

#include <memory>

class QProgressDialog;
class QWidget;

// The progress box shown while the connect flow or the program entry read
// runs: a dialog of `owner`, modal to its window, 0 to 100, no cancel
// button, of a fixed size. It moves with that window and lies over nothing
// else.
std::unique_ptr<QProgressDialog> createFlowProgress(QWidget *owner, bool chinese);

// Makes `dialog` such a box of `owner`'s window; the page that keeps its
// own box uses it before each flow.
void dressFlowProgress(QProgressDialog &dialog, QWidget *owner);
