#pragma once

#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDoubleSpinBox;
class QObject;
class QSpinBox;

// Which changes of a control are the user's: those its own user actions
// make (a slider's step, page step, drag or wheel turn, a box's typed
// commit or step, a list's choice, a button's click), wherever the keyboard
// focus is, in an active window or not. What the program puts into a
// control itself never counts. Each call hands `edited` the value of every
// change of the user's, for as long as `context` lives.
namespace UserEdit {

void onSlider(QAbstractSlider *slider, QObject *context, std::function<void(int)> edited);
void onBox(QSpinBox *box, QObject *context, std::function<void(int)> edited);
void onBox(QDoubleSpinBox *box, QObject *context, std::function<void(double)> edited);
// The index chosen (the list's own list, its arrow keys, its wheel).
void onList(QComboBox *list, QObject *context, std::function<void(int)> edited);
void onClick(QAbstractButton *button, QObject *context, std::function<void(bool checked)> edited);

} // namespace UserEdit
