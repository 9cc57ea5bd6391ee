#pragma once

#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"
#include "PageRow.h"
#include "ShownView.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class EditedControls;

// A page of gain strips: each strip is a knob and a gain box (0..60) with a
// mute button, and sends its gain and its mute under ids of its own on the
// 50 ms tick. The pages differ only in their forms and in the table of rows
// they hand to setStrips(): two rows a strip, under the strip's index.
class CGainStripPage : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int GainTop = 60;

    // A strip's gain, from the top, shown on a knob (the row's slider) and a box.
    static constexpr PageRow gainRow(int strip, PageRow::Sender sender, int id)
    {
        return PageRow(strip).sends(sender, id).range(GainTop).startsAt(GainTop);
    }
    // A strip's mute: its check button.
    static constexpr PageRow muteRow(int strip, PageRow::Sender sender, int id, FormPart button)
    {
        return PageRow(strip).sends(sender, id).range(1).check(button).text(button, "静音", "Mute");
    }

    ~CGainStripPage() override;

    int stripCount() const { return int(m_strips.size()); }
    int gain(int strip) const;

protected:
    explicit CGainStripPage(QWidget *parent);

    // Called once by the page after its form is built: binds the rows to
    // the form, shows the start values and registers the page with the
    // model. sendOrder lists the ids in the order the tick sends them;
    // knobScales, by strip, the knob's sweep (5 or more keeps a fixed 0..60
    // scale); muteCounts, the edits one click of a mute counts as.
    template <std::size_t N>
    void setStrips(const PageRow (&rows)[N], const void *form, std::vector<int> sendOrder,
                   std::vector<std::uint8_t> knobScales, int muteCounts = 1)
    {
        bindStrips(std::vector<PageRow>(rows, rows + N), form, std::move(sendOrder), std::move(knobScales),
                   muteCounts);
    }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    struct Value {
        PageRow row;
        EditedValue edited;
        EditedControls *controls = nullptr;
    };
    struct StripState {
        Value gain;
        Value mute;
    };

    void bindStrips(std::vector<PageRow> rows, const void *form, std::vector<int> sendOrder,
                    std::vector<std::uint8_t> knobScales, int muteCounts);
    bool isValid(int strip) const { return strip >= 0 && strip < int(m_strips.size()); }
    Value *valueWithId(int id);
    void bind(Value &value);
    void updateTexts();
    // What the page shows of the model: see ShownView.
    void showState();

    // Each strip apart, so that its values keep their place for the controls bound to them.
    std::vector<std::unique_ptr<StripState>> m_strips;
    std::vector<int> m_sendOrder;
    const void *m_form = nullptr;
    ShownLanguage m_shownLanguage;
    ShownView m_view{this, [this] { showState(); }};
};
