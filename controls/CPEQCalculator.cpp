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

void CPEQCalculator::calculate(double frequency, double gain, double q)
{
    m_frequency = frequency;
    m_gain = gain;
    m_q = q;
    if (bypass)
        return;
    const Settings settings {type, frequency, gain, q};
    if (m_hasCurve && settings == m_computed)
        return;
    m_computed = settings;
    m_hasCurve = true;

    // The coefficients depend only on the settings: worked out once, then
    // only the response is evaluated per step.
    const int c = frequencyToIndex(frequency);
    const double fc = frequencyAt(c);
    const double bandQ = (type == LowShelf || type == HighShelf) ? ShelfQ : q;
    const bool flat = type != LowPass && !(bandQ > 0.0);
    const BiquadResponse filter = type == LowPass
        ? BiquadResponse::lowPass(frequency, LowPassRate)
        : BiquadResponse::peaking(single(frequency), single(gain), single(bandQ), PeakingRate);
    const double rate = type == LowPass ? LowPassRate : PeakingRate;
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        const double fp = frequencyAt(p);
        double hz = fp;
        if (type == LowShelf && p <= c)
            hz = fc;
        else if (type == HighShelf && p >= c)
            hz = fc;
        if (flat)
            m_curve[p] = 0.0;
        else
            m_curve[p] = filter.db(type == LowPass ? hz : single(hz), rate);
    }
}

double CPEQCalculator::responseAt(double hz) const
{
    return bypass ? 0.0 : m_curve[frequencyToIndex(hz)];
}
