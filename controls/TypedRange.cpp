#include "TypedRange.h"

#include "CPatternSpinBox.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace {

QLineEdit *editOf(const QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// The number a text holds between the box's prefix and suffix.
template <typename Box>
std::optional<double> typedNumber(const Box *box, QString text)
{
    if (!box->prefix().isEmpty() && text.startsWith(box->prefix()))
        text.remove(0, box->prefix().size());
    if (!box->suffix().isEmpty() && text.endsWith(box->suffix()))
        text.chop(box->suffix().size());
    text = text.trimmed();
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (ok)
        return number;
    const double local = box->locale().toDouble(text, &ok);
    return ok ? std::optional<double>(local) : std::nullopt;
}

// The typed number when it lies beyond the box's range.
std::optional<double> beyondRange(const QAbstractSpinBox *box, const QString &text)
{
    std::optional<double> number;
    double bottom = 0.0, top = 0.0;
    if (auto *d = qobject_cast<const QDoubleSpinBox *>(box)) {
        number = typedNumber(d, text);
        bottom = d->minimum();
        top = d->maximum();
    } else if (auto *i = qobject_cast<const QSpinBox *>(box)) {
        number = typedNumber(i, text);
        // A whole number only: "2.5" in a box of whole steps is no number of it.
        if (number && *number != double(qint64(*number)))
            number.reset();
        bottom = i->minimum();
        top = i->maximum();
    }
    if (!number || (*number >= bottom && *number <= top))
        return std::nullopt;
    return std::clamp(*number, bottom, top);
}

// The box's own check, except that a number beyond the range is on its way
// rather than refused: the key that made it stays.
class KeepBeyondRange : public QValidator
{
public:
    KeepBeyondRange(QAbstractSpinBox *box, const QValidator *own)
        : QValidator(box)
        , m_box(box)
        , m_own(own)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        const State state = m_own ? m_own->validate(input, pos) : Acceptable;
        return state == Invalid && beyondRange(m_box, input) ? Intermediate : state;
    }

    void fixup(QString &input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QAbstractSpinBox *m_box;
    QPointer<const QValidator> m_own;
};

} // namespace

void TypedRange::attach(QAbstractSpinBox *box)
{
    if (qobject_cast<CPatternSpinBox *>(box)
        || !(qobject_cast<QSpinBox *>(box) || qobject_cast<QDoubleSpinBox *>(box)))
        return;
    QLineEdit *edit = editOf(box);
    if (!edit || dynamic_cast<const KeepBeyondRange *>(edit->validator()))
        return;
    edit->setValidator(new KeepBeyondRange(box, edit->validator()));
}

void TypedRange::clampTyped(QAbstractSpinBox *box)
{
    const QLineEdit *edit = editOf(box);
    if (!edit || !dynamic_cast<const KeepBeyondRange *>(edit->validator()))
        return;
    const std::optional<double> nearest = beyondRange(box, edit->text());
    if (!nearest)
        return;
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        d->setValue(*nearest);
    else if (auto *i = qobject_cast<QSpinBox *>(box))
        i->setValue(int(*nearest));
}
