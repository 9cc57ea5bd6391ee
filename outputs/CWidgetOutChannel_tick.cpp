// The 50 ms tick of the output channel panel: captions, the lock cover, and
// the pending edits turned into model changes and sends.
#include "CWidgetOutChannel.h"

#include "BandCountTable.h"
#include "DueEdit.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "QuietControls.h"
#include "RefreshCode.h"
#include "TickDemand.h"

#include "ui_CWidgetOutChannel.h"

#include <QComboBox>

namespace {
constexpr int TickWrap = 10000;
constexpr int GainSendEvery = 3; // ticks: a gain goes out at most every 150 ms
constexpr int GeqCountCap = 3;
constexpr int CoverX = 2, CoverY = 2, CoverH = 370;
}

void CWidgetOutChannel::onTimeOut()
{
    // What the panel shows follows the model while it can be seen, and again
    // when it is shown; its pending edits go out whether it is seen or not.
    m_view.tick();
    channel = device()->currentChannel();
    if (!ChannelIndex::isValid(channel))
        return;
    // One-shot sends the full queue refused come first: they were made first.
    m_retried.tick(*device());

    if (++tickCount > TickWrap)
        tickCount = 0;
    if (!m_pending.waiting)
        return;
    // Every output's and every band's own pending edits, whichever output is
    // current and whichever band is selected now.
    for (int ch = 0; ch < OutChannelPending::Channels; ++ch) {
        for (int band = 0; band < OutChannelPending::Bands; ++band) {
            applyBandReset(ch, band);
            applyFrequency(ch, band);
            applyGainToModel(ch, band);
        }
    }
    const bool sendTick = tickCount % GainSendEvery == 0;
    for (int ch = 0; ch < OutChannelPending::Channels; ++ch) {
        for (int band = 0; band < OutChannelPending::Bands; ++band) {
            if (sendTick)
                sendGain(ch, band);
            applyGeq(ch, band, sendTick);
        }
        applyQ(ch);
        applyFilter(ch, true);
        applyFilter(ch, false);
    }
    m_pending.waiting = m_pending.anyDue();
    if (m_pending.waiting)
        TickDemand::raise();
}

void CWidgetOutChannel::sendEditsOfThisSet()
{
    if (!m_pending.waiting)
        return;
    for (int ch = 0; ch < OutChannelPending::Channels; ++ch) {
        if (!ChannelIndex::hasDanceRecord(ch))
            continue;
        for (int band = 0; band < OutChannelPending::Bands; ++band) {
            applyBandReset(ch, band);
            applyFrequency(ch, band);
            applyGainToModel(ch, band);
            sendGain(ch, band);
            applyGeq(ch, band, true);
        }
        applyQ(ch);
        applyFilter(ch, true);
        applyFilter(ch, false);
    }
}

void CWidgetOutChannel::showState()
{
    relabel();
    const int ch = device()->currentChannel();
    if (!ChannelIndex::isValid(ch))
        return;
    applyCover(ch);
    if (device()->selectedBand() >= OutChannelPending::Bands || device()->selectedGeqBand() >= OutChannelPending::Bands)
        return;
    m_ui->label_6->setHidden(m_ui->sldrOutLPFFreq->isHidden());
    showEqKind(ch);
}

void CWidgetOutChannel::relabel()
{
    const std::uint8_t language = device()->language();
    if (language == languageShown)
        return;
    languageShown = language;
    const bool chinese = language != 0;
    m_ui->label->setText(chinese ? tr("频率") : QStringLiteral("Frequency"));
    m_ui->label_2->setText(chinese ? tr("增益") : QStringLiteral("Gain"));
    m_ui->label_4->setText(chinese ? tr("EQ类型") : QStringLiteral("EQ type"));
}

// While the unit locks the output's settings (or, for the outputs that follow
// the sing/dance mode, while it is not in manual mode) the cover lies over
// the controls, and the controls are disabled so that no key or wheel
// reaches them either.
void CWidgetOutChannel::applyCover(int ch)
{
    const OutChannelTables::Cover &c = OutChannelTables::cover(ch);
    const bool covered =
        LockFlags::current(*device()).coverShown(c.group, c.alsoInAutomaticMode, device()->manualMode());
    // Placing a widget costs even where it already is; this runs every tick.
    const QRect place(CoverX, CoverY, c.width, CoverH);
    if (m_ui->THR_param->geometry() != place)
        m_ui->THR_param->setGeometry(place);
    m_ui->THR_param->setVisible(covered);
    if (covered == m_covered)
        return;
    m_covered = covered;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_ui->THR_param)
            child->setEnabled(!covered);
}

namespace {
// Stores a pending value in the model when it differs (or when its send was
// refused before), keeps what the model made of it (it clamps) and has the
// curve redrawn. False while the full queue refuses the send.
template<typename Held, typename Store>
bool storeIfChanged(IDEVICE &device, PendingEdit &edit, int ch, Held held, Store store)
{
    if (held() == edit.value && !edit.unsent)
        return true;
    edit.unsent = !DueEdit::taken(store(edit.value), device);
    edit.value = held();
    device.broadcastRefresh(RefreshCode::CurveData, ch, 0);
    return !edit.unsent;
}
}

bool CWidgetOutChannel::isStale(const PendingEdit &edit, int ch) const
{
    return edit.isStale(ch, danceSet());
}

bool CWidgetOutChannel::isDue(PendingEdit &edit, int ch) const
{
    // Most edits wait for nothing: the set in use is asked only for those that do.
    return edit.count > 0 && edit.isDue(ch, danceSet());
}

void CWidgetOutChannel::applyBandReset(int ch, int band)
{
    PendingEdit &reset = m_pending.bandReset[ch][band];
    if (!isDue(reset, ch))
        return;
    const int step = OutChannelTables::bandResetStep(ch, band);
    m_pending.gain[ch][band].value = GainSteps::EqZero;
    m_pending.freq[ch][band].value = step;
    m_pending.q[ch][band].value = OutChannelTables::BandResetQ;
    const PeqBandBytes bytes = PeqBandBytes::make(step, GainSteps::EqZero, OutChannelTables::BandResetQ, 0, false);
    device()->setPeqBandPackedBypass(ch, band, bytes.freqGain(), bytes.qType());
    if (DueEdit::taken(device()->setPeqType(ch, band, 0), *device()))
        --reset.count;
}

void CWidgetOutChannel::applyFrequency(int ch, int band)
{
    PendingEdit &freq = m_pending.freq[ch][band];
    if (!isDue(freq, ch))
        return;
    if (storeIfChanged(*device(), freq, ch, [&] { return device()->peqFreq(ch, band); },
                       [&](int v) { return device()->setPeqFreq(ch, band, v); }))
        --freq.count;
}

void CWidgetOutChannel::applyGainToModel(int ch, int band)
{
    PendingEdit &gain = m_pending.gain[ch][band];
    if (!isDue(gain, ch))
        return;
    storeIfChanged(*device(), gain, ch, [&] { return device()->peqGain(ch, band); }, [&](int v) {
        device()->setPeqGainLocal(ch, band, v, 0);
        return true;
    });
}

void CWidgetOutChannel::sendGain(int ch, int band)
{
    PendingEdit &gain = m_pending.gain[ch][band];
    if (!isDue(gain, ch))
        return;
    if (DueEdit::taken(device()->setPeqGain(ch, band, gain.value, 0), *device()))
        --gain.count;
}

void CWidgetOutChannel::applyGeq(int ch, int band, bool send)
{
    PendingEdit &geq = m_pending.geq[ch][band];
    if (!isDue(geq, ch))
        return;
    geq.count = std::min(geq.count, GeqCountCap);
    storeIfChanged(*device(), geq, ch, [&] { return device()->geqGain(ch, band); }, [&](int v) {
        device()->setGeqGainLocal(ch, band, v);
        return true;
    });
    if (send && DueEdit::taken(device()->setGeqGain(ch, band, geq.value), *device()))
        --geq.count;
}

// The bandwidth of every band, not only the selected one.
void CWidgetOutChannel::applyQ(int ch)
{
    for (int band = 0; band < bandCount(ch); ++band) {
        PendingEdit &q = m_pending.q[ch][band];
        if (!isDue(q, ch))
            continue;
        if (storeIfChanged(*device(), q, ch, [&] { return int(device()->peqQ(ch, band)); },
                           [&](int v) { return device()->setPeqQ(ch, band, std::uint8_t(v)); }))
            --q.count;
    }
}

void CWidgetOutChannel::applyFilter(int ch, bool highPass)
{
    PendingEdit &filter = highPass ? m_pending.highPass[ch] : m_pending.lowPass[ch];
    if (!isDue(filter, ch))
        return;
    IDEVICE *dev = device();
    auto held = [&] { return highPass ? dev->highPassFreq(ch) : dev->lowPassFreq(ch); };
    if (held() != filter.value || filter.unsent) {
        // The sub's high-pass stays below its low-pass.
        if (ch == ChannelIndex::Sub)
            filter.value = highPass ? OutChannelTables::subHighPass(filter.value, dev->lowPassFreq(ch))
                                    : OutChannelTables::subLowPass(filter.value, dev->highPassFreq(ch));
        const bool queued = highPass ? dev->setHighPassFreq(ch, filter.value) : dev->setLowPassFreq(ch, filter.value);
        filter.unsent = !DueEdit::taken(queued, *dev);
        filter.value = held();
        // The controls show another output once the current one has changed.
        if (ch == dev->currentChannel()) {
            const QuietControls quiet(m_editing);
            if (ch == ChannelIndex::Sub)
                (highPass ? m_ui->spbxOutHPFFreq : m_ui->spbxOutLPFFreq)->setValue(filter.value);
            else
                (highPass ? m_ui->spbxOutHPFFreq_mike : m_ui->spbxOutLPFFreq_mike)->setCurrentIndex(filter.value);
        }
        dev->broadcastRefresh(RefreshCode::CurveData, ch, 0);
    }
    if (!filter.unsent)
        --filter.count;
}

void CWidgetOutChannel::showEqKind(int ch)
{
    const bool graphic = device()->eqMode(ch) != 0;
    m_ui->peqwidget->setHidden(graphic);
    m_ui->label_3->setHidden(graphic);
    m_ui->label_4->setHidden(graphic);
    m_ui->geqwidget->setVisible(graphic);
}
