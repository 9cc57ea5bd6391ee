// The sub parameter page's tick: sing/dance buttons, texts, the curve drag,
// and the pending values sent in order.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include "ProgramImage.h"
#include "RefreshCode.h"
#include "TickDemand.h"

#include <cmath>

namespace {
const char *const kButtonUp = "image: url(:/vexa/VEXA/sub_pop.png);";
const char *const kButtonDown = "image: url(:/vexa/VEXA/sub_down.png);";

using U = Ui::FormSubParams;

// The sub's setup bytes tell the other pages their new value.
constexpr int NotAnnounced = -1;
constexpr int announcedAs(int value)
{
    switch (value) {
    case FormSubParams::SingVolume:
        return SetupLimit::SubSingVolume;
    case FormSubParams::DanceVolume:
        return SetupLimit::SubDanceVolume;
    case FormSubParams::SubMode:
        return SetupLimit::SubMode;
    default:
        return NotAnnounced;
    }
}

// The texts no value's row carries.
constexpr PageRow kTexts[] = {
    PageRow().text(formPart<&U::btn_comp_on>, "开", "ON"),
    PageRow().text(formPart<&U::btn_comp_off>, "关", "OFF"),
};
} // namespace

// --- the tick -------------------------------------------------------------------

void FormSubParams::applySingDanceButtons()
{
    // Restyling repolishes the button: only when the picture changes.
    auto picture = [](QWidget *w, const char *sheet) {
        const QString text = QString::fromLatin1(sheet);
        if (w->styleSheet() != text)
            w->setStyleSheet(text);
    };
    QPushButton *sing = m_ui->pushButton_sing;
    QPushButton *dance = m_ui->pushButton_dance;
    if (m_ui->comboBox_sub_mode->currentIndex() == 0) {
        picture(sing, kButtonUp);
        picture(dance, kButtonUp);
        sing->setEnabled(false);
        dance->setEnabled(false);
        return;
    }
    sing->setEnabled(true);
    dance->setEnabled(true);
    const bool danceOn = m_values[Selection].value() == 1;
    picture(dance, danceOn ? kButtonDown : kButtonUp);
    picture(sing, danceOn ? kButtonUp : kButtonDown);
    dance->setChecked(danceOn);
    sing->setChecked(!danceOn);
    if (!sing->isDown() && !dance->isDown())
        dance->setChecked(true);
}

void FormSubParams::updateTexts()
{
    m_ui->label_title->setText(QStringLiteral("超低音"));
    const bool chinese = device()->language() != 0;
    PageRow::showTexts(rows(), m_ui.get(), chinese);
    PageRow::showTexts(kTexts, m_ui.get(), chinese);
}

void FormSubParams::takeCurveDrag()
{
    CompressorCur *curve = m_ui->Compwidget;
    const int moved = curve->lastMovedHandle;
    if (moved < 0)
        return;
    curve->lastMovedHandle = -1;
    // Taken as an edit even when the step stays: the unit hears the drag.
    const Value v = moved == 0 ? CompressorThreshold : CompressorRatio;
    if (moved == 0)
        m_values[v].editAgain(int(std::floor((double(curve->threshold) - double(curve->lowerLimit)) * 2.0)), *device());
    else if (moved == 1)
        m_values[v].editAgain(curve->ratioIndex, *device());
    else
        return;
    m_controls[v]->show();
    m_madeIn[v] = setInUse();
}

bool FormSubParams::send(const PageRow &row, int v)
{
    bool queued = true;
    if (row.index() == Selection) {
        if (v == 0)
            queued = device()->setSetupByte(SetupIndex::SingVolume, m_values[SingVolume].value());
        else if (v == 1)
            queued = device()->setSetupByte(SetupIndex::DanceVolume, m_values[DanceVolume].value());
    } else {
        queued = (device()->*row.sender())(row.id(), v) != 0;
        if (const int which = announcedAs(row.index()); which != NotAnnounced)
            device()->broadcastRefresh(RefreshCode::SetupValueChanged, v, which);
    }
    if (row.setField())
        device()->liveImage().setValue(*row.setField(), m_madeIn[row.index()], v);
    return queued;
}

void FormSubParams::showState()
{
    applyCovers(true);
    applySingDanceButtons();
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
}

void FormSubParams::onTimeOut()
{
    m_view.tick();
    for (const PageRow &row : rows()) {
        if (row.index() == CompressorThreshold)
            takeCurveDrag(); // a drag is sent on the tick that notices it
        if (!m_values[row.index()].tick(*device()))
            continue;
        // In the dance set one mirrored value goes out per tick; the rest wait.
        if (row.setField() && m_madeIn[row.index()] == ProgramSet::Dance) {
            device()->tickDemand().raise();
            return;
        }
    }
}
