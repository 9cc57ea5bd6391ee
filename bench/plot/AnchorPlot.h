#pragma once

#include "CAudioCurve.h"
#include "CChannelCalculator.h"
#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CHoverPoint.h"
#include "CPEQCalculator.h"
#include "CXoverCalculator.h"
#include "ChannelIndex.h"

#include <array>

class CCurveWidget;

// The editor's response plot as the anchors draw it: the grid, every
// output's filled curve (only the shown output's visible), a marker per band
// of the shown output and one per filter, the first band active with its
// readout. The bands start where the editor's reset puts them; draw() brings
// the curve, the markers and their readouts up to the bands and filters.
class AnchorPlot
{
public:
    static constexpr int Markers = 15;

    struct Band {
        int step = 0;
        int gainStep = 0;
        int qStep = 0;
    };
    // A filter as the plot's curve maths takes it: frequency and shape type.
    struct Filter {
        double hz;
        int type;
    };

    AnchorPlot(CCurveWidget *plot, int shown);
    AnchorPlot(const AnchorPlot &) = delete;
    AnchorPlot &operator=(const AnchorPlot &) = delete;

    // The curve maths takes the plot's size as it is now.
    void fitToPlot();
    void setFilters(Filter highPass, Filter lowPass);
    Band &band(int b) { return m_channels[std::size_t(m_shown)].bands[std::size_t(b)]; }
    // The shown output's band a marker stands for; -1 for a filter marker.
    int bandOf(const CHoverPoint *marker) const;
    const CHoverPoint *bandMarker(int b) const { return &m_bandMarkers[std::size_t(b)]; }
    void draw();

private:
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

    CCurveWidget *const m_plot;
    const int m_shown;
    CCoordinateCalculator m_grid;
    CCoordinateCurve m_gridCurve;
    std::array<Channel, ChannelIndex::Count> m_channels;
    std::array<CHoverPoint, Markers> m_bandMarkers;
    CHoverPoint m_highMarker;
    CHoverPoint m_lowMarker;
};
