#pragma once

#include <array>

// Constants of the crossover curve shapes, one row per slope: E is the level
// (dB) reached at the end of the transition, D where in the transition (in
// degrees of a half period) the cutoff step falls for each filter side.
class XoverShapeTable
{
public:
    struct Shape
    {
        double endDb;
        double highPassDegrees;
        double lowPassDegrees;
    };

    static constexpr int HighPassOff = 0;
    static constexpr int LowPassOff = 11;
    // Types drawn as a parabola with a raised edge instead of a table row.
    static constexpr int FirstParabolic = 17;
    static constexpr int LastParabolic = 27;

    static constexpr std::array<Shape, 16> Rows = {{
        {6, 71.3962, 108.6038},
        {9, 106.9079, 73.0921},
        {12, 106.9079, 73.0921},
        {15, 120.5537, 59.4463},
        {18, 120.5537, 59.4463},
        {21, 129.4027, 50.5973},
        {24, 129.4027, 50.5973},
        {18, 94.298, 85.702},
        {42, 144.5766, 35.4234},
        {48, 144.5766, 35.4234},
        {36, 120.5537, 59.4463},
        {12, 71.3962, 108.6038},
        {12, 84.887, 95.113},
        {12, 99.2024, 80.7976},
        {12, 115.1926, 64.8074},
        {12, 134.9264, 45.0736},
    }};

    static constexpr bool isParabolic(int type) { return type >= FirstParabolic && type <= LastParabolic; }

    // High-pass types count rows from 1.
    static constexpr double highPassEnd(int type) { return rowOk(type - 1) ? Rows[type - 1].endDb : 0.0; }
    static constexpr double highPassDegrees(int type)
    {
        return rowOk(type - 1) ? Rows[type - 1].highPassDegrees : 0.0;
    }

    // Low-pass types count rows from 0 and skip the off type 11.
    static constexpr double lowPassEnd(int type) { return rowOk(lowPassRow(type)) ? Rows[lowPassRow(type)].endDb : 0.0; }
    static constexpr double lowPassDegrees(int type)
    {
        return rowOk(lowPassRow(type)) ? Rows[lowPassRow(type)].lowPassDegrees : 0.0;
    }

private:
    static constexpr bool rowOk(int row) { return row >= 0 && row < int(Rows.size()); }
    static constexpr int lowPassRow(int type)
    {
        return type < LowPassOff ? type : (type > LowPassOff ? type - 1 : -1);
    }
};
