#pragma once

#include "IAUDIOCURVE.h"

#include <QImage>
#include <QPolygon>

#include <optional>

class CCoordinateCalculator;

// One channel's response, stroked (and optionally filled) into a cached
// picture; paint only copies that picture. render marks the picture stale and
// it is drawn again on its next use, so a burst of refreshes draws it once.
// The response is read from the calculator at that first use (or at
// takeChange, whichever comes first); where only points moved, only the part
// of the picture around them is drawn again.
class CAudioCurve : public IAUDIOCURVE
{
public:
    static constexpr int ImageWidth = 920;
    static constexpr int ImageHeight = 200;

    // Source of coordinates and levels; not owned. Nothing is drawn without one.
    CCoordinateCalculator* calculator = nullptr;

    void paint(QPainter* painter) override;
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setLineOpacity(double opacity) override { m_lineOpacity = opacity; }
    void setFillOpacity(double opacity) override { m_fillOpacity = opacity; }
    void render() override;
    void setMode(quint8 mode) override { m_mode = mode; }
    void setUpperMarkDb(double) override {}
    void setLowerMarkDb(double) override {}
    void setColor(const QColor& color) override { m_lineColor = color; }
    void setLineWidth(int width) override { m_lineWidth = width; }
    void setFillColor(const QColor& color) override { m_fillColor = color; }
    void setRangeX(double min, double max) override;
    void setRangeY(double min, double max) override;
    void setFilled(bool filled) override { m_filled = filled; }
    QRegion takeChange(const QRect& everything) override;

    quint8 mode() const { return m_mode; }
    bool isFilled() const { return m_filled; }
    QColor lineColor() const { return m_lineColor; }
    int lineWidth() const { return m_lineWidth; }
    QColor fillColor() const { return m_fillColor; }
    double lineOpacity() const { return m_lineOpacity; }
    double fillOpacity() const { return m_fillOpacity; }
    double minX() const { return m_minX; }
    double maxX() const { return m_maxX; }
    // The cached drawing, brought up to date; null until the first render.
    const QImage& image() const;

private:
    quint8 m_mode = 0;
    bool m_visible = true;
    bool m_filled = false;
    QColor m_lineColor = Qt::black;
    int m_lineWidth = 1;
    QColor m_fillColor = Qt::white;
    double m_minX = 10.0;
    double m_maxX = 20200.0;
    double m_minY = 16.0;
    double m_maxY = 16.0;
    double m_lineOpacity = 1.0;
    double m_fillOpacity = 1.0;

    // What the picture shows: the look and the path's points, in pixels.
    struct Drawing {
        bool hasCurve = false;
        QColor line;
        int lineWidth = 0;
        double lineOpacity = 0.0;
        bool filled = false;
        QColor fill;
        double fillOpacity = 0.0;
        QPolygon points;
        bool looksLike(const Drawing& o) const;
    };
    // What is painted: nothing, or the picture showing a drawing.
    struct Shown {
        bool painted = false;
        Drawing drawing;
    };
    static QRect pictureRect() { return QRect(0, 0, ImageWidth, ImageHeight); }
    // Where the picture of one drawing differs from that of the other.
    static QRegion changeBetween(const Drawing& before, const Drawing& after);
    Drawing capture() const;
    // What the picture shows once brought up to date.
    const Drawing& upcoming() const;
    void draw() const;

    mutable QImage m_image;
    mutable bool m_stale = false;
    mutable std::optional<Drawing> m_next; // taken from the calculator since the last render
    mutable Drawing m_drawn;
    Shown m_reported; // as of the last takeChange
};
