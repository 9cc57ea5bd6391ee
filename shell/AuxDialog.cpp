#include "AuxDialog.h"

#include "IDEVICE.h"
#include "RefreshCode.h"
#include "ShownDevice.h"
#include "ui_AuxDialog.h"

namespace {
constexpr int ByteTop = 255;

// Index = position in the unit's aux block and the id sent with the value.
struct AuxRow {
    QSlider *Ui::AuxDialog::*slider;
    QLabel *Ui::AuxDialog::*value;
    std::uint8_t initial;
};

const AuxRow auxRows[AuxDialog::ValueCount] = {
    {&Ui::AuxDialog::horizontalSlider, &Ui::AuxDialog::text_label1, 5},
    {&Ui::AuxDialog::horizontalSlider_2, &Ui::AuxDialog::text_label2, 5},
    {&Ui::AuxDialog::horizontalSlider_3, &Ui::AuxDialog::text_label3, 5},
    {&Ui::AuxDialog::horizontalSlider_4, &Ui::AuxDialog::text_label4, 92},
    {&Ui::AuxDialog::horizontalSlider_5, &Ui::AuxDialog::text_label5, 5},
    {&Ui::AuxDialog::horizontalSlider_6, &Ui::AuxDialog::text_label6, 64},
    {&Ui::AuxDialog::horizontalSlider_7, &Ui::AuxDialog::text_label7, 64},
    {&Ui::AuxDialog::horizontalSlider_8, &Ui::AuxDialog::text_label8, 0},
};
}

AuxDialog::AuxDialog(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::AuxDialog>())
{
    m_ui->setupUi(this);
    for (int i = 0; i < ValueCount; ++i) {
        EditedValue &value = m_values[std::size_t(i)];
        value = EditedValue(0, ByteTop, [this, i](int v) { return device()->sendAuxParam(i, v) != 0; });
        value.load(auxRows[i].initial);
        QSlider *s = slider(i);
        // A user action gives the slider focus before its value changes, so
        // only values the user sets are sent.
        connect(s, &QAbstractSlider::actionTriggered, s, [s](int) { s->setFocus(Qt::MouseFocusReason); });
        connect(s, &QAbstractSlider::valueChanged, this, [this, i](int v) { onSliderMoved(i, v); });
        showValue(i);
    }
}

AuxDialog::~AuxDialog()
{
}

QSlider *AuxDialog::slider(int index) const
{
    return (*m_ui).*auxRows[index].slider;
}

QLabel *AuxDialog::valueLabel(int index) const
{
    return (*m_ui).*auxRows[index].value;
}

void AuxDialog::showValue(int index)
{
    const int v = m_values[std::size_t(index)].value();
    // The slider clamps a byte beyond its range; the label keeps the unit's byte.
    slider(index)->setValue(v);
    valueLabel(index)->setText(QString::number(v));
}

void AuxDialog::onSliderMoved(int index, int value)
{
    if (!slider(index)->hasFocus())
        return;
    // Every move counts, one onto the byte already held too: a read that
    // brings the focused slider's value back is sent back.
    m_values[std::size_t(index)].editAgain(value);
    valueLabel(index)->setText(QString::number(value));
}

void AuxDialog::onTimeOut()
{
    for (EditedValue &value : m_values)
        value.tick(*device());
}

void AuxDialog::readAuxParams()
{
    for (int i = 0; i < ValueCount; ++i)
        m_values[std::size_t(i)].load(device()->auxByte(i));
    for (int i = 0; i < ValueCount; ++i)
        showValue(i);
}

void AuxDialog::on_pushButton_clicked()
{
    device()->readAuxBlock();
}

void AuxDialog::on_pushButton_2_clicked()
{
    close();
}

void AuxDialog::onRefresh(int cmd, int, int)
{
    if (cmd == RefreshCode::AuxBlockRead)
        readAuxParams();
}
