/*
 * Adds up the responses of the registered children; with none, the sum stays 0.0.
 */
#include "CChannelCalculator.h"

void CChannelCalculator::addCalculator(CCoordinateCalculator* child)
{
    // A child added twice counts twice in the sum.
    if (child)
        m_children.push_back(child);
}

double CChannelCalculator::responseAt(double hz) const
{
    double sum = 0.0;
    for (const CCoordinateCalculator* child : m_children)
        sum += child->responseAt(hz);
    return sum;
}
