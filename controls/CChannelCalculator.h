#pragma once

#include "CCoordinateCalculator.h"

#include <vector>

// A channel's response: the sum of its bands' and filters' levels.
class CChannelCalculator : public CCoordinateCalculator
{
public:
    // Not owned; the owner keeps every child alive as long as this.
    virtual void addCalculator(CCoordinateCalculator* child);
    double responseAt(double hz) const override;

private:
    std::vector<CCoordinateCalculator*> m_children;
};
