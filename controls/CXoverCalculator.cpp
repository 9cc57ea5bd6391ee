/*
 * Turns a cutoff frequency and a slope type into a level for every frequency step, which
 * responseAt then only looks up. The setters store the settings and start a computation that first
 * clears the curve, so an off type leaves it flat at 0 dB. The other types take either a
 * sinc-shaped transition that runs on as a straight line, or a pair of parabolas meeting at a
 * raised edge.
 */
#include "CXoverCalculator.h"

#include "XoverShapeTable.h"

#include <cmath>

namespace {
// The shapes are laid out one octave (35 steps) below the curve position.
constexpr int OctaveShift = 35;
// Steps over which a transition runs.
constexpr int Transition = 36;
constexpr double Pi = 3.141592654;
constexpr double TwoPi = 6.283185308;

// Undefined at v = 0 (0 / 0), so callers test for the flat end of the transition before they call
// it.
double sinc(double v)
{
    return std::sin(v) / v;
}

// Level of a parabolic type's raised edge.
double raisedEdge(int type)
{
    // The first parabolic type has no raise; each following type adds 0.6 dB, so the third peaks
    // at 1.2 dB.
    return 0.6 * (type - XoverShapeTable::FirstParabolic);
}
}

void CXoverCalculator::setHighPass(double hz, int type)
{
    if (m_highPassSet && hz == m_highPassFrequency && type == m_highPassType)
        return;
    m_highPassSet = true;
    m_highPassFrequency = hz;
    m_highPassType = type;
    computeHighPass();
}

void CXoverCalculator::setLowPass(double hz, int type)
{
    if (m_lowPassSet && hz == m_lowPassFrequency && type == m_lowPassType)
        return;
    m_lowPassSet = true;
    m_lowPassFrequency = hz;
    m_lowPassType = type;
    computeLowPass();
}

double CXoverCalculator::responseAt(double hz) const
{
    return m_curve[frequencyToIndex(hz)];
}

void CXoverCalculator::computeHighPass()
{
    m_curve.fill(0.0);
    const int type = m_highPassType;
    if (type == XoverShapeTable::HighPassOff)
        return;
    if (XoverShapeTable::isParabolic(type)) {
        computeHighPassParabola();
        return;
    }
    const double e = XoverShapeTable::highPassEnd(type);
    const double d = XoverShapeTable::highPassDegrees(type);
    const int n1 = frequencyToIndex(m_highPassFrequency / 2);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        // Halving the cutoff and shifting by 35 steps cancel out, so t is 0 about at the cutoff
        // itself.
        const int t = p - OctaveShift - n1;
        // Angle along the transition: 0 at t = -36, d at t = 0, and 180 where the passband begins.
        const double u = (t + Transition) * d / Transition;
        if (u >= 180.0)
            m_curve[p] = 0.0;
        else if (u > 0.0)
            m_curve[p] = e * (sinc(u * TwoPi / 360.0 - Pi) - 1.0);
        else
            m_curve[p] = t * (e - 3.0) / Transition - 3.0;
    }
}

void CXoverCalculator::computeLowPass()
{
    m_curve.fill(0.0);
    const int type = m_lowPassType;
    if (type == XoverShapeTable::LowPassOff)
        return;
    if (XoverShapeTable::isParabolic(type)) {
        computeLowPassParabola();
        return;
    }
    const double e = XoverShapeTable::lowPassEnd(type);
    const double d = XoverShapeTable::lowPassDegrees(type);
    const int n1 = frequencyToIndex(m_lowPassFrequency / 2);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        const int t = p - OctaveShift - n1;
        // Mirror of the high-pass: d at t = 0 and 180 at t = 36, where both the sinc and the
        // straight line reach -e.
        const double u = d + t * (180.0 - d) / Transition;
        if (u <= 0.0)
            m_curve[p] = 0.0;
        else if (u < 180.0)
            m_curve[p] = e * (sinc(u * TwoPi / 360.0) - 1.0);
        else
            m_curve[p] = t * (3.0 - e) / Transition - 3.0;
    }
}

void CXoverCalculator::computeHighPassParabola()
{
    const double r = raisedEdge(m_highPassType);
    const int n1 = frequencyToIndex(m_highPassFrequency / 2);
    const int n2 = frequencyToIndex(m_highPassFrequency / 4);
    // Never closer than an octave to the edge step, so the divisor is not 0.
    const int l = (n1 - n2 >= OctaveShift) ? n2 : n1 - OctaveShift;
    // Reads the opposite cutoff held by this same object, which is the default 20200 Hz until
    // setLowPass is called.
    const int n3 = frequencyToIndex(m_lowPassFrequency);
    // The raise fades to 0 halfway to the opposite cutoff; if that point is not above the edge,
    // there is no fading side at all.
    const int m = (n1 + n3) / 2;
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        const int i = p - OctaveShift;
        const int t = i - n1;
        // Falls from r at the edge to 2r - 12 at step l: with r = 0.6 that is -10.8 dB.
        if (i < n1)
            m_curve[p] = r - (12.0 - r) * t * t / double((l - n1) * (l - n1));
        else if (i < m && n1 != m)
            m_curve[p] = r * (i - m) * (i - m) / double((n1 - m) * (n1 - m));
    }
}

void CXoverCalculator::computeLowPassParabola()
{
    const double r = raisedEdge(m_lowPassType);
    const int n1 = frequencyToIndex(m_lowPassFrequency / 2);
    const int n2 = frequencyToIndex(m_lowPassFrequency);
    const int n3 = frequencyToIndex(m_highPassFrequency / 2);
    const int m = (n1 + n3) / 2;
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        const int i = p - OctaveShift;
        const int t = i - n1;
        // When both lookups land on the same step the divisor would be 0, so the steps above the
        // edge stay flat.
        if (i > n1)
            m_curve[p] = n2 == n1 ? 0.0 : r - (12.0 - r) * t * t / double((n2 - n1) * (n2 - n1));
        else if (i > m && n1 != m)
            m_curve[p] = r * (i - m) * (i - m) / double((n1 - m) * (n1 - m));
    }
}
