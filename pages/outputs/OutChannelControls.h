#pragma once

#include <array>

class CEQQSpinBox;
class CFreqSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

// The controls of one parametric EQ band column.
struct PeqBandControls
{
    QWidget *column = nullptr;
    QPushButton *zeroDb = nullptr;
    QSlider *gainSlider = nullptr;
    QDoubleSpinBox *gainBox = nullptr;
    CFreqSpinBox *freqBox = nullptr;
    QComboBox *typeBox = nullptr;
    QPushButton *bypass = nullptr;
    CEQQSpinBox *qBox = nullptr;
};

// The controls of one graphic EQ band column.
struct GeqBandControls
{
    QWidget *column = nullptr;
    QPushButton *zeroDb = nullptr;
    QLabel *caption = nullptr;
    QSlider *slider = nullptr;
    QLabel *gainText = nullptr;
};

// The ten columns of each kind, by band index 0 to 9, found by their object
// names under form.
std::array<PeqBandControls, 10> findPeqBands(QWidget *form);
std::array<GeqBandControls, 10> findGeqBands(QWidget *form);
