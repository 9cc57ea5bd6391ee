#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

// A draggable marker of the curve widget.
class CHoverPoint
{
public:
    bool hidden = false;
    int x = 0;
    int y = 0;
    int width = 20;
    int height = 20;
    bool visible = true;
    bool active = false;
    QString label;
    QString infoText;
    QColor labelColor = Qt::black;

    // Each replaces the previous picture; a path that does not load clears it.
    void setActiveImage(const QString& path) { m_activeImage = picture(path); }
    void setInactiveImage(const QString& path) { m_inactiveImage = picture(path); }

    // Square of side height centred on the marker; its edges count as inside.
    bool contains(int px, int py) const;
    QRect labelBox() const;
    // Kept inside the plot: flips above the marker low down, left near the right edge.
    QRect infoBox() const;
    void paint(QPainter* painter) const;
    // Every pixel paint can touch, its text set in the given font; empty
    // when it paints nothing.
    QRect paintedArea(const QFontMetrics& font) const;
    // Whether paint would give the same pixels as the other's.
    bool paintsLike(const CHoverPoint& other) const;

private:
    QRect imageRect() const;

    // Every marker shows the same few pictures: each file is decoded once.
    static QImage picture(const QString& path);

    QImage m_activeImage;
    QImage m_inactiveImage;
};
