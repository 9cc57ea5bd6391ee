// The 50 ms tick of the output channel panel: captions, the lock cover, and
// the pending edits turned into model changes and sends.
#include "CWidgetOutChannel.h"

#include "BandCountTable.h"
#include "DueEdit.h"
#include "GainSteps.h"
#include "GoodbyeState.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "QuietControls.h"
#include "RefreshCode.h"

#include "ui_CWidgetOutChannel.h"

#include <QComboBox>

#include <iterator>

namespace {
constexpr int TickWrap = 10000;
constexpr int GainSendEvery = 3; // ticks: a gain goes out at most every 150 ms
constexpr int GeqCountCap = 3;
constexpr int CoverX = 2, CoverY = 2, CoverH = 370;
static_assert(OutChannelTables::BandSlots <= SetEdits::Bands);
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
    if (!m_pending.waiting())
        return;
    // Every output's and every band's own pending edits, whichever output is
    // current and whichever band is selected now.
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        for (int band = 0; band < OutChannelTables::BandSlots; ++band) {
            applyBandReset(ch, band);
            applySent(Tick::Frequency, ch, band);
            applyGainToModel(ch, band);
        }
    }
    // The goodbye waits for no cadence: what is due goes now or never.
    const bool sendTick = tickCount % GainSendEvery == 0 || device()->goodbyeState().isUnderWay();
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        for (int band = 0; band < OutChannelTables::BandSlots; ++band) {
            if (sendTick)
                sendGain(ch, band);
            applyGeq(ch, band, sendTick);
        }
        applyQ(ch);
        applyFilter(ch, true);
        applyFilter(ch, false);
    }
    m_pending.settle(*device());
}

void CWidgetOutChannel::sendEditsOfThisSet()
{
    if (!m_pending.waiting())
        return;
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        if (!ChannelIndex::hasDanceRecord(ch))
            continue;
        for (int band = 0; band < OutChannelTables::BandSlots; ++band) {
            applyBandReset(ch, band);
            applySent(Tick::Frequency, ch, band);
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
    if (device()->selectedBand() >= OutChannelTables::BandSlots
        || device()->selectedGeqBand() >= OutChannelTables::BandSlots)
        return;
    m_ui->label_6->setHidden(m_ui->sldrOutLPFFreq->isHidden());
    showEqKind(ch);
}

void CWidgetOutChannel::relabel()
{
    const std::uint8_t language = device()->language();
    if (!m_shownLanguage.changed(language))
        return;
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
bool storeIfChanged(IDEVICE &device, SetEdit &edit, int ch, Held held, Store store)
{
    if (held() == edit.value && !edit.unsent)
        return true;
    edit.unsent = !DueEdit::taken(store(edit.value), device);
    edit.value = held();
    device.broadcastRefresh(RefreshCode::CurveData, ch, 0);
    return !edit.unsent;
}

// How the model holds each band value the tick stores: a frequency and a Q
// go out as they are stored, a gain is stored alone and sent on its own beat.
struct BandValue
{
    int (*held)(IDEVICE &, int ch, int band);
    bool (*store)(IDEVICE &, int ch, int band, int value);
    bool sentAsStored;
};
constexpr BandValue BandValues[] = {
    {[](IDEVICE &d, int ch, int b) { return int(d.peqFreq(ch, b)); },
     [](IDEVICE &d, int ch, int b, int v) { return d.setPeqFreq(ch, b, v); }, true},
    {[](IDEVICE &d, int ch, int b) { return int(d.peqQ(ch, b)); },
     [](IDEVICE &d, int ch, int b, int v) { return d.setPeqQ(ch, b, std::uint8_t(v)); }, true},
    {[](IDEVICE &d, int ch, int b) { return int(d.peqGain(ch, b)); },
     [](IDEVICE &d, int ch, int b, int v) {
         d.setPeqGainLocal(ch, b, v, 0);
         return true;
     }, false},
    {[](IDEVICE &d, int ch, int b) { return int(d.geqGain(ch, b)); },
     [](IDEVICE &d, int ch, int b, int v) {
         d.setGeqGainLocal(ch, b, v);
         return true;
     }, false},
};
}

bool CWidgetOutChannel::storeBand(int kind, SetEdit &edit, int ch, int band)
{
    static_assert(std::size(BandValues) == std::size_t(Tick::BandReset));
    const BandValue &value = BandValues[kind];
    IDEVICE &dev = *device();
    return storeIfChanged(dev, edit, ch, [&] { return value.held(dev, ch, band); }, [&](int v) {
        const bool queued = value.store(dev, ch, band, v);
        if (queued && value.sentAsStored)
            m_pending.posted(kind, ch, band, dev);
        return queued;
    });
}

SetEdit *CWidgetOutChannel::due(int kind, int ch, int band)
{
    return m_pending.due(kind, ch, band, *device());
}


void CWidgetOutChannel::applyBandReset(int ch, int band)
{
    SetEdit *reset = due(Tick::BandReset, ch, band);
    if (!reset)
        return;
    const int step = OutChannelTables::bandResetStep(ch, band);
    m_pending.at(Tick::Gain, ch, band).value = GainSteps::EqZero;
    m_pending.at(Tick::Frequency, ch, band).value = step;
    m_pending.at(Tick::Q, ch, band).value = OutChannelTables::BandResetQ;
    const PeqBandBytes bytes = PeqBandBytes::make(step, GainSteps::EqZero, OutChannelTables::BandResetQ, 0, false);
    device()->setPeqBandPackedBypass(ch, band, bytes.freqGain(), bytes.qType());
    m_pending.sent(Tick::BandReset, ch, band, device()->setPeqType(ch, band, 0), *device());
}

void CWidgetOutChannel::applySent(int kind, int ch, int band)
{
    SetEdit *edit = due(kind, ch, band);
    if (edit && storeBand(kind, *edit, ch, band))
        --edit->count;
}

void CWidgetOutChannel::applyGainToModel(int ch, int band)
{
    if (SetEdit *gain = due(Tick::Gain, ch, band))
        storeBand(Tick::Gain, *gain, ch, band);
}

void CWidgetOutChannel::sendGain(int ch, int band)
{
    if (SetEdit *gain = due(Tick::Gain, ch, band))
        m_pending.sent(Tick::Gain, ch, band, device()->setPeqGain(ch, band, gain->value, 0), *device());
}

void CWidgetOutChannel::applyGeq(int ch, int band, bool send)
{
    SetEdit *geq = due(Tick::Geq, ch, band);
    if (!geq)
        return;
    geq->count = std::min(geq->count, GeqCountCap);
    storeBand(Tick::Geq, *geq, ch, band);
    if (send)
        m_pending.sent(Tick::Geq, ch, band, device()->setGeqGain(ch, band, geq->value), *device());
}

// The bandwidth of every band, not only the selected one.
void CWidgetOutChannel::applyQ(int ch)
{
    for (int band = 0; band < bandCount(ch); ++band)
        applySent(Tick::Q, ch, band);
}

void CWidgetOutChannel::applyFilter(int ch, bool highPass)
{
    SetEdit *filter = due(highPass ? Tick::HighPass : Tick::LowPass, ch, 0);
    if (!filter)
        return;
    IDEVICE *dev = device();
    auto held = [&] { return highPass ? dev->highPassFreq(ch) : dev->lowPassFreq(ch); };
    if (storeIfChanged(*dev, *filter, ch, held, [&](int v) {
            // The sub's high-pass stays below its low-pass.
            if (ch == ChannelIndex::Sub)
                v = highPass ? OutChannelTables::subHighPass(v, dev->lowPassFreq(ch))
                             : OutChannelTables::subLowPass(v, dev->highPassFreq(ch));
            const bool queued = highPass ? dev->setHighPassFreq(ch, v) : dev->setLowPassFreq(ch, v);
            if (queued)
                m_pending.posted(highPass ? Tick::HighPass : Tick::LowPass, ch, 0, *dev);
            showFilter(ch, highPass, held());
            return queued;
        }))
        --filter->count;
}

// The controls show another output once the current one has changed.
void CWidgetOutChannel::showFilter(int ch, bool highPass, int value)
{
    if (ch != device()->currentChannel())
        return;
    const QuietControls quiet(m_editing);
    if (ch == ChannelIndex::Sub)
        (highPass ? m_ui->spbxOutHPFFreq : m_ui->spbxOutLPFFreq)->setValue(value);
    else
        (highPass ? m_ui->spbxOutHPFFreq_mike : m_ui->spbxOutLPFFreq_mike)->setCurrentIndex(value);
}

void CWidgetOutChannel::showEqKind(int ch)
{
    const bool graphic = device()->eqMode(ch) != 0;
    m_ui->peqwidget->setHidden(graphic);
    m_ui->label_3->setHidden(graphic);
    m_ui->label_4->setHidden(graphic);
    m_ui->geqwidget->setVisible(graphic);
}
