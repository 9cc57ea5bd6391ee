#pragma once

// Normalised biquad coefficients (a0 = 1) and their magnitude response.
struct BiquadResponse
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    static BiquadResponse peaking(double centre, double gain, double q, double sampleRate);
    // 2nd-order Butterworth (Q = 1/sqrt 2).
    static BiquadResponse lowPass(double corner, double sampleRate);

    // Level in dB at hz; 0 where the magnitude is not a finite number.
    double db(double hz, double sampleRate) const;
};
