#pragma once

#include "EditedValue.h"

#include <functional>

class EditedControls;
class IDEVICE;
class PageRow;
class QObject;
class QWidget;

// How the music and microphone pages bind their rows.
namespace PageEdits {

// Every spin box of the page follows the typing rule, also the boxes that
// only show a value or keep it in the page.
void typeRuleForAll(QWidget *page);

// The row's value at its start: sent through the row's sender, or kept in
// the page when the row names none.
EditedValue valueOf(const PageRow &row, IDEVICE *device);

// Binds the row's controls to its value on the tick; the hook runs once
// after each of the user's edits.
EditedControls *bind(const PageRow &row, EditedValue &value, const void *form, QObject *page, IDEVICE &device,
                     std::function<void(int)> hook = {});

} // namespace PageEdits
