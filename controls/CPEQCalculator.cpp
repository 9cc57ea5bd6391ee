#include "CPEQCalculator.h"

#include "BiquadResponse.h"

#include <cmath>

namespace {
constexpr double PeakingRate = 96000.0;
constexpr double LowPassRate = 192000.0;
// The shelf shapes use the skirt of a fixed-Q peak, not the band's own Q.
constexpr double ShelfQ = 3.0;

double single(double x)
{
    return double(float(x));
}
}

double CPEQCalculator::peakingDb(double centre, double gain, double q, double hz)
{
    // A Q of zero or less has no defined peak; such a band draws flat.
    if (!(q > 0.0))
        return 0.0;
    return BiquadResponse::peaking(single(centre), single(gain), single(q), PeakingRate)
        .db(single(hz), PeakingRate);
}

double CPEQCalculator::lowPassDb(double corner, double hz)
{
    return BiquadResponse::lowPass(corner, LowPassRate).db(hz, LowPassRate);
}

void CPEQCalculator::calculate(double frequency, double gain, double q)
{
    m_frequency = frequency;
    m_gain = gain;
    m_q = q;
    if (bypass)
        return;

    const int c = frequencyToIndex(frequency);
    const double fc = frequencyAt(c);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        const double fp = frequencyAt(p);
        double level;
        switch (type) {
        case LowShelf:
            level = peakingDb(frequency, gain, ShelfQ, p <= c ? fc : fp);
            break;
        case HighShelf:
            level = peakingDb(frequency, gain, ShelfQ, p >= c ? fc : fp);
            break;
        case LowPass:
            level = lowPassDb(frequency, fp);
            break;
        default:
            level = peakingDb(frequency, gain, q, fp);
            break;
        }
        m_curve[p] = level;
    }
}

double CPEQCalculator::responseAt(double hz) const
{
    return bypass ? 0.0 : m_curve[frequencyToIndex(hz)];
}
