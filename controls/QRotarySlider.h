#pragma once

#include <QAbstractSlider>
#include <QPoint>

#include <cstdint>

// The rotary knob: a slider painted as a dial with a turning pointer and two
// arcs, turned by dragging up/right (raise) or down/left (lower). Range,
// keys, wheel and signals are the base slider's.
class QRotarySlider : public QAbstractSlider
{
    Q_OBJECT

public:
    explicit QRotarySlider(QWidget* parent = nullptr);
    ~QRotarySlider() override;

    // Pointer skin 0..4 (any other value draws skin 0). Writers repaint.
    int skinIndex = 0;
    // Below 5 the range spans 270 degrees; otherwise 4.5 degrees per unit
    // of the maximum. Writers repaint.
    std::uint8_t sweepKind = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int stepValue(QPoint pos);

    QPoint lastPointerPos{0, 0};
};
