#pragma once

#include <QImage>
#include <QRegion>

class QPainter;

// Copies a picture taken of a whole widget onto the parts of it being
// repainted. Rectangle by rectangle: Qt copies a picture clipped to one
// rectangle row by row at once, where a region clip has it filled span by
// span, split over its helper threads when tall.
namespace PictureCopy {
void onto(QPainter& painter, const QRegion& area, const QImage& picture);
}
