#pragma once

#include <QColor>
#include <QRect>
#include <QRegion>

class QPainter;

// A drawable curve of the response graph.
class IAUDIOCURVE
{
public:
    virtual void paint(QPainter* painter) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setLineOpacity(double opacity) = 0;
    virtual void setFillOpacity(double opacity) = 0;
    // Redraws the cached picture from the curve's source.
    virtual void render() = 0;
    virtual void setMode(quint8 mode) = 0;
    virtual void setUpperMarkDb(double db) = 0;
    virtual void setLowerMarkDb(double db) = 0;
    virtual ~IAUDIOCURVE() = default;
    virtual void setColor(const QColor& color) = 0;
    virtual void setLineWidth(int width) = 0;
    virtual void setFillColor(const QColor& color) = 0;
    virtual void setRangeX(double min, double max) = 0;
    virtual void setRangeY(double min, double max) = 0;
    virtual void setFilled(bool filled) = 0;
    // The part of what it paints that has changed since the last call, in
    // the coordinates it paints in; all of `everything` where it cannot tell.
    virtual QRegion takeChange(const QRect& everything) { return everything; }
};
