// Edits on the sub parameter page: each value bound to its controls, and the
// sing/dance buttons; all of it goes out on the tick.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include <QComboBox>

void FormSubParams::bind()
{
    const Ui::FormSubParams *form = m_ui.get();
    for (const PageRow &row : rows()) {
        const Value v = Value(row.index());
        m_values[v] = row.editedValue([this, &row](int value) { return send(row, value); });
        if (v == Selection)
            continue;
        EditedControls *controls = row.bind(m_values[v], form, *device(), this);
        // A mode chosen while the list shows the unit's goes out as well.
        if (row.listIn(form))
            controls->everyClickCounts();
        controls->onEdited([this, v](int) { edited(v); });
        m_controls[v] = controls;
    }
    // The sing and dance buttons follow the mode the list shows, whoever set it.
    connect(m_ui->comboBox_sub_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { applySingDanceButtons(); });
}

void FormSubParams::edited(Value v)
{
    m_madeIn[v] = setInUse();
    if (v == CompressorThreshold || v == CompressorRatio)
        showCurve();
    // A mode change starts from dance, sent only with the next selection.
    if (v == SubMode)
        m_values[Selection].load(1);
}

void FormSubParams::on_pushButton_sing_clicked()
{
    m_values[Selection].editAgain(0, *device());
    edited(Selection);
}

void FormSubParams::on_pushButton_dance_clicked()
{
    m_values[Selection].editAgain(1, *device());
    edited(Selection);
}

void FormSubParams::on_THR_vol_destroyed() {}
