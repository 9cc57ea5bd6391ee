#include "StartScreen.h"

#include "StartWindow.h"

#include "CCurveWidget.h"

#include <QPushButton>
#include <QSlider>

namespace {
// The microphone's filters after a reset, as the plot's curve maths takes
// them: the high-pass at 195 Hz, the low-pass at 20 kHz.
constexpr AnchorPlot::Filter StartHighPass{195.0, 3};
constexpr AnchorPlot::Filter StartLowPass{20000.0, 2};
const char *const plotPath = "widget_curve/widgetCurve";

// The sheets the editor gives its widgets in code, not in the style sheet
// file: the status panel's offline picture and lamp, and the connect
// button's face while offline (a click connects: the "online" pictures).
struct Sheet {
    const char *path;
    const char *sheet;
};
const Sheet codeSheets[] = {
    {"widget_online", "background:url(:/vexa/VEXA/yonline1.png);"},
    {"widget_online_2", "background:url(:/vexa/VEXA/led01.png);"},
    {"formtoolbutton/btnConnect",
     "QPushButton#btnConnect{border:none;color:black;background-image:url(:/vexa/VEXA/btn_online_1.png);}\n"
     "QPushButton#btnConnect:hover{border:none;color:black;background-image:url(:/vexa/VEXA/btn_online_2.png);}\n"
     "QPushButton#btnConnect:pressed{border:none;color:black;background-image:url(:/vexa/VEXA/btn_online_3.png);}"},
};

// Buttons whose pictures carry their captions: the form's texts are for the
// designer only.
const char *const pictureButtons[] = {
    "formtoolbutton/btnFile", "formtoolbutton/btnabout", "formtoolbutton/btnConnect",
    "formtoolbutton/btnDevice", "formtoolbutton/btnsystemsetup", "formtoolbutton/btnlanguage",
    "formchtool/widget/btncenter", "formchtool/widget/btnmike", "formchtool/widget/btnmusic",
    "formchtool/widget/btnsub", "formchtool/widget/btnsurround", "formchtool/btndvd",
};
const char *const checkedButton = "formchtool/widget/btnmike";

// The sliders' start positions, in the steps the editor gives them, by panel
// and name within it: the quick volumes at -20 dB (the microphone's -15 dB),
// the microphone's filters by position in their lists.
const char *const volumeStrip = "widget_2";
const char *const outputPanel = "widget_3";
struct Slider {
    const char *panel;
    const char *name;
    int minimum;
    int maximum;
    int value;
};
const Slider sliders[] = {
    {volumeStrip, "sldrmusicvol", 0, 61, 21},
    {volumeStrip, "sldrmikevol", 0, 63, 21},
    {volumeStrip, "sldreffectvol", 0, 61, 21},
    {outputPanel, "sldrOutHPFFreq", 0, 36, 35},
    {outputPanel, "sldrOutLPFFreq", 0, 16, 16},
};
// The output panel's band sliders at 0 dB, each with a handle of its own,
// the selected (first) band's marked.
const char *const bandSliders[] = {
    "sldrOutEQGain",   "sldrOutEQGain_2", "sldrOutEQGain_3", "sldrOutEQGain_4", "sldrOutEQGain_5",
    "sldrOutEQGain_6", "sldrOutEQGain_7", "sldrOutEQGain_8", "sldrOutEQGain_9", "sldrOutEQGain_10",
};
constexpr int BandZeroStep = 150;
const char *const selectedHandle = "::handle:vertical{background-image:url(:/vexa/VEXA/gain_handle03.png);}";
const char *const plainHandle = "::handle:vertical{background-image:url(:/vexa/VEXA/gain_handle.png);}";

QSlider *sliderIn(const StartWindow &window, const char *panel, const char *name)
{
    QWidget *p = window.byPath(QLatin1String(panel));
    return p ? p->findChild<QSlider *>(QLatin1String(name)) : nullptr;
}
}

StartScreen::StartScreen(StartWindow &window)
{
    for (const Sheet &s : codeSheets)
        if (QWidget *w = window.byPath(QLatin1String(s.path)))
            w->setStyleSheet(QLatin1String(s.sheet));
    for (const char *path : pictureButtons)
        if (auto *b = qobject_cast<QPushButton *>(window.byPath(QLatin1String(path))))
            b->setText(QString());
    if (auto *b = qobject_cast<QPushButton *>(window.byPath(QLatin1String(checkedButton))))
        b->setChecked(true);
    for (const Slider &s : sliders) {
        if (QSlider *slider = sliderIn(window, s.panel, s.name)) {
            slider->setRange(s.minimum, s.maximum);
            slider->setValue(s.value);
        }
    }
    for (const char *name : bandSliders) {
        if (QSlider *slider = sliderIn(window, outputPanel, name)) {
            slider->setValue(BandZeroStep);
            slider->setStyleSheet(QLatin1String(name == bandSliders[0] ? selectedHandle : plainHandle));
        }
    }
    if (auto *plot = qobject_cast<CCurveWidget *>(window.byPath(QLatin1String(plotPath)))) {
        m_plot.emplace(plot, ChannelIndex::Microphone);
        m_plot->setFilters(StartHighPass, StartLowPass);
        m_plot->fitToPlot();
        m_plot->draw();
    }
}
