#pragma once

#include "AnchorPlot.h"

#include <QTimer>
#include <QWidget>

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
    explicit DragAnchorWindow(int shownBand);
    CCurveWidget *plot() const { return m_plot; }
    const CHoverPoint *bandMarker(int band) const { return m_curves.bandMarker(band); }

private:
    void moved(CHoverPoint *marker);
    void redraw();

    CCurveWidget *m_plot;
    QDoubleSpinBox *m_gain;
    CFreqSpinBox *m_freq;
    CEQQSpinBox *m_q;
    FramePacer *m_pacer;
    QTimer m_redraw;
    const int m_shownBand;
    AnchorPlot m_curves;
};
