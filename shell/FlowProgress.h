#pragma once

#include <memory>

class QProgressDialog;

// The frameless progress box shown while the connect flow or the program
// entry read runs: no parent, 0 to 100, modal, no cancel button.
std::unique_ptr<QProgressDialog> createFlowProgress(bool chinese);
