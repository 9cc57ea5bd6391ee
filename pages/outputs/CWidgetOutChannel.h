#pragma once

#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "DraggedValues.h"
#include "ShownView.h"
#include "OutChannelControls.h"
#include "OutChannelTables.h"
#include "RetriedSends.h"
#include "SetEdits.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class IDEVICE;
class SetSwitch;
namespace Ui {
class WidgetOutChannel;
}

// The editor of the current output's high-pass and low-pass filters, its
// parametric and graphic EQ bands, the EQ kind and bypass, and the reset of
// all bands. It keeps no output of its own: it follows the model's current
// channel. Band and filter edits wait for the 50 ms tick, which stores them
// in the model and sends them; each waits for the output it was made on.
class CWidgetOutChannel : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CWidgetOutChannel(QWidget *parent);
    ~CWidgetOutChannel() override;

public slots:
    // Resets the selected band of the current output on the next tick.
    void onSetPEQReset();
    // Selects band row of the current output.
    void onOutEQIndex_changed(int row, int column);

    void onOutHPFFreq_changed(int value);
    void onOutLPFFreq_changed(int value);
    void onOutHPFSlope_changed(int index);
    void onOutLPFSlope_changed(int index);

    void on_radioButton_peq_clicked();
    void on_radioButton_geq_clicked();
    void on_btnBypass_clicked(bool checked);
    void on_btnOutEQReset_clicked();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

protected:
    // A panel out of sight catches up with the model as it comes into view.
    bool event(QEvent *event) override;

private:
    enum class BandEdit { Frequency, GainSlider, GainBox, ZeroDb, Q, Type, Bypass };
    enum class GeqEdit { Slider, ZeroDb };
    // The sends that go out at once, each kept under its own key when refused.
    enum class OneShot { BandType, BandBypass, HighPassSlope, LowPassSlope, EqMode, EqBypass };
    void sendOnce(OneShot kind, int ch, int band, RetriedSends::Send send);
    void holdBand(int ch, int band, int type, bool bypass);
    void sendEqSwitch(int kind, int ch, int on);

    void connectControls();
    void selectBand(int band);

    // Edits from the controls.
    void peqEdited(BandEdit kind, int band, double value);
    // Takes what is typed in the band and filter boxes as edits of output
    // ch, before the panel moves to another output.
    void commitTyped(int ch);
    void geqEdited(GeqEdit kind, int band, int value);
    void filterEdited(bool highPass, int value);
    // A filter slider's step: from a value loaded beyond the range it moves
    // from the range's nearer end.
    void filterStepped(bool highPass, int value);

    // The tick.
    void showState();
    // Before the unit changes sets: what waits for the set still in use.
    void sendEditsOfThisSet();
    void relabel();
    void applyCover(int ch);
    // The edits the tick applies, each kept per output and band.
    struct Tick {
        // The band values first, in the order of the table that stores them.
        enum : int { Frequency, Q, Gain, Geq, BandReset, HighPass, LowPass, Kinds };
    };
    SetEdit *due(int kind, int ch, int band);
    void applyBandReset(int ch, int band);
    // Stores a band value in the model; false while the full queue refuses it.
    bool storeBand(int kind, SetEdit &edit, int ch, int band);
    // A band value that goes out as it is stored.
    void applySent(int kind, int ch, int band);
    void applyGainToModel(int ch, int band);
    void sendGain(int ch, int band);
    void applyGeq(int ch, int band, bool send);
    void applyQ(int ch);
    void applyFilter(int ch, bool highPass);
    void showFilter(int ch, bool highPass, int value);
    void showEqKind(int ch);

    // The refresh.
    bool canBeSeen() const;
    void catchUp();
    void matchFilterCaptions();
    void highlightSelection();
    void setUpChannel(int ch);
    void showBandColumns(int ch);
    void showChannelView(int ch);
    void showFilters(int ch);
    void reloadBands();
    void reloadBand(int ch, int band);
    void reloadDragged(int ch, const DraggedValues &dragged);
    void loadProgramImage();

    // The reset of all bands; false when the panel went away meanwhile.
    bool resetParametric(int ch);
    void resetGraphic(int ch);
    bool confirmReset();

    std::unique_ptr<Ui::WidgetOutChannel> m_ui;
    // The window's: its sing/dance switch sends this panel's edits first.
    std::shared_ptr<SetSwitch> m_setSwitch;
    ShownView m_view{this, [this] { showState(); }};
    std::array<PeqBandControls, 10> m_peq;
    std::array<GeqBandControls, 10> m_geq;

    ShownLanguage m_shownLanguage;
    std::uint8_t shownChannel = 5;
    std::uint8_t shownBand = 9;
    std::uint8_t shownGeqBand = 9;
    std::uint8_t shownEqMode = 0;
    int tickCount = 0;
    int channel = 0;
    // The output a commit of typed boxes is for, while one runs; else -1.
    int m_typedChannel = -1;
    SetEdits m_pending{{SetEdits::Part::Band, SetEdits::Part::Band, SetEdits::Part::Band, SetEdits::Part::Geq,
                        SetEdits::Part::Band, SetEdits::Part::HighPass, SetEdits::Part::LowPass}};
    RetriedSends m_retried;
    bool m_covered = false;
    // What a panel out of sight has left to show: the output's controls and
    // lists (a change of output), and the values.
    bool m_setUpStale = false;
    bool m_viewStale = false;
    // Every control whose signals edit: quiet while the panel fills them.
    std::vector<QObject *> m_editing;
};
