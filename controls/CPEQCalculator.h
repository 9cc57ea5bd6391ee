#pragma once

#include "CCoordinateCalculator.h"
#include "FrequencyTable.h"

#include <array>

// One EQ band's response, computed once per settings change for every
// frequency step so that drawing and responseAt only look values up.
class CPEQCalculator : public CCoordinateCalculator
{
public:
    enum Type { Peaking = 0, LowShelf = 1, HighShelf = 2, LowPass = 3 };

    // 0 peaking, 1 low-shelf shape, 2 high-shelf shape, 3 low-pass; any
    // other value draws as peaking. Set by the owner before calculate.
    int type = Peaking;
    // The band is off: responseAt answers 0 and calculate keeps the old curve.
    bool bypass = false;

    // Stores the settings and, unless bypassed, recomputes the curve (unless
    // it was last computed from the same type and settings: a rebuild of the
    // output recomputes only the bands that changed).
    void calculate(double frequency, double gain, double q);
    double responseAt(double hz) const override;

    double frequency() const { return m_frequency; }
    double gain() const { return m_gain; }
    double q() const { return m_q; }
    const std::array<double, FrequencyTable::Count>& curve() const { return m_curve; }

    // Level in dB at hz of a peaking band (96 kHz biquad).
    static double peakingDb(double centre, double gain, double q, double hz);

private:
    double m_frequency = 0.0;
    double m_gain = 0.0;
    double m_q = 0.0;
    std::array<double, FrequencyTable::Count> m_curve {};
    // What m_curve was computed from.
    struct Settings {
        int type;
        double frequency;
        double gain;
        double q;
        bool operator==(const Settings& o) const
        {
            return type == o.type && frequency == o.frequency && gain == o.gain && q == o.q;
        }
    };
    Settings m_computed {};
    bool m_hasCurve = false;
};
