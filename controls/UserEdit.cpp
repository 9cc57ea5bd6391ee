#include "UserEdit.h"

#include "TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <utility>

namespace {
// Between a slider's action and the value it sets: an action that moves the
// slider arms it, and the value change that follows at once is the user's.
class SliderAction : public QObject
{
public:
    explicit SliderAction(QAbstractSlider *slider)
        : QObject(slider)
    {
        connect(slider, &QAbstractSlider::actionTriggered, this,
                [this, slider](int) { m_armed = slider->sliderPosition() != slider->value(); });
    }
    // Whether the change now is the one an action armed; disarms it.
    bool take() { return std::exchange(m_armed, false); }

private:
    bool m_armed = false;
};

template <typename Box, typename Number>
void onTypedBox(Box *box, QObject *context, std::function<void(Number)> edited)
{
    TypedEntry::attach(box);
    QObject::connect(box, qOverload<Number>(&Box::valueChanged), context, [box, edited = std::move(edited)](Number v) {
        if (TypedEntry::isUserEdit(box))
            edited(v);
    });
}
}

void UserEdit::onSlider(QAbstractSlider *slider, QObject *context, std::function<void(int)> edited)
{
    auto *action = new SliderAction(slider);
    QObject::connect(slider, &QAbstractSlider::valueChanged, context, [action, edited = std::move(edited)](int v) {
        if (action->take())
            edited(v);
    });
}

void UserEdit::onBox(QSpinBox *box, QObject *context, std::function<void(int)> edited)
{
    onTypedBox(box, context, std::move(edited));
}

void UserEdit::onBox(QDoubleSpinBox *box, QObject *context, std::function<void(double)> edited)
{
    onTypedBox(box, context, std::move(edited));
}

void UserEdit::onList(QComboBox *list, QObject *context, std::function<void(int)> edited)
{
    QObject::connect(list, qOverload<int>(&QComboBox::activated), context, std::move(edited));
}

void UserEdit::onClick(QAbstractButton *button, QObject *context, std::function<void(bool)> edited)
{
    QObject::connect(button, &QAbstractButton::clicked, context, std::move(edited));
}
