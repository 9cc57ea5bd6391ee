#pragma once

#include "CAudioCurve.h"

// The plot's grid with two level mark lines, drawn afresh on every paint.
class CCoordinateCurve : public CAudioCurve
{
public:
    void paint(QPainter* painter) override;
    void setUpperMarkDb(double db) override { m_upperMarkDb = db; }
    void setLowerMarkDb(double db) override { m_lowerMarkDb = db; }

    double upperMarkDb() const { return m_upperMarkDb; }
    double lowerMarkDb() const { return m_lowerMarkDb; }

private:
    double m_upperMarkDb = 0.0;
    double m_lowerMarkDb = 0.0;
};
