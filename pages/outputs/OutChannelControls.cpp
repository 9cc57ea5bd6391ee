/*
 * Collects the widgets of the ten parametric and ten graphic EQ columns from a built form into
 * arrays indexed by band. Each finder makes one NamedChildren for the form and derives the object
 * names from the band index. The structs hold plain pointers, which stay usable just as long as
 * the form's widgets live.
 */
#include "OutChannelControls.h"

#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "NamedChildren.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace {
// Band 1 carries the bare name, band n the suffix "_n".
QString bandName(const char *base, int band)
{
    // Index 0 of "btnset0dB" stays "btnset0dB", while index 2 becomes "btnset0dB_3".
    const QString name = QString::fromLatin1(base);
    return band == 0 ? name : name + QLatin1Char('_') + QString::number(band + 1);
}

template <typename T>
T *find(const NamedChildren &named, const QString &name)
{
    T *w = named.find<T>(name);
    // A missing or renamed widget stops a debug build here with its name; where asserts are
    // disabled, the null pointer goes on to the caller.
    Q_ASSERT_X(w, "output channel form", qPrintable(name));
    return w;
}
}

std::array<PeqBandControls, 10> findPeqBands(QWidget *form)
{
    const NamedChildren named(form);
    std::array<PeqBandControls, 10> bands;
    for (int b = 0; b < int(bands.size()); ++b) {
        PeqBandControls &c = bands[b];
        // The first column breaks the naming pattern and is called "widget_2"; the second is
        // "widgetEQ_2".
        c.column = find<QWidget>(named, b == 0 ? QStringLiteral("widget_2") : bandName("widgetEQ", b));
        c.zeroDb = find<QPushButton>(named, bandName("btnset0dB", b));
        c.gainSlider = find<QSlider>(named, bandName("sldrOutEQGain", b));
        c.gainBox = find<QDoubleSpinBox>(named, bandName("spbxOutEQGain", b));
        c.freqBox = find<CFreqSpinBox>(named, bandName("spbxOutEQFreq", b));
        c.typeBox = find<QComboBox>(named, bandName("cbxOutEQType", b));
        c.bypass = find<QPushButton>(named, bandName("btnOutEQBypass", b));
        c.qBox = find<CEQQSpinBox>(named, bandName("spbxOutEQQ", b));
    }
    return bands;
}

std::array<GeqBandControls, 10> findGeqBands(QWidget *form)
{
    const NamedChildren named(form);
    std::array<GeqBandControls, 10> bands;
    for (int b = 0; b < int(bands.size()); ++b) {
        // These names put a number on the first band too and use no underscore before it:
        // slider_g1 to slider_g10.
        const QString n = QString::number(b + 1);
        GeqBandControls &c = bands[b];
        c.column = find<QWidget>(named, QStringLiteral("widget_geq") + n);
        c.zeroDb = find<QPushButton>(named, QStringLiteral("btnset0dB_g") + n);
        c.caption = find<QLabel>(named, QStringLiteral("str_g") + n);
        c.slider = find<QSlider>(named, QStringLiteral("slider_g") + n);
        c.gainText = find<QLabel>(named, QStringLiteral("label_g") + n);
    }
    return bands;
}
