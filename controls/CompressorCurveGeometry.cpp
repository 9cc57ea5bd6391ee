/*
 * Converts between compressor settings and plot pixels in both directions. handles() turns a
 * threshold and ratio step into two points, hitHandle() picks one of them for a press, and the two
 * ...ForHeight() functions turn a pointer height back into a setting.
 */
#include "CompressorCurveGeometry.h"

#include "HandleBox.h"


#include <algorithm>

namespace {
constexpr double slopes[CompressorCurveGeometry::RatioSteps] = {
    0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125};
}

QPoint CompressorCurveGeometry::thresholdPoint(float thresholdDb)
{
    // 10 dB gives a = 125 and the point (125, 25); both coordinates are truncated.
    const double a = (double(thresholdDb) + 40.0) * 2.5;
    return QPoint(int(a), int(PlotSize - a));
}

double CompressorCurveGeometry::slope(int ratioIndex)
{
    return slopes[std::clamp(ratioIndex, 0, RatioSteps - 1)];
}

CompressorCurveGeometry::Handles CompressorCurveGeometry::handles(
    float thresholdDb, int ratioIndex, bool ratioEnabled)
{
    const QPoint t = thresholdPoint(thresholdDb);
    const int ratioY = ratioEnabled ? int(t.y() - (PlotSize - t.x()) * slope(ratioIndex)) : t.y();
    return {t, QPoint(PlotSize, ratioY)};
}

int CompressorCurveGeometry::hitHandle(const Handles& handles, bool ratioEnabled, QPoint pos, int current)
{
    // A miss keeps the current handle, so the caller decides what a press on empty plot means.
    int hit = current;
    if (HandleBox::hit(handles.threshold, PlotSize).contains(pos))
        hit = ThresholdHandle;
    if (ratioEnabled && HandleBox::hit(handles.ratio, PlotSize).contains(pos))
        hit = RatioHandle;
    return hit;
}

int CompressorCurveGeometry::dragHeight(QPoint pos)
{
    return std::max(pos.y(), 126 - pos.x());
}

float CompressorCurveGeometry::thresholdForHeight(int y, float lowerLimit, float upperLimit)
{
    const long double level = (PlotSize - std::min(y, PlotSize)) / 2.5L - 40.0L;
    return float(std::min<long double>(std::max<long double>(level, lowerLimit), upperLimit));
}

int CompressorCurveGeometry::ratioIndexForHeight(int y, QPoint thresholdPoint)
{
    const int height = std::min(y, PlotSize);
    const float e = float(PlotSize - thresholdPoint.x());
    int index = 0;
    float divisor = 2.0f;
    for (int m = 0; m < RatioSteps; ++m, divisor *= 2.0f) {
        // Apart from truncation e is also the threshold's height, so e - e / divisor is where
        // handles() puts the ratio handle for step m. These heights grow with m and the last one
        // reached wins: at e = 25 they start 12.5, 18.75, 21.875, so height 19 gives step 1.
        if (e - e / divisor <= float(height))
            index = m;
    }
    return index;
}
