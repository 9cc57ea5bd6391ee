#include "DragAnchorWindow.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "CCurveWidget.h"
#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "FramePacer.h"
#include "GainSteps.h"
#include "GraphDragRules.h"
#include "QFactorTable.h"
#include "curveColorTable.h"

#include <QDoubleSpinBox>
#include <QFile>

#include <algorithm>

namespace {
constexpr int Shown = ChannelIndex::Microphone;
// Where the editor's forms put the plot and the band's boxes.
const QRect plotRect(40, 7, 920, 200);
const QRect gainRect(184, 433, 58, 18);
const QRect freqRect(184, 457, 58, 20);
const QRect qRect(184, 483, 58, 20);
constexpr int RedrawAfterMs = 3;
}

DragAnchorWindow::DragAnchorWindow(int shownBand)
    : m_plot(new CCurveWidget(this))
    , m_gain(new QDoubleSpinBox(this))
    , m_freq(new CFreqSpinBox(this))
    , m_q(new CEQQSpinBox(this))
    , m_pacer(new FramePacer(m_plot, [this] { m_plot->updateChanges(); }))
    , m_shownBand(shownBand)
{
    setFixedSize(1014, 520);
    m_plot->setObjectName(QStringLiteral("widgetCurve"));
    m_plot->setGeometry(plotRect);
    const QString n = QString::number(shownBand + 1);
    m_gain->setObjectName(QStringLiteral("spbxOutEQGain_") + n);
    m_freq->setObjectName(QStringLiteral("spbxOutEQFreq_") + n);
    m_q->setObjectName(QStringLiteral("spbxOutEQQ_") + n);
    m_gain->setGeometry(gainRect);
    m_freq->setGeometry(freqRect);
    m_q->setGeometry(qRect);
    m_gain->setDecimals(1);
    m_gain->setRange(-15.0, 12.0);
    m_freq->setRange(0, FrequencyTable::LastStep);
    m_q->setRange(0, QFactorTable::Count - 1);
    QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    setUpCurves();
    dressMarkers();
    resizePlot();
    m_redraw.setSingleShot(true);
    connect(&m_redraw, &QTimer::timeout, this, &DragAnchorWindow::redraw);
    connect(m_plot, &CCurveWidget::hoverMoved, this, &DragAnchorWindow::moved);
    connect(m_plot, &CCurveWidget::hoverActived, m_plot, &CCurveWidget::setActiveHoverPoint);
    redraw();
}

void DragAnchorWindow::setUpCurves()
{
    m_gridCurve.setUpperMarkDb(9.0);
    m_gridCurve.setLowerMarkDb(-15.0);
    m_gridCurve.calculator = &m_grid;
    m_gridCurve.setColor(QColor(91, 103, 103));
    m_plot->curveList.append(&m_gridCurve);
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        Channel &c = m_channels[std::size_t(ch)];
        for (int b = 0; b < bandCount(ch); ++b) {
            c.calculator.addCalculator(&c.calculators[std::size_t(b)]);
            c.bands[std::size_t(b)] = {BandFreqDefaults::Steps[ch][b], GainSteps::EqZero, BandFreqDefaults::QSteps[ch]};
        }
        c.highPass.setHighPass(10.1, 0);
        c.lowPass.setLowPass(20200.0, 11);
        c.calculator.addCalculator(&c.highPass);
        c.calculator.addCalculator(&c.lowPass);
        c.curve.calculator = &c.calculator;
        c.curve.setColor(curveColorTable[std::size_t(ch)]);
        c.curve.setFillColor(curveColorTable[std::size_t(ch)]);
        c.curve.setLineWidth(2);
        c.curve.setFilled(true);
        c.curve.setVisible(ch == Shown);
        m_plot->curveList.append(&c.curve);
    }
    m_plot->setActiveCurve(&m_channels[Shown].curve);
}

void DragAnchorWindow::dressMarkers()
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
    for (int i = 0; i < Markers; ++i)
        dress(m_bandMarkers[std::size_t(i)], QString::number(i + 1), i < bandCount(Shown));
    dress(m_highMarker, QStringLiteral("H"), true);
    dress(m_lowMarker, QStringLiteral("L"), true);
    m_plot->setActiveHoverPoint(&m_bandMarkers[0]);
}

void DragAnchorWindow::resizePlot()
{
    const int w = m_plot->width() - 1;
    const int h = m_plot->height() - 1;
    auto shape = [w, h](CCoordinateCalculator &c) {
        c.setFreqRange(10.0, 20200.0);
        c.setDbRange(-18.0, 18.0);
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

// As the editor takes a drag step: the band's step and gain from the
// marker's place, the redraw left for the next frame.
void DragAnchorWindow::moved(CHoverPoint *marker)
{
    const auto it = std::find_if(m_bandMarkers.begin(), m_bandMarkers.end(), [marker](const CHoverPoint &p) { return &p == marker; });
    const int band = int(it - m_bandMarkers.begin());
    if (band >= bandCount(Shown))
        return;
    Band &b = m_channels[Shown].bands[std::size_t(band)];
    b.step = GraphDragRules::limitBandStep(Shown, 0, GraphDragRules::stepAt(marker->x, m_plot->width()));
    b.gainStep = GraphDragRules::gainStepFor(GraphDragRules::gainDbAt(marker->y, m_plot->height()), 0);
    if (!m_redraw.isActive())
        m_redraw.start(std::max(RedrawAfterMs, m_pacer->msToNextFrame()));
}

void DragAnchorWindow::redraw()
{
    Channel &c = m_channels[Shown];
    for (int i = 0; i < bandCount(Shown); ++i) {
        const Band &b = c.bands[std::size_t(i)];
        const double hz = m_grid.frequencyAt(b.step);
        const double db = m_grid.gainIndexToDb(b.gainStep);
        c.calculators[std::size_t(i)].calculate(hz, db, QFactorTable::at(b.qStep));
        m_bandMarkers[std::size_t(i)].x = m_grid.freqToX(hz);
        m_bandMarkers[std::size_t(i)].y = m_grid.dbToY(std::clamp(db, -15.0, 12.0));
    }
    m_highMarker.x = m_grid.freqToX(20.0);
    m_highMarker.y = m_lowMarker.y = m_grid.dbToY(0.0);
    m_lowMarker.x = m_grid.freqToX(20000.0);
    c.curve.render();
    // A box is set only when its value changes: a spin box repaints on
    // every setValue, changed or not.
    const Band &shown = c.bands[std::size_t(m_shownBand)];
    const double gainDb = m_grid.gainIndexToDb(shown.gainStep);
    if (m_freq->value() != shown.step)
        m_freq->setValue(shown.step);
    if (m_gain->value() != gainDb)
        m_gain->setValue(gainDb);
    if (m_q->value() != shown.qStep)
        m_q->setValue(shown.qStep);
    m_pacer->request();
}
