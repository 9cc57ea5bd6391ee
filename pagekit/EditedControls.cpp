/*
 * Keeps a set of widgets in step with one value held as a whole number of steps. A change the user
 * makes in one widget is turned into a step and handed to the value, and then every widget of the
 * set shows what the value holds, which may differ from what was entered. Widgets are written with
 * their signals blocked, so showing a value does not come back as an edit. A list of the living
 * sets lets those of one device be shown again together.
 */
#include "EditedControls.h"

#include "EditedValue.h"
#include "TypedEntry.h"
#include "UserEdit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <utility>

int EditScale::stepOf(double number) const
{
    // With unit 0.1 and offset 0, a typed 0.3 divides to just under 3, and the bias makes it step
    // 3. A typed 0.37 gives step 3 as well, or 4 when rounding to the nearest.
    const double steps = (number + offset) / unit;
    // The tiny bias keeps an exactly typed step from falling to the one below.
    return int(nearest ? std::round(steps) : std::floor(steps + 1e-9));
}

namespace {
// Every set of controls alive, on the GUI thread.
std::vector<EditedControls *> &allControls()
{
    static std::vector<EditedControls *> all;
    return all;
}
}

EditedControls::EditedControls(EditedValue &value, IDEVICE &device, QObject *parent, Scale scale, Send send)
    : QObject(parent)
    , m_value(value)
    , m_device(device)
    , m_scale(scale)
    , m_send(send)
{
    allControls().push_back(this);
}

EditedControls::~EditedControls()
{
    std::vector<EditedControls *> &all = allControls();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void EditedControls::showWhatTheUnitTook(const IDEVICE &device)
{
    // A copy: showing a value may build or drop controls.
    const std::vector<EditedControls *> all = allControls();
    for (EditedControls *controls : all) {
        // An earlier show() may have destroyed a set still in the copy, so the pointer must be
        // found in the live list before it is dereferenced.
        const std::vector<EditedControls *> &now = allControls();
        if (std::find(now.begin(), now.end(), controls) == now.end() || &controls->m_device != &device)
            continue;
        if (controls->m_value.backToWhatTheUnitTook())
            controls->show();
    }
}

EditedControls &EditedControls::slider(QAbstractSlider *slider)
{
    m_widgets.push_back(slider);
    UserEdit::onSlider(slider, this, [this, slider](int v) { userChanged(slider, v); });
    showIn(slider);
    return *this;
}

template <typename Box, typename Number>
EditedControls &EditedControls::typedBox(Box *box)
{
    m_widgets.push_back(box);
    UserEdit::onBox(box, this, [this, box](Number v) { userChanged(box, m_scale.stepOf(v)); });
    // Taken text may fall between steps: the box then shows the step sent.
    connect(box, &QAbstractSpinBox::editingFinished, this, [this, box] { showIn(box); });
    showIn(box);
    return *this;
}

EditedControls &EditedControls::spinBox(QSpinBox *box)
{
    return typedBox<QSpinBox, int>(box);
}

EditedControls &EditedControls::spinBox(QDoubleSpinBox *box)
{
    return typedBox<QDoubleSpinBox, double>(box);
}

EditedControls &EditedControls::list(QComboBox *box, int offset)
{
    m_widgets.push_back(box);
    // With offset 1, entry 0 stands for step 1. One offset serves the whole set: a second list
    // replaces it for the first one too.
    m_listOffset = offset;
    UserEdit::onList(box, this, [this, box](int index) { userChanged(box, index + m_listOffset); });
    showIn(box);
    return *this;
}

EditedControls &EditedControls::check(QAbstractButton *button)
{
    m_widgets.push_back(button);
    connect(button, &QAbstractButton::clicked, this,
            [this, button](bool checked) { userChanged(button, checked ? 1 : 0); });
    showIn(button);
    return *this;
}

EditedControls &EditedControls::group(QButtonGroup *group)
{
    // Must come before show(): showIn matches a button's id against the step only for groups
    // recorded here. Buttons added to the group later are not bound.
    m_groups.push_back(group);
    for (QAbstractButton *button : group->buttons())
        m_widgets.push_back(button);
    connect(group, &QButtonGroup::idClicked, this, [this, group](int id) { userChanged(group->button(id), id); });
    show();
    return *this;
}

EditedControls &EditedControls::onEdited(std::function<void(int)> hook)
{
    m_onEdited = std::move(hook);
    return *this;
}

EditedControls &EditedControls::everyClickCounts()
{
    m_everyClickCounts = true;
    return *this;
}

void EditedControls::userChanged(QWidget *source, int step)
{
    // Sending at once takes precedence over everyClickCounts, which matters only for buttons and
    // lists; sliders and boxes still go through edit(). When edit() returns false, the hook is not
    // called.
    const bool choice = qobject_cast<QAbstractButton *>(source) || qobject_cast<QComboBox *>(source);
    if (m_send == Send::AtOnce)
        m_value.editNow(step, m_device);
    else if (m_everyClickCounts && choice)
        m_value.editAgain(step, m_device);
    else if (!m_value.edit(step, m_device)) {
        show(); // a number between steps, or above the maximum: show what holds
        return;
    }
    show();
    if (m_onEdited)
        m_onEdited(m_value.value());
}

void EditedControls::showIn(QWidget *control)
{
    const int step = m_value.value();
    const QSignalBlocker blocker(control);
    if (auto *box = qobject_cast<QDoubleSpinBox *>(control))
        TypedEntry::show(box, m_scale.shown(step));
    else if (auto *box = qobject_cast<QSpinBox *>(control))
        TypedEntry::show(box, int(std::lround(m_scale.shown(step))));
    else if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
        if (slider->value() != step)
            slider->setValue(step);
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        if (list->currentIndex() != step - m_listOffset)
            list->setCurrentIndex(step - m_listOffset);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        const QButtonGroup *group = button->group();
        // A button of a recorded group is checked when its id is the step, any other button when
        // the step is not 0. In an exclusive group Qt refuses to uncheck the checked button; it
        // goes off once the button of the new step is checked.
        const bool checked = group && isGrouped(group) ? group->id(button) == step : step != 0;
        if (button->isChecked() != checked)
            button->setChecked(checked);
    }
}

bool EditedControls::isGrouped(const QButtonGroup *group) const
{
    return std::find(m_groups.begin(), m_groups.end(), group) != m_groups.end();
}

void EditedControls::show()
{
    for (QWidget *control : m_widgets)
        showIn(control);
}

void EditedControls::load(int value)
{
    m_value.load(value);
    show();
}

void EditedControls::setMaximum(int top)
{
    m_value.setTop(top);
    for (QWidget *control : m_widgets) {
        // Lowering a maximum below what a widget shows makes Qt pull its value down, which would
        // otherwise signal a change nobody made.
        const QSignalBlocker blocker(control);
        if (auto *box = qobject_cast<QDoubleSpinBox *>(control))
            box->setMaximum(m_scale.shown(top));
        else if (auto *box = qobject_cast<QSpinBox *>(control))
            box->setMaximum(int(std::lround(m_scale.shown(top))));
        else if (auto *slider = qobject_cast<QAbstractSlider *>(control))
            slider->setMaximum(top);
    }
}

void EditedControls::setEnabled(bool enabled)
{
    for (QWidget *control : m_widgets)
        control->setEnabled(enabled);
}
