/*
 * Draws one picture through a series of clips.
 */
#include "PictureCopy.h"

#include <QPainter>

namespace PictureCopy {
void onto(QPainter& painter, const QRegion& area, const QImage& picture)
{
    painter.save();
    for (const QRect& part : area) {
        // Replaces the previous clip; restore() brings back the caller's.
        painter.setClipRect(part);
        painter.drawImage(QPoint(), picture);
    }
    painter.restore();
}
}
