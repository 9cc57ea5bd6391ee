/*
 * Finds the controls of the ten PEQ and ten GEQ bands by object name in a form and returns them in
 * arrays indexed from 0. The names are put together at run time, so a widget renamed in the form
 * is noticed only when the lookup runs.
 */
#include "OutChannelControls.h"

#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"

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
    const QString name = QString::fromLatin1(base);
    return band == 0 ? name : name + QLatin1Char('_') + QString::number(band + 1);
}

template <typename T>
T *find(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    // A missing name, or a widget of another type, gives null; only builds that keep Qt's
    // assertions stop here.
    Q_ASSERT_X(w, "output channel form", qPrintable(name));
    return w;
}
}

std::array<PeqBandControls, 10> findPeqBands(QWidget *form)
{
    std::array<PeqBandControls, 10> bands;
    for (int b = 0; b < int(bands.size()); ++b) {
        PeqBandControls &c = bands[b];
        // The first column is outside the naming scheme: widget_2 is band 0, while widgetEQ_2 is
        // band 1.
        c.column = find<QWidget>(form, b == 0 ? QStringLiteral("widget_2") : bandName("widgetEQ", b));
        c.zeroDb = find<QPushButton>(form, bandName("btnset0dB", b));
        c.gainSlider = find<QSlider>(form, bandName("sldrOutEQGain", b));
        c.gainBox = find<QDoubleSpinBox>(form, bandName("spbxOutEQGain", b));
        c.freqBox = find<CFreqSpinBox>(form, bandName("spbxOutEQFreq", b));
        c.typeBox = find<QComboBox>(form, bandName("cbxOutEQType", b));
        c.bypass = find<QPushButton>(form, bandName("btnOutEQBypass", b));
        c.qBox = find<CEQQSpinBox>(form, bandName("spbxOutEQQ", b));
    }
    return bands;
}

std::array<GeqBandControls, 10> findGeqBands(QWidget *form)
{
    std::array<GeqBandControls, 10> bands;
    for (int b = 0; b < int(bands.size()); ++b) {
        // Here the first band is numbered too, without an underscore: band 0 has slider_g1.
        const QString n = QString::number(b + 1);
        GeqBandControls &c = bands[b];
        c.column = find<QWidget>(form, QStringLiteral("widget_geq") + n);
        c.zeroDb = find<QPushButton>(form, QStringLiteral("btnset0dB_g") + n);
        c.caption = find<QLabel>(form, QStringLiteral("str_g") + n);
        c.slider = find<QSlider>(form, QStringLiteral("slider_g") + n);
        c.gainText = find<QLabel>(form, QStringLiteral("label_g") + n);
    }
    return bands;
}
