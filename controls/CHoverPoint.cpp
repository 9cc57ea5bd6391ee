#include "CHoverPoint.h"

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
