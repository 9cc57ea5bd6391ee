/*
 * Runs a page of gain strips from a table of rows. Binding sorts the rows into gain and mute
 * values and connects them to the form's controls. User edits then collect in the edited values,
 * and the periodic tick offers them to the device in the page's send order. The same tick updates
 * the view, which follows the language and disables a strip's gain while it is muted.
 */
#include "CGainStripPage.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "QRotarySlider.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include <algorithm>

namespace {
constexpr int KnobSkin = 1;
constexpr int TopByte = 255;
}

CGainStripPage::CGainStripPage(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
{
}

CGainStripPage::~CGainStripPage() = default;

void CGainStripPage::bindStrips(std::vector<PageRow> rows, const void *form, std::vector<int> sendOrder,
                                std::vector<std::uint8_t> knobScales, int muteCounts)
{
    m_strips.clear();
    m_form = form;
    m_sendOrder = std::move(sendOrder);
    // The number of knob scales sets the number of strips; rows with an index beyond it are
    // skipped below.
    for (std::size_t i = 0; i < knobScales.size(); ++i)
        m_strips.push_back(std::make_unique<StripState>());
    // The form part decides a row's role: a row with a check button becomes the strip's mute, any
    // other its gain.
    for (const PageRow &row : rows)
        if (isValid(row.index()))
            (row.checkIn(form) ? m_strips[row.index()]->mute : m_strips[row.index()]->gain).row = row;
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        StripState &s = *m_strips[i];
        if (auto *knob = qobject_cast<QRotarySlider *>(s.gain.row.sliderIn(form))) {
            knob->skinIndex = KnobSkin;
            knob->sweepKind = knobScales[i];
            knob->update();
        }
        bind(s.gain);
        bind(s.mute);
        // Where a click reaches the page by more than one signal, each counts.
        if (muteCounts > 1) {
            EditedValue &mute = s.mute.edited;
            // The normal binding already counts the click once, so a muteCounts of 3 adds two
            // repeats here.
            const int more = muteCounts - 1;
            s.mute.controls->onEdited([this, &mute, more](int v) {
                for (int i = 0; i < more; ++i)
                    mute.editAgain(v, *device());
            });
        }
    }
}

void CGainStripPage::bind(Value &value)
{
    // The value must be in place before the controls are bound, since they keep working on this
    // same object. Replacing or moving it later would break that link.
    value.edited = value.row.editedValue(device());
    value.controls = value.row.bind(value.edited, m_form, *device(), this);
}

int CGainStripPage::gain(int strip) const
{
    // -1 marks an unknown strip, as 0 is a valid gain.
    return isValid(strip) ? m_strips[strip]->gain.edited.value() : -1;
}

CGainStripPage::Value *CGainStripPage::valueWithId(int id)
{
    for (auto &s : m_strips) {
        if (s->gain.row.id() == id)
            return &s->gain;
        if (s->mute.row.id() == id)
            return &s->mute;
    }
    return nullptr;
}

void CGainStripPage::updateTexts()
{
    const bool chinese = device()->language() != 0;
    for (auto &s : m_strips) {
        s->gain.row.showText(m_form, chinese);
        s->mute.row.showText(m_form, chinese);
    }
}

void CGainStripPage::showState()
{
    // Texts are rewritten after a language change and not on each pass.
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
    // Mute value 0 means sound is on, so just then can the gain be moved.
    for (auto &s : m_strips)
        s->gain.controls->setEnabled(s->mute.edited.value() == 0);
}

void CGainStripPage::onTimeOut()
{
    m_view.tick();
    // An id that belongs to no strip is passed over, so the send order may list more ids than the
    // page has.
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
    // arg2 names the limit that changed and arg1 its new maximum. Rows without a limit are ruled
    // out first, so that no arg2 can match them by chance. The maximum is held to one byte: 300
    // becomes 255.
    for (auto &s : m_strips)
        if (s->gain.row.limit() != PageRow::NoLimit && s->gain.row.limit() == arg2)
            s->gain.controls->setMaximum(std::clamp(arg1, 0, TopByte));
}
