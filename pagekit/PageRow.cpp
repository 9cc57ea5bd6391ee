/*
 * Turns one table row into live objects: the value it describes and the controls bound to it.
 * Widgets are looked up through partIn(), and the typed lookups also give null when the widget is
 * of another class. bind() skips whatever comes back null, so one routine serves rows with any mix
 * of controls.
 */
#include "PageRow.h"

#include "EditedValue.h"
#include "IDEVICE.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {
QWidget *partIn(FormPart part, const void *form)
{
    return part ? part(form) : nullptr;
}
}

QAbstractSlider *PageRow::sliderIn(const void *form) const
{
    return qobject_cast<QAbstractSlider *>(partIn(m_slider, form));
}

QAbstractSpinBox *PageRow::boxIn(const void *form) const
{
    return qobject_cast<QAbstractSpinBox *>(partIn(m_box, form));
}

QComboBox *PageRow::listIn(const void *form) const
{
    return qobject_cast<QComboBox *>(partIn(m_list, form));
}

QAbstractButton *PageRow::checkIn(const void *form) const
{
    return qobject_cast<QAbstractButton *>(partIn(m_check, form));
}

QAbstractButton *PageRow::buttonIn(const void *form, int value) const
{
    // The null past the end also stops the loop in bind(): with all three buttons named, value 3
    // ends it.
    if (value < 0 || value >= int(m_buttons.size()))
        return nullptr;
    return qobject_cast<QAbstractButton *>(partIn(m_buttons[std::size_t(value)], form));
}

QWidget *PageRow::coverIn(const void *form) const
{
    return partIn(m_cover, form);
}

QLabel *PageRow::readoutIn(const void *form) const
{
    return qobject_cast<QLabel *>(partIn(m_readout, form));
}

QWidget *PageRow::textIn(const void *form) const
{
    return partIn(m_text, form);
}

EditedValue PageRow::editedValue(IDEVICE *device) const
{
    // Copied to locals so that the lambda does not depend on the row's lifetime; the device must
    // outlive the value. Without a sender the lambda returns false, as it does when the device
    // call returns 0.
    const Sender sender = m_sender;
    const int id = m_id;
    return editedValue([device, sender, id](int v) { return sender && (device->*sender)(id, v) != 0; });
}

EditedValue PageRow::editedValue(std::function<bool(int value)> send) const
{
    EditedValue value(m_bottom, m_top, std::move(send));
    value.load(m_start);
    return value;
}

EditedControls *PageRow::bind(EditedValue &value, const void *form, IDEVICE &device, QObject *owner,
                              EditedControls::Send send) const
{
    // The controls belong to `owner` and keep references to the value and the device, so both must
    // outlive them.
    auto *controls = new EditedControls(value, device, owner, m_scale, send);
    if (QAbstractSlider *s = sliderIn(form))
        controls->slider(s);
    QAbstractSpinBox *box = boxIn(form);
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        controls->spinBox(d);
    else if (auto *i = qobject_cast<QSpinBox *>(box))
        controls->spinBox(i);
    if (QComboBox *l = listIn(form))
        controls->list(l);
    if (QAbstractButton *c = checkIn(form))
        controls->check(c);
    // Button 0 decides whether there is a group, and the first gap ends it: with 0 and 2 named but
    // not 1, only 0 joins. Each id is the value its button stands for.
    if (buttonIn(form, 0)) {
        auto *group = new QButtonGroup(owner);
        for (int v = 0; QAbstractButton *b = buttonIn(form, v); ++v)
            group->addButton(b, v);
        // A click on the checked button goes out again: the unit hears it.
        controls->group(group).everyClickCounts();
    }
    return controls;
}

void PageRow::showText(const void *form, bool chinese) const
{
    QWidget *widget = textIn(form);
    if (!widget)
        return;
    // A null text becomes an empty string, which clears the widget.
    const QString text = QString::fromUtf8(chinese ? m_chinese : m_english);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
}
