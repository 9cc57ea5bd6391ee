#pragma once

#include <QPoint>

// The threshold-and-ratio compressor curve on its 150 x 150 plot: levels
// from -40 dB to +20 dB at 2.5 pixels per dB, y growing downwards.
class CompressorCurveGeometry
{
public:
    static constexpr int PlotSize = 150;
    static constexpr int RatioSteps = 7; // 2:1 to 128:1
    static constexpr int NoHandle = 255;
    static constexpr int ThresholdHandle = 0;
    static constexpr int RatioHandle = 1;

    struct Handles
    {
        QPoint threshold;
        QPoint ratio; // x is always the plot's right edge
    };

    static QPoint thresholdPoint(float thresholdDb);
    // Slope above the threshold; steps above the last read as the last.
    static double slope(int ratioIndex);
    // The ratio handle sits on the threshold's height when it is off.
    static Handles handles(float thresholdDb, int ratioIndex, bool ratioEnabled);

    // Handle whose drawn square is under pos: the ratio handle (when on)
    // wins over the threshold.
    static int hitHandle(const Handles& handles, bool ratioEnabled, QPoint pos, int current);
    // The pointer's height as a drag sees it: not above the line 126 - x.
    static int dragHeight(QPoint pos);
    // Threshold the pointer's height sets, within the limits.
    static float thresholdForHeight(int y, float lowerLimit, float upperLimit);
    // Ratio step the pointer's height selects: lower means flatter.
    static int ratioIndexForHeight(int y, QPoint thresholdPoint);
};
