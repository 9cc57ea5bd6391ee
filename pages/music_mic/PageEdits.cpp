#include "PageEdits.h"

#include "EditedControls.h"
#include "EditedValue.h"
#include "TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QSignalBlocker>

#include <utility>

namespace PageEdits {

void typeRuleForAll(QWidget *page)
{
    for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
        TypedEntry::attach(box);
}

void list(EditedControls &controls, QComboBox *box, std::function<void(int)> hook)
{
    controls.focusedList(box);
    if (hook)
        controls.onEdited(std::move(hook));
}

void buttons(QButtonGroup *group, EditedValue &value, std::function<void(int)> hook)
{
    QObject::connect(group, &QButtonGroup::idClicked, group, [group, &value, hook = std::move(hook)](int id) {
        value.editAgain(id);
        showButtons(group, value.value());
        if (hook)
            hook(value.value());
    });
    showButtons(group, value.value());
}

void showButtons(QButtonGroup *group, int value)
{
    QAbstractButton *button = group->button(value);
    if (!button || button->isChecked())
        return;
    const QSignalBlocker blocker(button);
    button->setChecked(true);
}

} // namespace PageEdits
