/*
 * Draws the equaliser and filter curve of the current output and lets the user drag its bands and
 * filters. A drag step goes into the device's model at once and leaves two notes: m_dragged for
 * the redraw and m_pending for the send. timera_run turns the first into one broadcast, which
 * returns through onRefresh to rebuild, where curve and markers are computed again from the model.
 * onTimeOut works through the second at its own pace, so drawing never waits for the send queue.
 * While an output is in GEQ mode its markers are hidden and the plot is disabled.
 */
#include "CWidgetGraph.h"

#include "WindowContext.h"
#include "ui_CWidgetGraph.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "BandwidthTable.h"
#include "CrossoverStepTable.h"
#include "FramePacer.h"
#include "FrequencyTable.h"
#include "GoodbyeState.h"
#include "GraphDragRules.h"
#include "IDEVICE.h"
#include "QFactorTable.h"
#include "RefreshCode.h"
#include "SetSwitch.h"
#include "StatusRecord.h"
#include "curveColorTable.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {
// The range of the plot's axes. displayHz and displayDb hold the markers within narrower limits,
// so that they stay inside the plot.
constexpr double MinHz = 10.0;
constexpr double MaxHz = 20200.0;
constexpr double MinDb = -18.0;
constexpr double MaxDb = 18.0;
constexpr double GridUpperMarkDb = 13.0;
constexpr double GridLowerMarkDb = -15.0;
constexpr int RefreshIntervalMs = 3;
constexpr int TickWrap = 10000;
constexpr int BandSendEvery = 3; // ticks: a dragged band goes out at most every 150 ms
constexpr int BandSendsPerBurst = 2; // a burst of drag steps is sent at most twice
constexpr int SetupManualByte = 15;
// A marker's number is also its band index in m_pending, so SetEdits needs room for each marker.
static_assert(CWidgetGraph::Markers <= SetEdits::Bands);

// The Q a GEQ band is drawn with, per output.
constexpr double GeqDisplayQ[ChannelIndex::Count] = {1.2021, 0.7613, 2.6711, 0.3136, 0.3136, 0.7613};
// The band frequencies drawn when the EQ kind switches to GEQ.
constexpr double GeqSwitchHz[18] = {40, 63, 100, 160, 250, 400, 630, 1000, 1600,
                                    2500, 4000, 6300, 10000, 16000, 20000, 20000, 20000, 20000};
// The centre output's own list; it differs from GeqSwitchHz in its first five bands.
constexpr double GeqSwitchCentreHz[18] = {25, 630, 1600, 4000, 10000, 400, 630, 1000, 1600,
                                          2500, 4000, 6300, 10000, 16000, 20000, 20000, 20000, 20000};
constexpr double GeqSwitchQ = 2.1471;

// The frequency and gain a marker is drawn at.
double displayHz(double hz)
{
    // Examples: 25000 Hz is shown at 20200, 10 Hz at 19.7, and 1000 Hz stays as it is.
    hz = std::min(hz, double(20200.0f));
    return hz < double(19.8f) ? double(19.7f) : hz;
}

double displayDb(double db)
{
    // A gain of -18 dB is drawn at -15 and one of 15 dB at 12; the curve itself is calculated from
    // the full value.
    return std::clamp(db, -15.0, 12.0);
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// Type 0 shows three lines, such as 1000.0Hz, 3.0dB and BW:0.667. Types 1 and 2 have no bandwidth
// line, type 3 shows only a whole frequency, and any other type gives an empty text.
QString bandText(int type, double hz, double db, double bandwidth)
{
    switch (type) {
    case 0:
        return number(hz, 1) + QLatin1String("Hz\n") + number(db, 1) + QLatin1String("dB\nBW:") + number(bandwidth, 3);
    case 1:
    case 2:
        return number(hz, 1) + QLatin1String("Hz\n") + number(db, 1) + QLatin1String("dB");
    case 3:
        return number(hz, 0) + QLatin1String("Hz\n\n");
    default:
        return {};
    }
}
}

CWidgetGraph::CWidgetGraph(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::WidgetGraph>())
    , m_setSwitch(WindowContext::of(parent).setSwitch())
    , m_retried(WindowContext::of(parent).sendLine())
{
    m_ui->setupUi(this);
    // Only the plot changes on a refresh, and of it only what moved; the
    // scales and whatever lies over the panel stay as they are.
    CCurveWidget *curves = m_ui->widgetCurve;
    m_plotRepaint = new FramePacer(curves, [curves] { curves->updateChanges(); });

    m_gridCurve.setUpperMarkDb(GridUpperMarkDb);
    m_gridCurve.setLowerMarkDb(GridLowerMarkDb);
    // Moves only the upper grid mark, and only once rebuild shows this output. A SetupValueChanged
    // refresh can replace it.
    m_channels[0].maxGainDb = 9.0;

    auto shape = [](CCoordinateCalculator &c) {
        c.setFreqRange(MinHz, MaxHz);
        c.setDbRange(MinDb, MaxDb);
    };
    shape(m_grid);
    m_gridCurve.calculator = &m_grid;
    m_gridCurve.setColor(QColor(91, 103, 103));
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        Channel &c = m_channels[std::size_t(ch)];
        shape(c.calculator);
        for (int b = 0; b < bandCount(ch); ++b) {
            shape(c.bands[std::size_t(b)]);
            c.calculator.addCalculator(&c.bands[std::size_t(b)]);
        }
        shape(c.highPass);
        shape(c.lowPass);
        // Both filters start with the types that applyHighPass and applyLowPass choose at the open
        // ends: 0 for the high-pass and 11 for the low-pass.
        c.highPass.setHighPass(10.1, 0);
        c.lowPass.setLowPass(20200.0, 11);
        c.calculator.addCalculator(&c.highPass);
        c.calculator.addCalculator(&c.lowPass);
        // The curve keeps the address of a member of the same Channel, so the channels must stay
        // in place as long as the plot can paint.
        c.curve.calculator = &c.calculator;
        c.curve.setColor(curveColorTable[ch]);
        c.curve.setFillColor(curveColorTable[ch]);
        c.curve.setLineOpacity(0.15);
        c.curve.setLineWidth(2);
        c.curve.setFilled(true);
        c.curve.setFillOpacity(0.1);
    }

    CCurveWidget *plot = m_ui->widgetCurve;
    plot->curveList.append(&m_gridCurve);
    for (Channel &c : m_channels)
        plot->curveList.append(&c.curve);
    plot->setActiveCurve(&m_channels[0].curve);

    // Sets up one marker and adds its address to the plot's list. The plot hands that same address
    // back in its signals, which is how bandOf and hoverPointMoved recognise the marker.
    auto dress = [plot](CHoverPoint &p, const QString &label) {
        p.active = false;
        p.setActiveImage(QStringLiteral(":/graph/images/hoverPoint_active.png"));
        p.setInactiveImage(QStringLiteral(":/graph/images/hoverPoint_inactive.png"));
        p.width = 24;
        p.height = 24;
        p.label = label;
        p.labelColor = Qt::white;
        plot->hoverList.append(&p);
    };
    for (int i = 0; i < Markers; ++i)
        dress(m_bandMarkers[std::size_t(i)], QString::number(i + 1));
    dress(m_highMarker, QStringLiteral("H"));
    dress(m_lowMarker, QStringLiteral("L"));
    connect(plot, &CCurveWidget::hoverMoved, this, &CWidgetGraph::hoverPointMoved);
    connect(plot, &CCurveWidget::hoverActived, this, &CWidgetGraph::hoverPointActived);
    connect(plot, &CCurveWidget::hoverWheelUp, this, &CWidgetGraph::hoverWheelUp);
    connect(plot, &CCurveWidget::hoverWheelDown, this, &CWidgetGraph::hoverWheelDown);

    device()->setCurrentChannel(ChannelIndex::Music);

    // Started by a drag; it stops again once it has had the curve redrawn.
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CWidgetGraph::timera_run);
    m_ui->THR_cur->hide();
    updateLockCover();
    // Drags made in the set still in use go out before the unit changes sets.
    m_setSwitch->watch(this, [this] {
        // Passing true lets the bands go without waiting for their third tick. Outputs without a
        // dance record are left to the normal tick.
        for (int ch = 0; ch < ChannelIndex::Count; ++ch)
            if (ChannelIndex::hasDanceRecord(ch))
                sendPending(ch, true);
    });
}

CWidgetGraph::~CWidgetGraph()
{
    // The registered callback captures this, so it is withdrawn before anything else is taken
    // down.
    m_setSwitch->forget(this);
    m_refreshTimer.stop();
    // The plot holds pointers to our curves and markers; it must not paint them again.
    m_ui->widgetCurve->curveList.clear();
    m_ui->widgetCurve->hoverList.clear();
}

bool CWidgetGraph::isRepaintWaiting() const
{
    return m_plotRepaint->isWaiting();
}

const CXoverCalculator &CWidgetGraph::crossover(int ch, bool highPass) const
{
    const Channel &c = m_channels[std::size_t(ch)];
    return highPass ? c.highPass : c.lowPass;
}

// The result indexes m_channels directly, so a channel number outside the range is brought to the
// nearest valid output.
int CWidgetGraph::current() const
{
    return std::clamp(int(device()->currentChannel()), 0, ChannelIndex::Count - 1);
}

// Compares addresses. The filter markers and a null pointer give -1, which callers take as "not a
// band".
int CWidgetGraph::bandOf(const CHoverPoint *marker) const
{
    for (int i = 0; i < Markers; ++i) {
        if (&m_bandMarkers[std::size_t(i)] == marker)
            return i;
    }
    return -1;
}

// GEQ mode hides all markers and disables the plot, so no drag can start. Otherwise the main
// output shows no filter markers, the music output only the high-pass one, and the rest show both.
// Bands beyond the output's own count stay hidden.
void CWidgetGraph::updateHoverPoints(int ch)
{
    ch = std::clamp(ch, 0, ChannelIndex::Count - 1);
    const bool geq = device()->eqMode(ch) != 0;
    for (int i = 0; i < Markers; ++i)
        m_bandMarkers[std::size_t(i)].visible = !geq && i < bandCount(ch);
    m_highMarker.visible = !geq && ch != ChannelIndex::Main;
    m_lowMarker.visible = !geq && ch != ChannelIndex::Main && ch != ChannelIndex::Music;
    m_ui->widgetCurve->setEnabled(!geq);
}

// Reads the band's type from its calculator, so the type has to be set before this call. A type 3
// band has no gain to show and sits on the 0 dB line.
void CWidgetGraph::placeBand(int ch, int band, double hz, double db)
{
    CHoverPoint &marker = m_bandMarkers[std::size_t(band)];
    const double shownHz = displayHz(hz);
    const double shownDb = displayDb(db);
    const int type = m_channels[std::size_t(ch)].bands[std::size_t(band)].type;
    marker.x = m_grid.freqToX(shownHz);
    marker.y = m_grid.dbToY(type == 3 ? 0.0 : shownDb);
}

void CWidgetGraph::showGeqBand(int ch, int band)
{
    // The default frequencies may run out before the bands do; the bands beyond them reuse the
    // last one.
    const double hz = BandFreqDefaults::Hertz[ch][std::min(band, BandFreqDefaults::MaxDefaultBands - 1)];
    const double db = m_grid.gainIndexToDb(device()->geqGain(ch, band));
    CPEQCalculator &calculator = m_channels[std::size_t(ch)].bands[std::size_t(band)];
    calculator.type = 0;
    calculator.bypass = device()->eqBypass(ch) != 0;
    calculator.calculate(hz, db, GeqDisplayQ[ch]);
    placeBand(ch, band, hz, db);
}

// Recomputes one output entirely from the device's model: bands first, then the filters, then
// which markers show, and the curve is rendered last from all of them. In GEQ mode the bands come
// from showGeqBand and the bandwidth stays 0.
void CWidgetGraph::rebuild(int ch)
{
    Channel &c = m_channels[std::size_t(ch)];
    m_gridCurve.setUpperMarkDb(c.maxGainDb);
    const bool geq = device()->eqMode(ch) != 0;
    const bool allBypassed = device()->eqBypass(ch) != 0;
    for (int b = 0; b < bandCount(ch); ++b) {
        CPEQCalculator &band = c.bands[std::size_t(b)];
        double bandwidth = 0.0;
        if (geq) {
            showGeqBand(ch, b);
        } else {
            const int qStep = device()->peqQ(ch, b);
            const double hz = m_grid.frequencyAt(device()->peqFreq(ch, b));
            const double db = m_grid.gainIndexToDb(device()->peqGain(ch, b));
            band.type = device()->peqType(ch, b);
            // A band is flat when the whole equaliser is bypassed or when the band itself is.
            band.bypass = allBypassed || device()->peqBypass(ch, b) > 0;
            band.calculate(hz, db, QFactorTable::at(qStep));
            placeBand(ch, b, hz, db);
            bandwidth = BandwidthTable::at(qStep);
        }
        // Built after calculate, because the text is read back from the calculator and limited
        // just as the marker's position is.
        m_bandMarkers[std::size_t(b)].infoText =
            bandText(band.type, displayHz(band.frequency()), displayDb(band.gain()), bandwidth);
    }
    applyHighPass(ch);
    applyLowPass(ch);
    updateHoverPoints(ch);
    m_ui->widgetCurve->setActiveCurve(&c.curve);
    c.curve.render();
}

// Turns the stored position into Hz. Outputs with step lists use their own table and derive the
// type from the frequency: 25 Hz gives type 3, while a value at or below the threshold gives 0.
// Other outputs use the type the device holds. For the main output only the marker is updated,
// never the calculator.
void CWidgetGraph::applyHighPass(int ch)
{
    Channel &c = m_channels[std::size_t(ch)];
    const int position = device()->highPassFreq(ch);
    double hz = m_grid.frequencyAt(position);
    if (ch != ChannelIndex::Main) {
        int type = 0;
        if (CrossoverStepTable::hasLists(ch)) {
            hz = CrossoverStepTable::highPassHertz(ch, position);
            const double on = ch == ChannelIndex::Centre ? 19.5 : 19.9;
            type = hz > on ? 3 : 0;
        } else {
            type = device()->highPassType(ch);
        }
        c.highPass.setHighPass(hz, type);
    }
    m_highMarker.infoText = (hz < double(19.7f) ? tr("关") : number(hz, 1) + QLatin1String("Hz")) + QLatin1String("\n\n");
    m_highMarker.x = m_grid.freqToX(displayHz(hz));
    m_highMarker.y = m_grid.dbToY(0.0);
}

// Works like applyHighPass, but each output with a step list has its own limit for type 11. On the
// music output 20000 Hz gives type 2 and 20050 Hz gives 11; on those in the default case 16000 Hz
// gives 1 and 18000 Hz gives 11.
void CWidgetGraph::applyLowPass(int ch)
{
    Channel &c = m_channels[std::size_t(ch)];
    const int position = device()->lowPassFreq(ch);
    double hz = m_grid.frequencyAt(position);
    if (ch != ChannelIndex::Main) {
        int type = 0;
        if (CrossoverStepTable::hasLists(ch)) {
            hz = CrossoverStepTable::lowPassHertz(ch, position);
            switch (ch) {
            case ChannelIndex::Microphone: type = hz > 19.9 ? 2 : 11; break;
            case ChannelIndex::Music: type = hz < 20010 ? 2 : 11; break;
            case ChannelIndex::Centre: type = hz > 20050 ? 11 : 1; break;
            default: type = hz < 18000 ? 1 : 11; break;
            }
        } else {
            type = device()->lowPassType(ch);
        }
        c.lowPass.setLowPass(hz, type);
    }
    m_lowMarker.infoText = (hz > 20200.0 ? tr("关") : number(hz, 1) + QLatin1String("Hz")) + QLatin1String("\n\n");
    // The marker stops at the right end of the axis even when the position stands for a frequency
    // beyond it.
    m_lowMarker.x = m_grid.freqToX(std::min(hz, MaxHz));
    m_lowMarker.y = m_grid.dbToY(0.0);
}

void CWidgetGraph::onRefresh(int cmd, int arg1, int arg2)
{
    // The drags the goodbye let go of never reached the unit.
    if (cmd == RefreshCode::QueueLetGo) {
        // If any value was put back, the broadcast returns here as CurveData and redraws it.
        // Nothing else on the panel depends on this code, hence the early return.
        if (m_pending.backToWhatTheUnitTook(*device()))
            device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        return;
    }
    const int ch = current();
    // Replies that change the lock flags or the manual mode, and a change of
    // output, all come with a refresh.
    updateLockCover();
    const int lock = device()->lockState();
    // Any positive lock state disables the panel, and so does flag 12 when it is set while flag 13
    // is 0. Hiding the curve is a separate matter: lock state 1 leaves it visible on a disabled
    // panel, 2 and 4 hide it.
    setEnabled(!(lock > 0 || (device()->systemFlag12() > 0 && device()->systemFlag13() == 0)));
    const bool curvesShown = lock != 2 && lock != 4;
    // All outputs share one plot, so each refresh leaves at most the current one's curve visible.
    for (int i = 0; i < ChannelIndex::Count; ++i)
        m_channels[std::size_t(i)].curve.setVisible(curvesShown && i == ch);
    updateHoverPoints(ch);

    Channel &c = m_channels[std::size_t(ch)];
    switch (cmd) {
    case RefreshCode::CurrentChannel:
    case RefreshCode::CurveData:
    case RefreshCode::BandReload:
        rebuild(ch);
        break;
    case RefreshCode::GeqCurve:
        for (int b = 0; b < bandCount(ch); ++b)
            showGeqBand(ch, b);
        c.curve.render();
        break;
    case RefreshCode::SetupValueChanged:
        // Codes 8 and 9 stand for channels 0 and 1. An arg1 of 30 gives 240 / 10 - 15 = 9 dB. The
        // grid mark itself moves at the next rebuild of that output.
        if (arg2 == 8 || arg2 == 9)
            m_channels[std::size_t(arg2 - 8)].maxGainDb = (arg1 + 210) / 10.0 - 15.0;
        break;
    // Highlights the selected band and renders again without reading the band's values from the
    // device; CurveData and BandReload do that. A selection outside the markers highlights
    // nothing.
    case RefreshCode::BandData: {
        updateHoverPoints(ch);
        m_ui->widgetCurve->setActiveCurve(&c.curve);
        const int band = device()->selectedBand();
        if (band >= 0 && band < Markers)
            m_ui->widgetCurve->setActiveHoverPoint(&m_bandMarkers[std::size_t(band)]);
        c.curve.render();
        break;
    }
    case RefreshCode::HighPassFreq:
    case RefreshCode::HighPassType:
        m_ui->widgetCurve->setActiveHoverPoint(&m_highMarker);
        // The main output has no high-pass.
        if (ch != ChannelIndex::Main)
            c.highPass.setHighPass(m_grid.frequencyAt(device()->highPassFreq(ch)), device()->highPassType(ch));
        applyHighPass(ch);
        break;
    case RefreshCode::LowPassFreq:
    case RefreshCode::LowPassType:
        m_ui->widgetCurve->setActiveHoverPoint(&m_lowMarker);
        applyLowPass(ch);
        break;
    default:
        break;
    }
    // Asked for after any code, including those with no case above, because the visibility set
    // before the switch may have changed.
    m_plotRepaint->request();
}

// A drag changes the model only. The outputs it was made on are redrawn by
// one broadcast for all the drag steps of a frame, timed so that the plot's
// repaint and that of the panels showing the values fall into one pass. The
// broadcast names what was dragged, so that the panels reload only that.
void CWidgetGraph::redrawLater()
{
    // The first step starts the timer and later steps join the wait without restarting it, so a
    // continuous drag cannot push the redraw back for ever.
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start(std::max(RefreshIntervalMs, m_plotRepaint->msToNextFrame()));
}

void CWidgetGraph::timera_run()
{
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        // The record is emptied before the broadcast, so a drag noted while listeners run counts
        // for the next round instead of being lost.
        const DraggedValues dragged = std::exchange(m_dragged[std::size_t(ch)], DraggedValues());
        if (!dragged.isEmpty())
            device()->broadcastRefresh(RefreshCode::CurveData, ch, dragged.toArgument());
    }
}

// Shows THR_cur over the panel when the current output is locked in the status record. The sub,
// centre and default outputs are also covered whenever the setup's manual byte is 0. The music
// output, for example, depends only on bit 0x02 of status byte 1.
void CWidgetGraph::updateLockCover()
{
    unsigned char status[StatusRecord::Size] = {};
    unsigned char setup[30] = {};
    device()->statusRecord(status);
    device()->setupRecord(setup);
    const unsigned char l0 = status[0];
    const unsigned char l1 = status[1];
    const bool automatic = setup[SetupManualByte] == 0;
    bool covered = false;
    switch (current()) {
    case ChannelIndex::Microphone: covered = l0 & 0x02; break;
    case ChannelIndex::Music: covered = l1 & 0x02; break;
    case ChannelIndex::Sub: covered = (l1 & 0x20) || automatic; break;
    case ChannelIndex::Centre: covered = (l1 & 0x80) || automatic; break;
    case ChannelIndex::Surround: covered = l0 & 0x04; break;
    default: covered = (l1 & 0x04) || automatic; break;
    }
    m_ui->THR_cur->setVisible(covered);
}

// Every output's own drags, whichever output is current now.
void CWidgetGraph::onTimeOut()
{
    m_tickCount = (m_tickCount + 1) % TickWrap;
    // The goodbye waits for no cadence: what is due goes now or never.
    const bool bandTick = m_tickCount % BandSendEvery == 0 || device()->goodbyeState().isUnderWay();
    // EQ switches that still wait for a retry are given their turn before the drags.
    m_retried.tick(*device());
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        sendPending(ch, bandTick);
    // A band's sends are spread over ticks: the rest wait for the next.
    m_pending.settle(*device());
    updateLockCover();
}

// A band goes out as the model holds it (setPeqGain stores the gain again and
// sends the whole band), a filter as its position now stands, once a burst.
void CWidgetGraph::sendPending(int ch, bool bandTick)
{
    IDEVICE &dev = *device();
    // Bounded by the markers as well, since only a band with a marker can be dragged.
    for (int b = 0; b < bandCount(ch) && b < Markers; ++b) {
        SetEdit *band = m_pending.due(Drag::Band, ch, b, dev);
        // A send the full queue refused stays pending for a later tick.
        if (band && bandTick)
            m_pending.sent(Drag::Band, ch, b, dev.setPeqGain(ch, b, dev.peqGain(ch, b), 0), dev);
    }
    // Unlike the bands, the filters ignore bandTick and go out on the first tick they are due.
    if (m_pending.due(Drag::LowPass, ch, 0, dev))
        m_pending.sent(Drag::LowPass, ch, 0, dev.setLowPassFreq(ch, dev.lowPassFreq(ch)), dev, true);
    if (m_pending.due(Drag::HighPass, ch, 0, dev))
        m_pending.sent(Drag::HighPass, ch, 0, dev.setHighPassFreq(ch, dev.highPassFreq(ch)), dev, true);
}


// Selecting a filter marker, or a band the current output does not have, leaves the selected band
// unchanged.
void CWidgetGraph::hoverPointActived(CHoverPoint *pHoverPoint)
{
    const int band = bandOf(pHoverPoint);
    if (band >= 0 && band < bandCount(current()))
        device()->setSelectedBand(band);
}

// Turns the marker's pixel position into a value step, limits it and stores it in the model. The
// marker itself is placed again from the model at the redraw, so it shows the limited value rather
// than the mouse position.
void CWidgetGraph::hoverPointMoved(CHoverPoint *pHoverPoint)
{
    if (!pHoverPoint)
        return;
    const int ch = current();
    const int width = m_ui->widgetCurve->width();
    const int height = m_ui->widgetCurve->height();
    const int band = bandOf(pHoverPoint);
    if (band >= 0) {
        if (band >= bandCount(ch))
            return;
        const int type = device()->peqType(ch, band);
        const int step = GraphDragRules::limitBandStep(ch, type, GraphDragRules::stepAt(pHoverPoint->x, width));
        const int gain = GraphDragRules::gainStepFor(GraphDragRules::gainDbAt(pHoverPoint->y, height), type);
        if (device()->selectedBand() != band)
            device()->setSelectedBand(band);
        // A marker held at its limit changes nothing: nothing to send.
        if (step != device()->peqFreq(ch, band) || gain != device()->peqGain(ch, band))
            m_pending.raise(Drag::Band, ch, band, step, *device(), BandSendsPerBurst);
        // A drag changes frequency and gain together and passes the stored Q back unchanged.
        device()->setPeqBand(ch, band, step, gain, device()->peqQ(ch, band));
        m_dragged[std::size_t(ch)].addBand(band);
        redrawLater();
        return;
    }
    if (pHoverPoint == &m_highMarker) {
        // The low-pass position goes in because the limit of one filter depends on where the other
        // stands. The comparison again comes before the store.
        const int position = GraphDragRules::highPassPosition(ch, pHoverPoint->x, width, device()->lowPassFreq(ch));
        if (position != device()->highPassFreq(ch))
            m_pending.raise(Drag::HighPass, ch, 0, position, *device(), 0);
        device()->setHighPassFreqQuiet(ch, position);
        m_dragged[std::size_t(ch)].addFilter();
        redrawLater();
    } else if (pHoverPoint == &m_lowMarker) {
        const int position = GraphDragRules::lowPassPosition(ch, pHoverPoint->x, width, device()->highPassFreq(ch));
        if (position != device()->lowPassFreq(ch))
            m_pending.raise(Drag::LowPass, ch, 0, position, *device(), 0);
        device()->setLowPassFreqLocal(ch, position);
        m_dragged[std::size_t(ch)].addFilter();
        redrawLater();
    }
}

void CWidgetGraph::hoverWheelUp(CHoverPoint *)
{
    device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
}

// Selects the band under the pointer. The check against the selected band avoids setting it again
// at each wheel step.
void CWidgetGraph::hoverWheelDown(CHoverPoint *pHoverPoint)
{
    const int band = bandOf(pHoverPoint);
    if (band >= 0 && band < bandCount(current()) && band != device()->selectedBand())
        device()->setSelectedBand(band);
}

// Recomputes the bands right after the user switches between PEQ and GEQ. For GEQ it draws fixed
// frequencies with one common Q; a later rebuild takes them from BandFreqDefaults and GeqDisplayQ.
void CWidgetGraph::recalculateBands(int ch, bool geq)
{
    Channel &c = m_channels[std::size_t(ch)];
    const bool bypass = device()->eqBypass(ch) != 0;
    for (int b = 0; b < bandCount(ch); ++b) {
        CPEQCalculator &band = c.bands[std::size_t(b)];
        band.bypass = bypass;
        if (geq) {
            const double hz = (ch == ChannelIndex::Centre ? GeqSwitchCentreHz : GeqSwitchHz)[b];
            band.type = 0;
            band.calculate(hz, m_grid.gainIndexToDb(device()->geqGain(ch, b)), GeqSwitchQ);
        } else {
            band.type = device()->peqType(ch, b);
            band.calculate(m_grid.frequencyAt(device()->peqFreq(ch, b)),
                           m_grid.gainIndexToDb(device()->peqGain(ch, b)),
                           QFactorTable::at(device()->peqQ(ch, b)));
        }
    }
    // Reads the mode from the device, as updateHoverPoints does below, so callers must store the
    // new mode before calling.
    c.curve.setMode(geq ? device()->eqMode(ch) : 0);
    c.curve.render();
    updateHoverPoints(ch);
}

void CWidgetGraph::sendEqSwitch(int kind, int ch, int on)
{
    // Kind and output form one key: kind 0 takes 0 to Count - 1, and kind 1 on output 2 takes
    // Count + 2, so no two switches share a key. The lambda copies its arguments because it may
    // run again on a later tick.
    m_retried.send(kind * ChannelIndex::Count + ch,
                   [=] { return device()->setEqSwitch(kind, ch, std::uint8_t(on)) != 0; }, *device());
}

void CWidgetGraph::on_radioButton_peq_clicked()
{
    const int ch = current();
    sendEqSwitch(1, ch, 0);
    // Stored even if the switch has not gone out yet, and before recalculateBands, which reads the
    // mode back.
    device()->setEqMode(ch, 0);
    recalculateBands(ch, false);
}

void CWidgetGraph::on_radioButton_geq_clicked()
{
    const int ch = current();
    sendEqSwitch(1, ch, 1);
    device()->setEqMode(ch, 1);
    recalculateBands(ch, true);
}

void CWidgetGraph::on_btnBypass_clicked(bool checked)
{
    // Kind 0 is the bypass switch; the PEQ and GEQ buttons use kind 1.
    sendEqSwitch(0, current(), checked ? 1 : 0);
}

void CWidgetGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The calculators get the last pixel's index: a plot 600 pixels wide runs from 0 to 599.
    const int w = m_ui->widgetCurve->width() - 1;
    const int h = m_ui->widgetCurve->height() - 1;
    m_grid.setSize(w, h);
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        Channel &c = m_channels[std::size_t(ch)];
        c.calculator.setSize(w, h);
        for (int b = 0; b < bandCount(ch); ++b)
            c.bands[std::size_t(b)].setSize(w, h);
        c.highPass.setSize(w, h);
        c.lowPass.setSize(w, h);
    }
    // Marker positions are stored in pixels, so they have to be placed again once every calculator
    // has the new size.
    device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
}

// Beneath the plot of a graph that is a window of its own lies only the
// window's colour, as cheap to fill as a copy; within the editor's panels
// lie pictures, which a copy keeps the plot's repaints from drawing again.
void CWidgetGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Decided at each show, because the same graph may have been given another parent or made a
    // window in between.
    m_ui->widgetCurve->setBackdropKept(!isWindow());
}

void CWidgetGraph::mousePressEvent(QMouseEvent *event)
{
    // An accepted event ends here. By default QWidget would ignore it and pass it on to the
    // parent.
    event->accept();
}

void CWidgetGraph::mouseMoveEvent(QMouseEvent *event)
{
    // Kept from the parent for the same reason as the press.
    event->accept();
}
