#pragma once

#include "CAudioCurve.h"

#include <QImage>
#include <QVector>

// The plot's grid with two level mark lines. The frequency lines, tall and
// filled row by row, are the costly part: they are drawn once into a
// picture and copied from it until the geometry or the colour changes. The
// level lines are drawn over them on every paint, as before, so the pixels
// are the same as drawing every line.
class CCoordinateCurve : public CAudioCurve
{
public:
    void paint(QPainter* painter) override;
    // Every line drawn afresh, without the picture.
    void paintDirect(QPainter* painter) const;
    void setUpperMarkDb(double db) override { m_upperMarkDb = db; }
    void setLowerMarkDb(double db) override { m_lowerMarkDb = db; }

    double upperMarkDb() const { return m_upperMarkDb; }
    double lowerMarkDb() const { return m_lowerMarkDb; }

private:
    // What the picture of the frequency lines was drawn from.
    struct Key {
        QVector<int> columns;
        int top = 0;
        int bottom = 0;
        QColor color;
        int hints = 0;
        bool operator==(const Key& o) const
        {
            return columns == o.columns && top == o.top && bottom == o.bottom && color == o.color
                && hints == o.hints;
        }
    };

    QColor gridColor() const;
    QVector<int> frequencyColumns() const;
    void drawFrequencyLines(QPainter* painter, const QVector<int>& columns) const;
    void drawLevelLines(QPainter* painter) const;
    // Whether the picture, copied at a whole-pixel offset, gives the pixels
    // the lines would.
    static bool canCopy(const QPainter* painter, const QVector<int>& columns);

    double m_upperMarkDb = 0.0;
    double m_lowerMarkDb = 0.0;
    Key m_key;
    QImage m_frequencyLines;
    QPoint m_origin;
};
