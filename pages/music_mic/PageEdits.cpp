/*
 * Carries values between a page's controls, its EditedValues, the unit and a program image, all
 * driven by the page's table of rows. bindAll has to run first: it gives each value its sender and
 * fills the controls array, which showProgram later uses without a null check. From then on tick
 * sends and showProgram loads, each finding a row's value through row.index().
 */
#include "PageEdits.h"

#include "EditedControls.h"
#include "PageRow.h"
#include "ProgramImage.h"
#include "TypedEntry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace PageEdits {

void typeRuleForAll(QWidget *page)
{
    // findChildren searches all levels below the page but sees only boxes that exist now, so this
    // has to follow setupUi.
    for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
        TypedEntry::attach(box);
}

EditedControls *bind(const PageRow &row, EditedValue &value, const void *form, QObject *page, IDEVICE &device,
                     std::function<void(int)> hook)
{
    EditedControls *controls = row.bind(value, form, device, page);
    if (hook)
        controls->onEdited(std::move(hook));
    return controls;
}

void bindAll(const Table &table, const void *form, QObject *page, IDEVICE &device,
             const std::function<void(int index, int value)> &hook)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const PageRow &row = table.rows[i];
        const int index = row.index();
        EditedValue &value = table.values[index];
        // A value with no sender of its own is always taken.
        value = row.sender() ? row.editedValue(&device) : row.editedValue(EditedValue::Sender());
        // Stays empty when the page gave no hook, and bind then attaches nothing. Otherwise the
        // lambda keeps its own copy of the hook, since the reference ends with this call.
        std::function<void(int)> edited;
        if (hook)
            edited = [hook, index](int v) { hook(index, v); };
        // The value was assigned above, before its controls are bound to it, so they meet it with
        // its sender in place.
        table.controls[index] = bind(row, value, form, page, device, std::move(edited));
    }
}

void tick(const Table &table, IDEVICE &device)
{
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.rows[i].sender())
            table.values[table.rows[i].index()].tick(device);
}

void showProgram(const Table &table, const void *form, const ProgramImage &image,
                 const std::function<int(int index, int value)> &adjust)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const PageRow &row = table.rows[i];
        const auto field = row.field();
        if (!field)
            continue;
        int value = image.value(*field);
        // The limit to the list comes before adjust, so adjust sees the limited value: a byte of 9
        // for a list of four entries arrives as 3.
        if (row.clampsToList())
            value = std::min(value, row.listIn(form)->count() - 1);
        if (adjust)
            value = adjust(row.index(), value);
        table.values[row.index()].load(value);
    }
    // A second pass, so that no control shows before all values are loaded. It includes rows
    // without an image field, which show the value they already had.
    for (std::size_t i = 0; i < table.count; ++i)
        table.controls[i]->show();
}

} // namespace PageEdits
