#include "CompressorAxes.h"

#include "CompressorCurveGeometry.h"

#include <QFont>
#include <QLabel>

#include <algorithm>

namespace {
enum class Axis { Input, Output };

struct AxisLabel {
    Axis axis;
    int at; // along the axis on the plot, from its left or top edge
    const char *text;
};

// Levels sit 2.5 pixels per dB from -40 dB; the axes' names between marks.
const AxisLabel labels[] = {
    {Axis::Input, 0, "-40"},   {Axis::Input, 50, "-20"},  {Axis::Input, 75, "入"},
    {Axis::Input, 100, "0"},   {Axis::Input, 150, "+20dBu"},
    {Axis::Output, 0, "+20"},  {Axis::Output, 50, "0"},   {Axis::Output, 75, "出"},
    {Axis::Output, 100, "-20"},
};
constexpr int Gap = 3;
constexpr int PointSize = 9;
} // namespace

void CompressorAxes::label(QWidget &plot)
{
    QWidget *parent = plot.parentWidget();
    if (!parent)
        return;
    const QPoint origin = plot.pos();
    const int size = CompressorCurveGeometry::PlotSize;
    for (const AxisLabel &entry : labels) {
        auto *label = new QLabel(QString::fromUtf8(entry.text), parent);
        label->setObjectName(QStringLiteral("compressor_axis_%1").arg(int(&entry - labels)));
        QFont font = label->font();
        font.setPointSize(PointSize);
        label->setFont(font);
        const QSize hint = label->sizeHint();
        // Levels up the side stay beside the plot: the top one would reach
        // into the group's title.
        const QPoint topLeft = entry.axis == Axis::Input
            ? origin + QPoint(entry.at - hint.width() / 2, size + Gap)
            : origin + QPoint(-Gap - hint.width(), std::clamp(entry.at - hint.height() / 2, 0, size - hint.height()));
        label->setGeometry(QRect(topLeft, hint));
        label->show();
    }
}
