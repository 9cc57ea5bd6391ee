/*
 * Derives filter coefficients from a centre or corner frequency, then evaluates the level they
 * give at a frequency. The sample rate passed to db must be the one used for the design.
 */
#include "BiquadResponse.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
}

BiquadResponse BiquadResponse::peaking(double centre, double gain, double q, double sampleRate)
{
    // Half the gain in dB, because boost and cut each contribute one factor A at the centre: 12 dB
    // gives A of about 1.995, and A squared is about 3.98.
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = TwoPi * centre / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha / A;
    BiquadResponse r;
    r.b0 = (1.0 + alpha * A) / a0;
    r.b1 = -2.0 * std::cos(w0) / a0;
    r.b2 = (1.0 - alpha * A) / a0;
    r.a1 = -2.0 * std::cos(w0) / a0;
    r.a2 = (1.0 - alpha / A) / a0;
    return r;
}

BiquadResponse BiquadResponse::lowPass(double corner, double sampleRate)
{
    const double sqrt2 = double(std::sqrt(2.0f));
    const double w0 = TwoPi * corner / sampleRate;
    const double alpha = std::sin(w0) * sqrt2 / 2.0;
    const double a0 = 1.0 + alpha;
    const double c = std::cos(w0);
    BiquadResponse r;
    r.b0 = (1.0 - c) / (2.0 * a0);
    r.b1 = (1.0 - c) / a0;
    r.b2 = r.b0;
    r.a1 = -2.0 * c / a0;
    r.a2 = (1.0 - alpha) / a0;
    return r;
}

double BiquadResponse::db(double hz, double sampleRate) const
{
    const double s = std::sin(TwoPi * hz / sampleRate * 0.5);
    // Writing the squared magnitude in terms of this avoids complex arithmetic; at 0 Hz it is 0,
    // leaving only the coefficient sums.
    const double phi = 4.0 * s * s;
    const double sb = b0 + b1 + b2;
    const double sa = 1.0 + a1 + a2;
    const double num = sb * sb + phi * (b0 * b2 * phi - (b1 * (b0 + b2) + 4.0 * b0 * b2));
    const double den = sa * sa + phi * (a2 * phi - (a1 * (1.0 + a2) + 4.0 * a2));
    // Factor 10, not 20, as both terms are already squared magnitudes.
    const double level = 10.0 * std::log10(num) - 10.0 * std::log10(den);
    return std::isfinite(level) ? level : 0.0;
}
