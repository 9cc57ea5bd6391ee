// Edits on the sub parameter page: each value bound to its controls, and the
// sing/dance buttons; all of it goes out on the tick.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include <QButtonGroup>
#include <QComboBox>

namespace {
constexpr int kStartSelection = 1; // dance
} // namespace

void FormSubParams::bind()
{
    for (const SendStep &step : sendOrder())
        m_values[step.value] = EditedValue(0, 1, [this, &step](int v) { return send(step, v); });
    m_values[Selection].load(kStartSelection);
    for (const Row &r : rows()) {
        EditedValue &value = m_values[r.value];
        value.setTop(r.top);
        value.load(r.start);
        auto *controls = new EditedControls(value, *device(), this, r.scale);
        if (r.slider)
            controls->slider((*m_ui).*r.slider);
        if (r.spinBox)
            controls->spinBox((*m_ui).*r.spinBox);
        if (r.list)
            controls->focusedList((*m_ui).*r.list);
        if (r.zero) {
            auto *pair = new QButtonGroup(this);
            pair->addButton((*m_ui).*r.zero, 0);
            pair->addButton((*m_ui).*r.one, 1);
            controls->group(pair);
        }
        // A click on the checked button, or a mode chosen while the list
        // shows the unit's, goes out as well.
        if (r.list || r.zero)
            controls->everyClickCounts();
        controls->onEdited([this, v = r.value](int) { edited(v); });
        m_controls[r.value] = controls;
    }
    // The sing and dance buttons follow the mode the list shows, whoever set it.
    connect(m_ui->comboBox_sub_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { applySingDanceButtons(); });
}

void FormSubParams::edited(Value v)
{
    m_madeIn[v] = mirrorSet();
    if (v == CompressorThreshold || v == CompressorRatio)
        showCurve();
    // A mode change starts from dance, sent only with the next selection.
    if (v == SubMode)
        m_values[Selection].load(1);
}

void FormSubParams::on_pushButton_sing_clicked()
{
    m_values[Selection].editAgain(0);
    edited(Selection);
}

void FormSubParams::on_pushButton_dance_clicked()
{
    m_values[Selection].editAgain(1);
    edited(Selection);
}

void FormSubParams::on_THR_vol_destroyed() {}
