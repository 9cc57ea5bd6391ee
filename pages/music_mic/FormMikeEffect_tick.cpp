// The microphone effect page's tick (echo captions, sending edits) and its refreshes.
#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageEdits.h"
#include "RefreshCode.h"

#include "ui_FormMikeEffect.h"

#include <QEvent>

// The captions follow the type now chosen in the combo box, not m_values. With one tap only
// label_2 and label_8 are rewritten; label_4 and label_13 keep their last text while THR_ECHO2 is
// shown.
void FormMikeEffect::updateEchoLabels()
{
    const bool chinese = device()->language() != 0;
    const bool twoTaps = m_ui->comboBox_echo_type->currentIndex() == EchoTypeDouble;
    if (twoTaps) {
        m_ui->label_2->setText(chinese ? QStringLiteral("回声1延时") : QStringLiteral("ECHO1 Delay"));
        m_ui->label_8->setText(chinese ? QStringLiteral("回声1深度") : QStringLiteral("ECHO1 Depth"));
        m_ui->label_4->setText(chinese ? QStringLiteral("回声2延时") : QStringLiteral("ECHO2 Delay"));
        m_ui->label_13->setText(chinese ? QStringLiteral("回声2深度") : QStringLiteral("ECHO2 Depth"));
    } else {
        m_ui->label_2->setText(chinese ? QStringLiteral("回声延时") : QStringLiteral("ECHO Delay"));
        m_ui->label_8->setText(chinese ? QStringLiteral("回声深度") : QStringLiteral("ECHO Depth"));
    }
    m_ui->THR_ECHO2->setVisible(!twoTaps);
}

void FormMikeEffect::showState()
{
    updateEchoLabels();
}

void FormMikeEffect::onTimeOut()
{
    m_view.tick();
    PageEdits::tick(valueTable(), *device());
}

// Reads the lock flags afresh on each call, so one call both locks and unlocks the page; onRefresh
// makes it when the unit reports Connected.
void FormMikeEffect::applyLocks()
{
    const bool locked = LockFlags::current(*device()).isLocked(LockGroup::EffectParameters);
    m_ui->THR_param->setVisible(locked);
    // The cover only takes the mouse; disabling the controls also stops keys and wheel.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->groupBox), static_cast<QWidget *>(m_ui->groupBox_2),
                       static_cast<QWidget *>(m_ui->groupBox_3), static_cast<QWidget *>(m_ui->comboBox_Direct_marcodelay)})
        w->setEnabled(!locked);
}

void FormMikeEffect::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    // The image's bytes are loaded into the values rather than entered as edits, and the controls
    // are then shown from them.
    case RefreshCode::ProgramImageLoaded:
        PageEdits::showProgram(valueTable(), m_ui.get(), device()->liveImage());
        break;
    default:
        break;
    }
}

// The base class handles the event first. retranslateUi sets the form's own texts again; captions
// chosen in code, such as those for two taps, come back only when updateEchoLabels next runs.
void FormMikeEffect::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
