/*
 * Sets up a response plot and redraws it with one marker per band and per filter. The constructor
 * hands the plot widget pointers to the curves and markers held here, so this object must stay
 * alive and in place while the plot uses them. The band steps are the state a caller edits: draw()
 * turns them into frequency, gain and Q, feeds the calculators, then places the markers from what
 * the calculators report. Positions come from m_grid, so fitToPlot() belongs before draw() and
 * again after the plot changes size.
 */
#include "AnchorPlot.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "BandwidthTable.h"
#include "CCurveWidget.h"
#include "GainSteps.h"
#include "QFactorTable.h"
#include "curveColorTable.h"

#include <algorithm>

namespace {
constexpr double MinHz = 10.0;
constexpr double MaxHz = 20200.0;
// Markers keep to -15 to 12 dB, so this range leaves 3 dB free below them and 6 dB above.
constexpr double MinDb = -18.0;
constexpr double MaxDb = 18.0;
// The grid's marked levels: the microphone's highest gain, the others' 12 dB.
constexpr double MicrophoneUpperMarkDb = 9.0;
constexpr double UpperMarkDb = 12.0;
constexpr double LowerMarkDb = -15.0;
// The curve maths' own filter settings, which shape nothing.
constexpr AnchorPlot::Filter NoHighPass{10.1, 0};
constexpr AnchorPlot::Filter NoLowPass{20200.0, 11};

// Where a marker is drawn: within the plot, the levels within a band's range.
double shownHz(double hz)
{
    hz = std::min(hz, double(20200.0f));
    // A frequency of 10.1 is shown at 19.7, while a double of 19.8 passes unchanged, because 19.8f
    // widens to slightly less than that.
    return hz < double(19.8f) ? double(19.7f) : hz;
}

double shownDb(double db)
{
    // A gain of 15 dB would put the marker at 12 dB. Only the marker and its readout are limited,
    // since draw() gives calculate() the unclamped gain.
    return std::clamp(db, -15.0, 12.0);
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// A peaking band's three lines, a filter's one (two blank lines keep it where
// a band's first line is).
QString bandReadout(double hz, double db, double bandwidth)
{
    return number(hz, 1) + QLatin1String("Hz\n") + number(db, 1) + QLatin1String("dB\nBW:") + number(bandwidth, 3);
}

QString filterReadout(double hz, bool off)
{
    return (off ? QStringLiteral("关") : number(hz, 1) + QLatin1String("Hz")) + QLatin1String("\n\n");
}
}

AnchorPlot::AnchorPlot(CCurveWidget *plot, int shown)
    : m_plot(plot)
    , m_shown(shown)
{
    setUpCurves();
    dressMarkers();
    setFilters(NoHighPass, NoLowPass);
}

void AnchorPlot::setUpCurves()
{
    m_gridCurve.setUpperMarkDb(m_shown == ChannelIndex::Microphone ? MicrophoneUpperMarkDb : UpperMarkDb);
    m_gridCurve.setLowerMarkDb(LowerMarkDb);
    m_gridCurve.calculator = &m_grid;
    m_gridCurve.setColor(QColor(91, 103, 103));
    m_plot->curveList.append(&m_gridCurve);
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        Channel &c = m_channels[std::size_t(ch)];
        for (int b = 0; b < bandCount(ch); ++b) {
            // Calculators are linked by address, so a Channel must not move once this has run. The
            // bands and both filters all feed the channel's one curve.
            c.calculator.addCalculator(&c.calculators[std::size_t(b)]);
            c.bands[std::size_t(b)] = {BandFreqDefaults::Steps[ch][b], GainSteps::EqZero, BandFreqDefaults::QSteps[ch]};
        }
        c.highPass.setHighPass(NoHighPass.hz, NoHighPass.type);
        c.lowPass.setLowPass(NoLowPass.hz, NoLowPass.type);
        c.calculator.addCalculator(&c.highPass);
        c.calculator.addCalculator(&c.lowPass);
        c.curve.calculator = &c.calculator;
        c.curve.setColor(curveColorTable[std::size_t(ch)]);
        c.curve.setFillColor(curveColorTable[std::size_t(ch)]);
        c.curve.setLineWidth(2);
        c.curve.setFilled(true);
        c.curve.setVisible(ch == m_shown);
        m_plot->curveList.append(&c.curve);
    }
    m_plot->setActiveCurve(&m_channels[std::size_t(m_shown)].curve);
}

void AnchorPlot::dressMarkers()
{
    auto dress = [this](CHoverPoint &p, const QString &label, bool visible) {
        p.setActiveImage(QStringLiteral(":/graph/images/hoverPoint_active.png"));
        p.setInactiveImage(QStringLiteral(":/graph/images/hoverPoint_inactive.png"));
        p.width = 24;
        p.height = 24;
        p.label = label;
        p.labelColor = Qt::white;
        p.visible = visible;
        m_plot->hoverList.append(&p);
    };
    // All 15 band markers are registered, and those past the shown output's band count stay
    // hidden; draw() never positions them.
    for (int i = 0; i < Markers; ++i)
        dress(m_bandMarkers[std::size_t(i)], QString::number(i + 1), i < bandCount(m_shown));
    // The main output has no filters, the music output no low-pass marker.
    dress(m_highMarker, QStringLiteral("H"), m_shown != ChannelIndex::Main);
    dress(m_lowMarker, QStringLiteral("L"), m_shown != ChannelIndex::Main && m_shown != ChannelIndex::Music);
    // The first band is the selected one: its marker in front, active.
    m_plot->setActiveHoverPoint(&m_bandMarkers[0]);
    // The plot's choice of active marker and the marker's own flag are set separately, so a change
    // of selection has to keep both in step.
    m_bandMarkers[0].active = true;
}

void AnchorPlot::fitToPlot()
{
    // A plot 800 pixels wide gives 799, the index of its last pixel column.
    const int w = m_plot->width() - 1;
    const int h = m_plot->height() - 1;
    auto shape = [w, h](CCoordinateCalculator &c) {
        c.setFreqRange(MinHz, MaxHz);
        c.setDbRange(MinDb, MaxDb);
        c.setSize(w, h);
    };
    shape(m_grid);
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        Channel &c = m_channels[std::size_t(ch)];
        shape(c.calculator);
        shape(c.highPass);
        shape(c.lowPass);
        for (int b = 0; b < bandCount(ch); ++b)
            shape(c.calculators[std::size_t(b)]);
    }
}

// Changes the shown output only. The filter markers and their readouts follow at the next draw().
void AnchorPlot::setFilters(Filter highPass, Filter lowPass)
{
    Channel &c = m_channels[std::size_t(m_shown)];
    c.highPass.setHighPass(highPass.hz, highPass.type);
    c.lowPass.setLowPass(lowPass.hz, lowPass.type);
}

int AnchorPlot::bandOf(const CHoverPoint *marker) const
{
    const auto it = std::find_if(m_bandMarkers.begin(), m_bandMarkers.end(),
                                 [marker](const CHoverPoint &p) { return &p == marker; });
    // Markers are matched by address: the fourth element gives 3, and a null or foreign pointer
    // gives -1 like a filter marker.
    return it == m_bandMarkers.end() ? -1 : int(it - m_bandMarkers.begin());
}

void AnchorPlot::draw()
{
    Channel &c = m_channels[std::size_t(m_shown)];
    for (int i = 0; i < bandCount(m_shown); ++i) {
        const Band &b = c.bands[std::size_t(i)];
        CPEQCalculator &calculator = c.calculators[std::size_t(i)];
        // The Q factor here and the bandwidth in the readout are looked up with the same qStep, so
        // the two tables must stay aligned.
        calculator.calculate(m_grid.frequencyAt(b.step), m_grid.gainIndexToDb(b.gainStep), QFactorTable::at(b.qStep));
        const double hz = shownHz(calculator.frequency());
        const double db = shownDb(calculator.gain());
        CHoverPoint &marker = m_bandMarkers[std::size_t(i)];
        marker.x = m_grid.freqToX(hz);
        marker.y = m_grid.dbToY(db);
        marker.infoText = bandReadout(hz, db, BandwidthTable::at(b.qStep));
    }
    const double highHz = c.highPass.highPassFrequency();
    const double lowHz = c.lowPass.lowPassFrequency();
    m_highMarker.x = m_grid.freqToX(shownHz(highHz));
    m_lowMarker.x = m_grid.freqToX(std::min(lowHz, MaxHz));
    m_highMarker.y = m_lowMarker.y = m_grid.dbToY(0.0);
    // The test needs the raw frequency. shownHz() lifts 10.1 to 19.7f, which is not below the
    // limit, so a test on the shown value would never read as off.
    m_highMarker.infoText = filterReadout(highHz, highHz < double(19.7f));
    m_lowMarker.infoText = filterReadout(lowHz, lowHz > MaxHz);
    // Rendering comes last, once every band calculator of the shown output has its new values.
    c.curve.render();
}
