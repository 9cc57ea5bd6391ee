#pragma once

#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"
#include "ShownView.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class EditedControls;
class IDEVICE;
class QLabel;
class QPushButton;
class QRotarySlider;
class QSpinBox;

// A page of gain strips: each strip is a knob and a gain box (0..60) with a
// mute button, and sends its gain and its mute under ids of its own through
// the page's sender on the 50 ms tick. The pages differ only in their forms
// and in the table of strips they hand to setStrips().
class CGainStripPage : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    using Sender = int (IDEVICE::*)(int id, int value);

    // What a page tells about one strip.
    struct Strip {
        QLabel *title;
        const char *chineseTitle; // UTF-8
        const char *englishTitle;
        QRotarySlider *knob;
        QSpinBox *spinBox;
        QPushButton *mute;
        int gainId;
        int muteId;
        int maximumWhich;         // the setup limit that bounds it (refresh 226), or NoMaximum
        std::uint8_t knobScale;   // 5 or more: the knob keeps a fixed 0..60 scale
        std::uint8_t muteCounts = 1; // edits one click of the mute counts as
    };
    static constexpr int NoMaximum = -1;

    ~CGainStripPage() override;

    int stripCount() const { return int(m_strips.size()); }
    int gain(int strip) const;
    int muted(int strip) const;

protected:
    explicit CGainStripPage(QWidget *parent);

    // Called once by the page after its form is built: shows the start
    // values and registers the page with the model. sendOrder lists the ids
    // in the order the tick sends them.
    void setStrips(std::vector<Strip> strips, Sender sender, std::vector<int> sendOrder);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    struct Value {
        int id;
        EditedValue edited;
        EditedControls *controls = nullptr;
    };
    struct StripState {
        Strip strip;
        Value gain;
        Value mute;
    };

    bool isValid(int strip) const { return strip >= 0 && strip < int(m_strips.size()); }
    Value *valueWithId(int id);
    void bind(StripState &s);
    void updateTexts();
    // What the page shows of the model: see ShownView.
    void showState();

    // Each strip apart, so that its values keep their place for the controls bound to them.
    std::vector<std::unique_ptr<StripState>> m_strips;
    std::vector<int> m_sendOrder;
    Sender m_sender = nullptr;
    ShownLanguage m_shownLanguage;
    ShownView m_view{this, [this] { showState(); }};
};
