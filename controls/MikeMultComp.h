#pragma once

#include "MikeCurveRules.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

// Six-point editor of the microphone compressor curve. It sends nothing and
// emits nothing: the page polls and clears the public members on its tick.
class MikeMultComp : public QWidget
{
    Q_OBJECT
public:
    explicit MikeMultComp(QWidget* parent = nullptr);

    // Puts the points back on the initial curve and repaints; the page sets
    // changedCountdown itself.
    void resetPoints();

    MikeCurveRules::Points points = MikeCurveRules::initialPoints();
    std::uint8_t selectedPoint = 255;  // taken by the last press, 255 none
    std::int8_t lastMovedPoint = -1;   // the page clears it after showing the points
    std::uint8_t changedCountdown = 0; // set by each drag step; the page sends once and clears
    std::uint8_t spareByte = 0;        // sent as the last byte of the long block

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas; // made at the first paint, reused afterwards
};
