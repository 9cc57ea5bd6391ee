/*
 * Shows the unit's aux bytes as sliders with number labels and takes the user's changes to them.
 * kRows ties each index to its slider, label and send, while m_values holds the edited value for
 * the same index. A slider move goes into m_values, and each tick gives those values their turn
 * with the device. In the other direction, a button requests the block, and the refresh for its
 * reply reloads the values from the model.
 */
#include "AuxDialog.h"

#include "IDEVICE.h"
#include "PageRow.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "UserEdit.h"
#include "ui_AuxDialog.h"

#include <QAbstractSlider>
#include <QLabel>

#include <iterator>

namespace {
using U = Ui::AuxDialog;

// A byte of the unit's aux block: its index there is the id sent with it.
constexpr PageRow aux(int index)
{
    return PageRow(index).sends(&IDEVICE::sendAuxParam, index);
}

constexpr PageRow kRows[] = {
    aux(0).startsAt(5).slider(formPart<&U::horizontalSlider>).readout(formPart<&U::text_label1>),
    aux(1).startsAt(5).slider(formPart<&U::horizontalSlider_2>).readout(formPart<&U::text_label2>),
    aux(2).startsAt(5).slider(formPart<&U::horizontalSlider_3>).readout(formPart<&U::text_label3>),
    aux(3).startsAt(92).slider(formPart<&U::horizontalSlider_4>).readout(formPart<&U::text_label4>),
    aux(4).startsAt(5).slider(formPart<&U::horizontalSlider_5>).readout(formPart<&U::text_label5>),
    aux(5).startsAt(64).slider(formPart<&U::horizontalSlider_6>).readout(formPart<&U::text_label6>),
    aux(6).startsAt(64).slider(formPart<&U::horizontalSlider_7>).readout(formPart<&U::text_label7>),
    aux(7).startsAt(0).slider(formPart<&U::horizontalSlider_8>).readout(formPart<&U::text_label8>),
};
// The array position serves as the index everywhere below, so a swapped row would pair one byte's
// value with another's slider and send id.
static_assert(std::size(kRows) == AuxDialog::ValueCount && PageRow::inIndexOrder(kRows),
              "a row for every aux byte, in order");
}

AuxDialog::AuxDialog(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::AuxDialog>())
{
    // Comes first: slider() and valueLabel() look up widgets that setupUi() creates.
    m_ui->setupUi(this);
    for (int i = 0; i < ValueCount; ++i) {
        m_values[std::size_t(i)] = kRows[i].editedValue(device());
        UserEdit::onSlider(slider(i), this, [this, i](int v) { onSliderMoved(i, v); });
        showValue(i);
    }
}

AuxDialog::~AuxDialog()
{
}

QAbstractSlider *AuxDialog::slider(int index) const
{
    return kRows[index].sliderIn(m_ui.get());
}

QLabel *AuxDialog::valueLabel(int index) const
{
    return kRows[index].readoutIn(m_ui.get());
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
    // Every move counts, one onto the byte already held too: the slider
    // may show a byte beyond its range as its end.
    m_values[std::size_t(index)].editAgain(value, *device());
    valueLabel(index)->setText(QString::number(value));
}

void AuxDialog::onTimeOut()
{
    for (EditedValue &value : m_values)
        value.tick(*device());
}

// Takes the bytes from the model without asking the unit; a value must be loaded before
// showValue() reads it.
void AuxDialog::readAuxParams()
{
    for (int i = 0; i < ValueCount; ++i)
        m_values[std::size_t(i)].load(device()->auxByte(i));
    for (int i = 0; i < ValueCount; ++i)
        showValue(i);
}

// Just asks for the block; the widgets change when onRefresh() gets AuxBlockRead.
void AuxDialog::on_pushButton_clicked()
{
    device()->readAuxBlock();
}

void AuxDialog::on_pushButton_2_clicked()
{
    close();
}

// The block is reloaded whole, so the refresh arguments aren't needed.
void AuxDialog::onRefresh(int cmd, int, int)
{
    if (cmd == RefreshCode::AuxBlockRead)
        readAuxParams();
}
