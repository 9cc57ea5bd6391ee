#include "CGainStripPage.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "QRotarySlider.h"
#include "RefreshCode.h"
#include "ShownDevice.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {
constexpr int DefaultGain = 60;
constexpr int KnobSkin = 1;
constexpr int TopByte = 255;
}

CGainStripPage::CGainStripPage(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
{
}

CGainStripPage::~CGainStripPage() = default;

void CGainStripPage::setStrips(std::vector<Strip> strips, Sender sender, std::vector<int> sendOrder)
{
    m_strips.clear();
    m_sender = sender;
    m_sendOrder = std::move(sendOrder);
    for (const Strip &s : strips) {
        s.knob->skinIndex = KnobSkin;
        s.knob->sweepKind = s.knobScale;
        s.knob->update();
        auto state = std::make_unique<StripState>(StripState{s, {s.gainId, {}}, {s.muteId, {}}});
        bind(*state);
        m_strips.push_back(std::move(state));
    }
}

void CGainStripPage::bind(StripState &s)
{
    const auto sendTo = [this](int id) {
        return [this, id](int v) { return m_sender && (device()->*m_sender)(id, v) != 0; };
    };
    s.gain.edited = EditedValue(0, s.strip.knob->maximum(), sendTo(s.gain.id));
    s.gain.edited.load(DefaultGain);
    s.gain.controls = &(new EditedControls(s.gain.edited, *device(), this))->slider(s.strip.knob).spinBox(s.strip.spinBox);
    s.mute.edited = EditedValue(0, 1, sendTo(s.mute.id));
    s.mute.controls = &(new EditedControls(s.mute.edited, *device(), this))->check(s.strip.mute);
    // Where a click reaches the page by more than one signal, each counts.
    if (s.strip.muteCounts > 1) {
        EditedValue &mute = s.mute.edited;
        const int more = s.strip.muteCounts - 1;
        s.mute.controls->onEdited([&mute, more](int v) {
            for (int i = 0; i < more; ++i)
                mute.editAgain(v);
        });
    }
}

int CGainStripPage::gain(int strip) const
{
    return isValid(strip) ? m_strips[strip]->gain.edited.value() : -1;
}

int CGainStripPage::muted(int strip) const
{
    return isValid(strip) ? m_strips[strip]->mute.edited.value() : -1;
}

CGainStripPage::Value *CGainStripPage::valueWithId(int id)
{
    for (auto &s : m_strips) {
        if (s->gain.id == id)
            return &s->gain;
        if (s->mute.id == id)
            return &s->mute;
    }
    return nullptr;
}

void CGainStripPage::updateTexts()
{
    const bool chinese = device()->language() != 0;
    for (auto &s : m_strips) {
        s->strip.title->setText(chinese ? QString::fromUtf8(s->strip.chineseTitle)
                                        : QString::fromLatin1(s->strip.englishTitle));
        s->strip.mute->setText(chinese ? QStringLiteral("静音") : QStringLiteral("Mute"));
    }
}

void CGainStripPage::showState()
{
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
    for (auto &s : m_strips) {
        const bool live = s->mute.edited.value() == 0;
        s->strip.knob->setEnabled(live);
        s->strip.spinBox->setEnabled(live);
    }
}

void CGainStripPage::onTimeOut()
{
    m_view.tick();
    for (int id : m_sendOrder)
        if (Value *v = valueWithId(id))
            v->edited.tick(*device());
}

// A new maximum bounds the controls and the next edits: the stored gain, and
// so the unit, keep their value until the user moves the strip again.
void CGainStripPage::onRefresh(int cmd, int arg1, int arg2)
{
    if (cmd != RefreshCode::SetupValueChanged)
        return;
    for (auto &s : m_strips)
        if (s->strip.maximumWhich != NoMaximum && s->strip.maximumWhich == arg2)
            s->gain.controls->setMaximum(std::clamp(arg1, 0, TopByte));
}
