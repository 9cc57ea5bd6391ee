#pragma once

#include "CCoordinateCalculator.h"
#include "FrequencyTable.h"

#include <array>

// A high-pass or low-pass filter's curve, drawn from a shape model per slope
// type. Each recomputation clears the curve first, so one calculator holds
// only the filter it computed last: use one for a high-pass, another for a
// low-pass.
class CXoverCalculator : public CCoordinateCalculator
{
public:
    // Recompute only when the frequency or the type changed (always the first time).
    virtual void setHighPass(double hz, int type);
    virtual void setLowPass(double hz, int type);
    double responseAt(double hz) const override;

    double highPassFrequency() const { return m_highPassFrequency; }
    int highPassType() const { return m_highPassType; }
    double lowPassFrequency() const { return m_lowPassFrequency; }
    int lowPassType() const { return m_lowPassType; }
    const std::array<double, FrequencyTable::Count>& curve() const { return m_curve; }

private:
    void computeHighPass();
    void computeLowPass();
    void computeHighPassParabola();
    void computeLowPassParabola();

    double m_highPassFrequency = 10.1;
    int m_highPassType = 0;
    double m_lowPassFrequency = 20200.0;
    int m_lowPassType = 11;
    bool m_highPassSet = false;
    bool m_lowPassSet = false;
    std::array<double, FrequencyTable::Count> m_curve {};
};
