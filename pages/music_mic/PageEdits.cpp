#include "PageEdits.h"

#include "EditedControls.h"
#include "TypedEntry.h"

#include <QAbstractSpinBox>
#include <QComboBox>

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

} // namespace PageEdits
