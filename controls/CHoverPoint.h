#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVector>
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

    // Square of side height centred where the marker is drawn inside
    // `plot` (none: where it is); its edges count as inside.
    bool contains(int px, int py, const QRect& plot = QRect()) const;

    // The marker is drawn whole inside `plot` (none: where it is), moved in
    // from an edge it stands on.
    void paint(QPainter* painter, const QRect& plot = QRect()) const;
    // Every pixel paint can touch, its text set in the given font; empty
    // when it paints nothing.
    QRect paintedArea(const QFontMetrics& font, const QRect& plot = QRect()) const;
    // Whether paint would give the same pixels as the other's.
    bool paintsLike(const CHoverPoint& other) const;

    // Whether the readout of the marker's values shows: an active, shown
    // marker with something to read.
    bool showsReadout() const;
    // Where the readout goes: on its own ground next to the marker, inside
    // `plot`, clear of the `blocked` rectangles (the markers, whatever covers
    // the plot) where it can be, else where it covers the least of them.
    QRect readoutBox(const QFontMetrics& font, const QRect& plot, const QVector<QRect>& blocked) const;
    // The readout on its dark ground, filling the box.
    void paintReadout(QPainter* painter, const QRect& box) const;

private:
    QPoint drawnCentre(const QRect& plot) const;
    QRect imageRect(QPoint centre) const;
    QRect labelBox(QPoint centre) const;
    QString readoutText() const;

    // Every marker shows the same few pictures: each file is decoded once.
    static QImage picture(const QString& path);

    QImage m_activeImage;
    QImage m_inactiveImage;
};
