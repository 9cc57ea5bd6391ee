#pragma once

#include <functional>

class EditedControls;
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

} // namespace PageEdits
