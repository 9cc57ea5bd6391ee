#pragma once

#include "CDisplayListener.h"
#include "ShownView.h"

#include <QWidget>

#include <cstdint>
#include <vector>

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
    void setStrips(std::vector<Strip> strips, Sender sender, std::vector<int> sendOrder,
                   std::uint8_t languageMark);

    // The control slots of the pages forward here.
    void knobMoved(int strip, int value);
    void spinBoxChanged(int strip, int value);
    void muteClicked(int strip);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    struct Value {
        int id;
        std::uint8_t value;
        std::uint8_t count;
    };
    struct StripState {
        Strip strip;
        Value gain;
        Value mute;
    };

    bool isValid(int strip) const { return strip >= 0 && strip < int(m_strips.size()); }
    void raise(Value &v);
    Value *valueWithId(int id);
    void showValues();
    void updateTexts();
    // What the page shows of the model: see ShownView.
    void showState();

    std::vector<StripState> m_strips;
    std::vector<int> m_sendOrder;
    Sender m_sender = nullptr;
    std::uint8_t m_languageMark = 0;
    // Set while the page itself puts values into its controls, so that a
    // focused control does not take them for the user's edit.
    bool m_settingControls = false;
    ShownView m_view{this, [this] { showState(); }};
};
