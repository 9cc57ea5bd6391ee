#pragma once

#include "CAudioCurve.h"
#include "CChannelCalculator.h"
#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CHoverPoint.h"
#include "CPEQCalculator.h"
#include "CXoverCalculator.h"
#include "ChannelIndex.h"

#include <QTimer>
#include <QWidget>

#include <array>

class CCurveWidget;
class CEQQSpinBox;
class CFreqSpinBox;
class FramePacer;
class QDoubleSpinBox;

// The drag benchmark's same-work anchor: the editor's response plot at its
// size, with the six outputs' curves and the microphone's markers, and the
// three boxes of one band, styled by the editor's style sheet. Dragging a
// band marker redraws its curve and shows the band in the boxes, paced as the
// editor paces it (one redraw per frame, folded drag steps); nothing else.
class DragAnchorWindow : public QWidget
{
public:
    static constexpr int Markers = 15;

    explicit DragAnchorWindow(int shownBand);
    CCurveWidget *plot() const { return m_plot; }
    const CHoverPoint *bandMarker(int band) const { return &m_bandMarkers[std::size_t(band)]; }

private:
    struct Band {
        int step = 0;
        int gainStep = 0;
        int qStep = 0;
    };
    struct Channel {
        CAudioCurve curve;
        CChannelCalculator calculator;
        std::array<CPEQCalculator, Markers> calculators;
        std::array<Band, Markers> bands;
        CXoverCalculator highPass;
        CXoverCalculator lowPass;
    };

    void setUpCurves();
    void dressMarkers();
    void resizePlot();
    void moved(CHoverPoint *marker);
    void redraw();

    CCurveWidget *m_plot;
    QDoubleSpinBox *m_gain;
    CFreqSpinBox *m_freq;
    CEQQSpinBox *m_q;
    FramePacer *m_pacer;
    QTimer m_redraw;
    const int m_shownBand;
    CCoordinateCalculator m_grid;
    CCoordinateCurve m_gridCurve;
    std::array<Channel, ChannelIndex::Count> m_channels;
    std::array<CHoverPoint, Markers> m_bandMarkers;
    CHoverPoint m_highMarker;
    CHoverPoint m_lowMarker;
};
