// The sub parameter page's tick: sing/dance buttons, texts, the curve drag,
// and the pending values sent in order.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include "ChannelIndex.h"
#include "ParameterImage.h"
#include "RefreshCode.h"
#include "TickDemand.h"

#include <cmath>

namespace {
constexpr int kChannel = ChannelIndex::Sub;

const char *const kButtonUp = "image: url(:/vexa/VEXA/sub_pop.png);";
const char *const kButtonDown = "image: url(:/vexa/VEXA/sub_down.png);";

struct PageText
{
    const char *objectName;
    const char *chinese;
    const char *english;
};

const PageText kTexts[] = {
    {"cthr", "阀值", "Threshold"},       {"crat", "比例", "Ratio"},      {"groupBox_comp", "压缩", "Compressor"},
    {"groupBox_phase", "相位", "Phase"}, {"label_delay", "延时", "Delay"}, {"btn_comp_on", "开", "ON"},
    {"btn_comp_off", "关", "OFF"},
};

void setWidgetText(QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
}
} // namespace

// --- the tick -------------------------------------------------------------------

const std::vector<FormSubParams::SendStep> &FormSubParams::sendOrder()
{
    static const std::vector<SendStep> order = {
        {SingVolume, SendStep::SetupByte, SetupIndex::SingVolume, SetupLimit::SubSingVolume, SendStep::NotInImage,
         {}, {}},
        {DanceVolume, SendStep::SetupByte, SetupIndex::DanceVolume, SetupLimit::SubDanceVolume,
         SendStep::NotInImage, {}, {}},
        {SubMode, SendStep::SetupByte, SetupIndex::OperationMode, SetupLimit::SubMode, SendStep::NotInImage, {}, {}},
        {Selection, SendStep::SetupSelection, 0, -1, SendStep::NotInImage, {}, {}},
        {CompressorOn, SendStep::CompOn, 0, -1, SendStep::OneByte, Field::SubCompressor, {}},
        {CompressorThreshold, SendStep::CompThreshold, 0, -1, SendStep::OneByte, Field::SubCompressorThreshold, {}},
        {CompressorRatio, SendStep::CompRatio, 0, -1, SendStep::OneByte, Field::SubCompressorRatio, {}},
        {Delay, SendStep::SubParam, 4, -1, SendStep::OneByte, Field::SubMusicDelay, {}},
        {Phase, SendStep::SubParam, 1, -1, SendStep::PerSet, {}, SetField::SubPhase},
        {Direct, SendStep::SubParam, 2, -1, SendStep::PerSet, {}, SetField::SubDirectVolume},
        {Music, SendStep::SubParam, 3, -1, SendStep::PerSet, {}, SetField::SubMusicVolume},
        {Output, SendStep::SubParam, 0, -1, SendStep::PerSet, {}, SetField::SubVolume},
    };
    return order;
}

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
    for (const PageText &t : kTexts)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(t.objectName)))
            setWidgetText(w, QString::fromUtf8(chinese ? t.chinese : t.english));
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
        m_values[v].editAgain(int(std::floor((double(curve->threshold) - double(curve->lowerLimit)) * 2.0)));
    else if (moved == 1)
        m_values[v].editAgain(curve->ratioIndex);
    else
        return;
    m_controls[v]->show();
    m_madeIn[v] = mirrorSet();
}

bool FormSubParams::send(const SendStep &step, int v)
{
    bool queued = true;
    switch (step.kind) {
    case SendStep::SetupByte:
        queued = device()->setSetupByte(step.arg, v);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, v, step.which);
        break;
    case SendStep::SetupSelection:
        if (v == 0)
            queued = device()->setSetupByte(SetupIndex::SingVolume, m_values[SingVolume].value());
        else if (v == 1)
            queued = device()->setSetupByte(SetupIndex::DanceVolume, m_values[DanceVolume].value());
        break;
    case SendStep::CompOn:
        queued = device()->sendCompressorOn(kChannel, v);
        break;
    case SendStep::CompThreshold:
        queued = device()->sendCompressorThreshold(kChannel, v);
        break;
    case SendStep::CompRatio:
        queued = device()->sendCompressorRatio(kChannel, v);
        break;
    case SendStep::SubParam:
        queued = device()->sendSubParam(step.arg, v);
        break;
    }
    if (step.image == SendStep::PerSet)
        parameterImage.setValue(step.setField, m_madeIn[step.value], v);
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
    for (const SendStep &step : sendOrder()) {
        if (step.value == CompressorThreshold)
            takeCurveDrag(); // a drag is sent on the tick that notices it
        if (!m_values[step.value].tick(*device()))
            continue;
        // In the dance set one mirrored value goes out per tick; the rest wait.
        if (step.image == SendStep::PerSet && m_madeIn[step.value] == ProgramSet::Dance) {
            TickDemand::raise();
            return;
        }
    }
}
