#include "CGainStripPage.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "QRotarySlider.h"
#include "RefreshCode.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <algorithm>

namespace {
constexpr std::uint8_t DefaultGain = 60;
constexpr int KnobSkin = 1;
constexpr int TopByte = 255;
}

CGainStripPage::CGainStripPage(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
{
}

CGainStripPage::~CGainStripPage() = default;

void CGainStripPage::setStrips(std::vector<Strip> strips, Sender sender, std::vector<int> sendOrder,
                               std::uint8_t languageMark)
{
    m_strips.clear();
    for (const Strip &s : strips) {
        s.knob->skinIndex = KnobSkin;
        s.knob->sweepKind = s.knobScale;
        s.knob->update();
        m_strips.push_back({s, {s.gainId, DefaultGain, 0}, {s.muteId, 0, 0}});
    }
    m_sender = sender;
    m_sendOrder = std::move(sendOrder);
    m_languageMark = languageMark;
    showValues();
}

int CGainStripPage::gain(int strip) const
{
    return isValid(strip) ? m_strips[strip].gain.value : -1;
}

int CGainStripPage::muted(int strip) const
{
    return isValid(strip) ? m_strips[strip].mute.value : -1;
}

void CGainStripPage::raise(Value &v)
{
    v.count = std::uint8_t(std::min(TopByte, v.count + 1));
}

CGainStripPage::Value *CGainStripPage::valueWithId(int id)
{
    for (StripState &s : m_strips) {
        if (s.gain.id == id)
            return &s.gain;
        if (s.mute.id == id)
            return &s.mute;
    }
    return nullptr;
}

void CGainStripPage::showValues()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    for (StripState &s : m_strips) {
        s.strip.knob->setValue(s.gain.value);
        s.strip.spinBox->setValue(s.gain.value);
        s.strip.mute->setChecked(s.mute.value != 0);
    }
}

void CGainStripPage::updateTexts()
{
    const bool chinese = m_languageMark != 0;
    for (StripState &s : m_strips) {
        s.strip.title->setText(chinese ? QString::fromUtf8(s.strip.chineseTitle)
                                       : QString::fromLatin1(s.strip.englishTitle));
        s.strip.mute->setText(chinese ? QStringLiteral("静音") : QStringLiteral("Mute"));
    }
}

void CGainStripPage::knobMoved(int strip, int value)
{
    if (!isValid(strip) || m_settingControls || !m_strips[strip].strip.knob->hasFocus())
        return;
    StripState &s = m_strips[strip];
    s.gain.value = std::uint8_t(std::clamp(value, 0, TopByte));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        s.strip.spinBox->setValue(value);
    }
    raise(s.gain);
}

void CGainStripPage::spinBoxChanged(int strip, int value)
{
    if (!isValid(strip) || m_settingControls || !m_strips[strip].strip.spinBox->hasFocus())
        return;
    StripState &s = m_strips[strip];
    s.gain.value = std::uint8_t(std::clamp(value, 0, TopByte));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        s.strip.knob->setValue(value);
    }
    raise(s.gain);
}

void CGainStripPage::muteClicked(int strip)
{
    if (!isValid(strip))
        return;
    StripState &s = m_strips[strip];
    s.mute.value = s.strip.mute->isChecked() ? 1 : 0;
    raise(s.mute);
}

void CGainStripPage::showState()
{
    const std::uint8_t language = device()->language();
    if (language != m_languageMark) {
        m_languageMark = language;
        updateTexts();
    }
    for (StripState &s : m_strips) {
        const bool live = s.mute.value == 0;
        s.strip.knob->setEnabled(live);
        s.strip.spinBox->setEnabled(live);
    }
}

void CGainStripPage::onTimeOut()
{
    m_view.tick();
    for (int id : m_sendOrder) {
        Value *v = valueWithId(id);
        if (v && m_sender)
            DueEdit::send(v->count, *device(), [&] { return (device()->*m_sender)(id, v->value); });
    }
}

// A new maximum bounds the controls only: the stored gain, and so the unit,
// keep their value until the user moves the strip again.
void CGainStripPage::onRefresh(int cmd, int arg1, int arg2)
{
    if (cmd != RefreshCode::SetupValueChanged)
        return;
    const int maximum = std::clamp(arg1, 0, TopByte);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    for (StripState &s : m_strips) {
        if (s.strip.maximumWhich == CGainStripPage::NoMaximum || s.strip.maximumWhich != arg2)
            continue;
        s.strip.knob->setMaximum(maximum);
        s.strip.spinBox->setMaximum(maximum);
    }
}
