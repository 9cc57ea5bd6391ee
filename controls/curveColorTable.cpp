#include "curveColorTable.h"

// Magenta twice: the seventh curve shares the fifth's colour.
const std::array<QColor, 7> curveColorTable = {
    QColor(Qt::red),  QColor(Qt::green),   QColor(Qt::blue),    QColor(Qt::yellow),
    QColor(Qt::magenta), QColor(Qt::cyan), QColor(Qt::magenta),
};
