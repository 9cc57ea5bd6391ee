#pragma once

#include "RetriedSends.h"
#include <memory>
#include "CAudioCurve.h"
#include "CChannelCalculator.h"
#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CHoverPoint.h"
#include "CPEQCalculator.h"
#include "CXoverCalculator.h"
#include "ChannelIndex.h"
#include "CDisplayListener.h"
#include "DraggedValues.h"
#include "SetEdits.h"

#include <QTimer>
#include <QWidget>

#include <array>

class FramePacer;
class IDEVICE;
class SetSwitch;
class QMouseEvent;
class QResizeEvent;
class QShowEvent;
namespace Ui {
class WidgetGraph;
}

// The strip above the pages: the current output's response (its PEQ bands
// and both filters) with a marker per band and filter. Dragging a marker
// changes the model at once; the tick sends what was dragged to the output
// (and set) it was dragged on, and a short private timer, running only while
// a dragged band waits for it, has the curve redrawn.
class CWidgetGraph : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int MaxBands = 20;
    static constexpr int Markers = 15;

    explicit CWidgetGraph(QWidget *parent);
    ~CWidgetGraph() override;

    CHoverPoint *bandMarker(int band) { return &m_bandMarkers[std::size_t(band)]; }
    CHoverPoint *highPassMarker() { return &m_highMarker; }
    CHoverPoint *lowPassMarker() { return &m_lowMarker; }
    const CAudioCurve &channelCurve(int ch) const { return m_channels[std::size_t(ch)].curve; }
    const CXoverCalculator &crossover(int ch, bool highPass) const;
    const CPEQCalculator &bandCalculator(int ch, int band) const
    {
        return m_channels[std::size_t(ch)].bands[std::size_t(band)];
    }
    bool isRefreshTimerRunning() const { return m_refreshTimer.isActive(); }
    bool isRepaintWaiting() const;
    double maxGainDb(int ch) const { return m_channels[std::size_t(ch)].maxGainDb; }
    double upperMarkDb() const { return m_gridCurve.upperMarkDb(); }

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;
    void hoverPointActived(CHoverPoint *pHoverPoint);
    void hoverPointMoved(CHoverPoint *pHoverPoint);
    void hoverWheelUp(CHoverPoint *pHoverPoint);
    void hoverWheelDown(CHoverPoint *pHoverPoint);
    void timera_run();
    void on_radioButton_geq_clicked();
    void on_radioButton_peq_clicked();
    void on_radioButton_geq_clicked(bool) {}
    void on_radioButton_peq_clicked(bool) {}
    void on_btnBypass_clicked(bool checked);
    void on_widgetCurve_destroyed() {}

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Channel {
        CAudioCurve curve;
        CChannelCalculator calculator;
        std::array<CPEQCalculator, MaxBands> bands;
        CXoverCalculator highPass;
        CXoverCalculator lowPass;
        double maxGainDb = 12.0;
    };

    int current() const;
    int bandOf(const CHoverPoint *marker) const;
    void updateHoverPoints(int ch);
    void rebuild(int ch);
    void placeBand(int ch, int band, double hz, double db);
    void showGeqBand(int ch, int band);
    void applyHighPass(int ch);
    void applyLowPass(int ch);
    void recalculateBands(int ch, bool geq);
    void updateLockCover();
    // Sends what is due for an output.
    void sendPending(int ch, bool bandTick);
    void redrawLater();

    std::unique_ptr<Ui::WidgetGraph> m_ui;
    // The window's: its sing/dance switch sends this panel's drags first.
    std::shared_ptr<SetSwitch> m_setSwitch;
    CCoordinateCalculator m_grid;
    // The EQ switches the full queue refused, tried again on the tick.
    RetriedSends m_retried;
    void sendEqSwitch(int kind, int ch, int on);
    CCoordinateCurve m_gridCurve;
    std::array<Channel, ChannelIndex::Count> m_channels;
    std::array<CHoverPoint, Markers> m_bandMarkers;
    CHoverPoint m_highMarker;
    CHoverPoint m_lowMarker;
    // Drags waiting for the tick, per output: band gains, and each filter.
    struct Drag {
        enum : int { Band, HighPass, LowPass, Kinds };
    };
    SetEdits m_pending{{SetEdits::Part::Band, SetEdits::Part::HighPass, SetEdits::Part::LowPass}};
    // Per output, what its drags changed since the last redraw broadcast.
    std::array<DraggedValues, ChannelIndex::Count> m_dragged;
    int m_tickCount = 0;
    QTimer m_refreshTimer;
    FramePacer *m_plotRepaint; // owned by the plot
};
