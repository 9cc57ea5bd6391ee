#pragma once

#include <QColor>
#include <array>

// Curve colours of the response graph, entry i for channel i.
extern const std::array<QColor, 7> curveColorTable;
