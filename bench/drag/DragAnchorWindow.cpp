/*
 * Shows the response plot with three boxes for one band and keeps them in step while a marker is
 * dragged. A move writes the band's step and gain step into m_curves at once and starts a
 * single-shot timer; moves that arrive while it runs change only the band, so one redraw shows the
 * last of them. The redraw draws the curves, sets the boxes that differ and asks the pacer for the
 * repaint.
 */
#include "DragAnchorWindow.h"

#include "BandCountTable.h"
#include "CCurveWidget.h"
#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "FramePacer.h"
#include "FrequencyTable.h"
#include "GainSteps.h"
#include "GraphDragRules.h"
#include "QFactorTable.h"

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

// Members are initialised in the order the header declares them, so m_plot must stay declared
// ahead of m_pacer and m_curves, which take it.
DragAnchorWindow::DragAnchorWindow(int shownBand)
    : m_plot(new CCurveWidget(this))
    , m_gain(new QDoubleSpinBox(this))
    , m_freq(new CFreqSpinBox(this))
    , m_q(new CEQQSpinBox(this))
    , m_pacer(new FramePacer(m_plot, [this] { m_plot->updateChanges(); }))
    , m_shownBand(shownBand)
    , m_curves(m_plot, Shown)
{
    setFixedSize(1014, 520);
    m_plot->setObjectName(QStringLiteral("widgetCurve"));
    m_plot->setGeometry(plotRect);
    // Object names count bands from 1: shownBand 3 gives spbxOutEQGain_4.
    const QString n = QString::number(shownBand + 1);
    m_gain->setObjectName(QStringLiteral("spbxOutEQGain_") + n);
    m_freq->setObjectName(QStringLiteral("spbxOutEQFreq_") + n);
    m_q->setObjectName(QStringLiteral("spbxOutEQQ_") + n);
    m_gain->setGeometry(gainRect);
    m_freq->setGeometry(freqRect);
    m_q->setGeometry(qRect);
    m_gain->setDecimals(1);
    m_gain->setRange(-15.0, 12.0);
    // This box and the Q box hold table indexes, hence ranges that start at 0 and end at the last
    // entry.
    m_freq->setRange(0, FrequencyTable::LastStep);
    m_q->setRange(0, QFactorTable::Count - 1);
    QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    m_curves.fitToPlot();
    m_redraw.setSingleShot(true);
    connect(&m_redraw, &QTimer::timeout, this, &DragAnchorWindow::redraw);
    connect(m_plot, &CCurveWidget::hoverMoved, this, &DragAnchorWindow::moved);
    connect(m_plot, &CCurveWidget::hoverActived, m_plot, &CCurveWidget::setActiveHoverPoint);
    // Called directly once, so that the curves and boxes are filled before the first drag.
    redraw();
}

// As the editor takes a drag step: the band's step and gain from the
// marker's place, the redraw left for the next frame.
void DragAnchorWindow::moved(CHoverPoint *marker)
{
    const int band = m_curves.bandOf(marker);
    // The index must lie within the shown channel's bands before it is used to fetch one.
    if (band < 0 || band >= bandCount(Shown))
        return;
    AnchorPlot::Band &b = m_curves.band(band);
    b.step = GraphDragRules::limitBandStep(Shown, 0, GraphDragRules::stepAt(marker->x, m_plot->width()));
    b.gainStep = GraphDragRules::gainStepFor(GraphDragRules::gainDbAt(marker->y, m_plot->height()), 0);
    // A running timer is left alone: restarting it on each move would put the redraw off for as
    // long as moves kept coming. The wait is at least 3 ms: 1 ms to the next frame gives 3, 12 ms
    // gives 12.
    if (!m_redraw.isActive())
        m_redraw.start(std::max(RedrawAfterMs, m_pacer->msToNextFrame()));
}

void DragAnchorWindow::redraw()
{
    m_curves.draw();
    // A box is set only when its value changes: a spin box repaints on
    // every setValue, changed or not.
    const AnchorPlot::Band &shown = m_curves.band(m_shownBand);
    const double gainDb = GainSteps::eqDb(shown.gainStep);
    if (m_freq->value() != shown.step)
        m_freq->setValue(shown.step);
    if (m_gain->value() != gainDb)
        m_gain->setValue(gainDb);
    if (m_q->value() != shown.qStep)
        m_q->setValue(shown.qStep);
    m_pacer->request();
}
