#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// Threshold-and-ratio editor of a channel compressor's curve. It sends
// nothing and emits nothing: the page polls and clears the public members
// on its tick and writes them when the model changes.
class CompressorCur : public QWidget
{
    Q_OBJECT
public:
    explicit CompressorCur(QWidget* parent = nullptr);

    std::uint8_t dragHandle = 255;   // 0 threshold, 1 ratio, 255 none
    // Starts at 0 so that a page's first tick takes the threshold once.
    std::int8_t lastMovedHandle = 0;
    int thresholdX = 0;
    int thresholdY = 0;
    int ratioX = 0;
    int ratioY = 0;
    std::uint8_t ratioIndex = 0;          // 2:1 .. 128:1
    std::uint8_t ratioHandleEnabled = 0;  // 0: flat above the threshold
    float upperLimit = 16.0f;
    float lowerLimit = -20.0f;
    float threshold = 10.0f;              // dB

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHandles();

    QImage canvas; // made at the first paint, reused afterwards
};
