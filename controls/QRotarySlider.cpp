#include "QRotarySlider.h"

#include "RotaryKnobGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

struct KnobSkin
{
    const char* dial;
    const char* pointer;
};

// Every skin uses the same two pictures for now; the index is kept so that
// pages choosing a skin need no change when the pictures differ.
constexpr std::array<KnobSkin, 5> knobSkins{{
    {":/buttons/images/but/rot_backup.png", ":/buttons/images/but/rot_slider.png"},
    {":/buttons/images/but/rot_backup.png", ":/buttons/images/but/rot_slider.png"},
    {":/buttons/images/but/rot_backup.png", ":/buttons/images/but/rot_slider.png"},
    {":/buttons/images/but/rot_backup.png", ":/buttons/images/but/rot_slider.png"},
    {":/buttons/images/but/rot_backup.png", ":/buttons/images/but/rot_slider.png"},
}};

const KnobSkin& skinFor(int index)
{
    return knobSkins[index >= 0 && index < int(knobSkins.size()) ? index : 0];
}

// Drawn centred on the painter's origin; plain shapes stand in for a
// missing picture. Full size whatever the widget's size.
void drawDial(QPainter& painter, const char* path)
{
    const QPixmap dial(QString::fromLatin1(path));
    if (!dial.isNull()) {
        painter.drawPixmap(-(dial.width() / 2), -(dial.height() / 2), dial);
        return;
    }
    painter.save();
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawEllipse(QPoint(0, 0), 36, 36);
    painter.restore();
}

void drawPointer(QPainter& painter, const char* path)
{
    const QPixmap pointer(QString::fromLatin1(path));
    if (!pointer.isNull()) {
        painter.drawPixmap(-(pointer.width() / 2), -(pointer.height() / 2), pointer);
        return;
    }
    // Unturned, the pointer aims at the start of the sweep, the lower left.
    painter.save();
    painter.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-8.5, 8.5), QPointF(-17.0, 17.0));
    painter.restore();
}

} // namespace

QRotarySlider::QRotarySlider(QWidget* parent)
    : QAbstractSlider(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

QRotarySlider::~QRotarySlider() = default;

int QRotarySlider::stepValue(QPoint pos)
{
    // Measured from the slider position, which is the value while tracking
    // is on and the dragged position while it is off.
    const RotaryKnobGeometry::Step step =
        RotaryKnobGeometry::dragStep(sliderPosition(), maximum(), lastPointerPos, pos);
    lastPointerPos = step.lastPointer;
    return step.value;
}

void QRotarySlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setSliderDown(true);
    lastPointerPos = event->position().toPoint();
}

void QRotarySlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    setSliderPosition(stepValue(event->position().toPoint()));
}

void QRotarySlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // As a move: the release's value is the user's action, not a value set.
    setSliderPosition(stepValue(event->position().toPoint()));
    setSliderDown(false);
}

void QRotarySlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPen pen(QColor(0, 0, 0, 255), RotaryKnobGeometry::PenWidth, Qt::SolidLine, Qt::RoundCap,
        Qt::RoundJoin);
    painter.setPen(pen);
    const QRect arc = RotaryKnobGeometry::arcRect(size());
    painter.drawArc(arc, RotaryKnobGeometry::TrackStart16, RotaryKnobGeometry::TrackSpan16);
    painter.drawText(RotaryKnobGeometry::SmallTextPos, tr("小"));
    painter.drawText(RotaryKnobGeometry::LargeTextPos, tr("大"));

    const double angle = RotaryKnobGeometry::sweepAngle(value(), minimum(), maximum(), sweepKind);
    painter.setRenderHint(QPainter::Antialiasing);
    pen.setColor(RotaryKnobGeometry::valueArcColour(isEnabled()));
    painter.setPen(pen);
    painter.drawArc(arc, RotaryKnobGeometry::valueArcStart16(angle),
        RotaryKnobGeometry::valueArcSpan16(angle));

    const KnobSkin& skin = skinFor(skinIndex);
    const QPoint centre(width() / 2, height() / 2);
    painter.translate(centre);
    drawDial(painter, skin.dial);
    painter.resetTransform();
    painter.translate(centre);
    painter.rotate(angle);
    drawPointer(painter, skin.pointer);
}
