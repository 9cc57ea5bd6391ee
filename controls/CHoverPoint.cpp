#include "CHoverPoint.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

QImage CHoverPoint::picture(const QString& path)
{
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(path);
    if (it == decoded.constEnd())
        it = decoded.insert(path, QImage(path));
    return *it;
}

bool CHoverPoint::contains(int px, int py) const
{
    const int left = x - height / 2;
    const int top = y - height / 2;
    return px >= left && px <= left + width && py >= top && py <= top + height;
}

QRect CHoverPoint::labelBox() const
{
    return QRect(x - 10, y - 10, 20, 20);
}

QRect CHoverPoint::infoBox() const
{
    int left = x;
    int top = y + 5;
    const int right = x + 79;
    const int bottom = y + 84;
    if (y >= 100)
        top = y - 150;
    if (x >= 460)
        left = x - 150;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where paint puts the marker's picture.
QRect CHoverPoint::imageRect() const
{
    if (active)
        return m_activeImage.isNull() ? QRect() : QRect(QPoint(x - 10, y - 10), m_activeImage.size());
    return m_inactiveImage.isNull() ? QRect() : QRect(QPoint(x - 13, y - 12), m_inactiveImage.size());
}

void CHoverPoint::paint(QPainter* painter) const
{
    if (hidden || !visible)
        return;
    if (active) {
        if (!m_activeImage.isNull())
            painter->drawImage(x - 10, y - 10, m_activeImage);
        painter->setPen(QColor(15, 143, 235));
        painter->drawText(infoBox(), Qt::AlignCenter, infoText);
    } else if (!m_inactiveImage.isNull()) {
        painter->drawImage(x - 13, y - 12, m_inactiveImage);
    }
    painter->setPen(labelColor);
    painter->drawText(labelBox(), Qt::AlignCenter, label);
}

QRect CHoverPoint::paintedArea(const QFontMetrics& font) const
{
    if (hidden || !visible)
        return {};
    // Glyphs may reach a little past the boxes the text is laid out in.
    constexpr int InkMargin = 2;
    auto text = [&](const QRect& box, const QString& s) {
        return (box | font.boundingRect(box, Qt::AlignCenter, s)).adjusted(-InkMargin, -InkMargin, InkMargin, InkMargin);
    };
    QRect area = imageRect() | text(labelBox(), label);
    if (active)
        area |= text(infoBox(), infoText);
    return area;
}

bool CHoverPoint::paintsLike(const CHoverPoint& o) const
{
    const bool shown = !hidden && visible;
    if (shown != (!o.hidden && o.visible))
        return false;
    if (!shown)
        return true;
    return x == o.x && y == o.y && active == o.active && label == o.label && labelColor == o.labelColor
        && (!active || infoText == o.infoText)
        && (active ? m_activeImage.cacheKey() == o.m_activeImage.cacheKey()
                   : m_inactiveImage.cacheKey() == o.m_inactiveImage.cacheKey());
}
