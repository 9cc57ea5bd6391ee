#pragma once

#include <functional>

class EditedControls;
class EditedValue;
class QButtonGroup;
class QComboBox;
class QWidget;

// How the music and microphone pages bind what EditedControls does not.
namespace PageEdits {

// Every spin box of the page follows the typing rule, also the boxes that
// only show a value or keep it in the page.
void typeRuleForAll(QWidget *page);

// A list whose change counts as the user's while it has the keyboard focus,
// as the pages' sliders do, besides the choices the user makes in it. The
// hook runs once after each edit.
void list(EditedControls &controls, QComboBox *box, std::function<void(int)> hook = {});

// Buttons that each stand for the value of their id in the group. Every
// click is an edit, a click on the checked button too: the unit hears the
// value again.
void buttons(QButtonGroup *group, EditedValue &value, std::function<void(int)> hook = {});
// Checks the button of a value; a value without a button leaves the
// checked one as it is.
void showButtons(QButtonGroup *group, int value);

} // namespace PageEdits
