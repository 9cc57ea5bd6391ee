#include "PageEdits.h"

#include "EditedControls.h"
#include "PageRow.h"
#include "TypedEntry.h"

#include <QAbstractSpinBox>
#include <QWidget>

#include <utility>

namespace PageEdits {

void typeRuleForAll(QWidget *page)
{
    for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
        TypedEntry::attach(box);
}

EditedValue valueOf(const PageRow &row, IDEVICE *device)
{
    // A value with no sender of its own is always taken.
    return row.sender() ? row.editedValue(device) : row.editedValue(EditedValue::Sender());
}

EditedControls *bind(const PageRow &row, EditedValue &value, const void *form, QObject *page, IDEVICE &device,
                     std::function<void(int)> hook)
{
    EditedControls *controls = row.bind(value, form, device, page);
    if (hook)
        controls->onEdited(std::move(hook));
    return controls;
}

} // namespace PageEdits
