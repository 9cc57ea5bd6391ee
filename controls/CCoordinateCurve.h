#pragma once

#include "CAudioCurve.h"

#include <QImage>
#include <QVector>

// The plot's grid with two level mark lines. Drawing a thin translucent line
// is costly (it is blended pixel by pixel, handed out to worker threads), so
// on a plain painter the frequency lines are copied from a picture drawn
// once, and the level lines are filled as one-pixel rows. The pixels are
// those of drawing every line.
class CCoordinateCurve : public CAudioCurve
{
public:
    void paint(QPainter* painter) override;
    // Every line drawn as a line, without the picture.
    void paintDirect(QPainter* painter) const;
    void setUpperMarkDb(double db) override { m_upperMarkDb = db; }
    void setLowerMarkDb(double db) override { m_lowerMarkDb = db; }
    // Everything when a line moved or changed colour, else nothing.
    QRegion takeChange(const QRect& everything) override;

    double upperMarkDb() const { return m_upperMarkDb; }
    double lowerMarkDb() const { return m_lowerMarkDb; }
    // Whether the last paint copied the frequency lines from the picture.
    bool paintedFromPicture() const { return m_fromPicture; }

private:
    // What the picture of the frequency lines was drawn from.
    struct Key {
        QVector<int> columns;
        int top = 0;
        int bottom = 0;
        QColor color;
        bool operator==(const Key& o) const
        {
            return columns == o.columns && top == o.top && bottom == o.bottom && color == o.color;
        }
    };
    struct Line {
        int y;
        QColor color;
        bool operator==(const Line& o) const { return y == o.y && color == o.color; }
    };
    // Where every line lies, as painted.
    struct Shape {
        bool painted = false;
        QVector<int> columns;
        QVector<Line> levels;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        bool operator==(const Shape& o) const
        {
            return painted == o.painted && columns == o.columns && levels == o.levels && left == o.left
                && right == o.right && top == o.top && bottom == o.bottom;
        }
    };

    QColor gridColor() const;
    Shape shape() const;
    QVector<int> frequencyColumns() const;
    QVector<Line> levelLines() const;
    void drawFrequencyLines(QPainter* painter, const QVector<int>& columns) const;
    void updatePicture(const QVector<int>& columns);
    // Whether the painter puts a line's pixels where a fill or a copy at a
    // whole-pixel offset puts them, blended the same way.
    static bool isPlain(const QPainter* painter);

    double m_upperMarkDb = 0.0;
    double m_lowerMarkDb = 0.0;
    Key m_key;
    QImage m_picture;
    QPoint m_origin;
    bool m_fromPicture = false;
    Shape m_reported; // as of the last takeChange
};
