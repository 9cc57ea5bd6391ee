#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "EditedValue.h"
#include "PageRow.h"
#include "ProgramImageLayout.h"
#include "ShownView.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace Ui {
class FormCinemaVol;
}
class EditedControls;

// The cinema (main output) page: output, direct sound, effect and music
// volumes, left and right delays, music balance and the compressor. The
// volumes and the balance exist once per sing/dance set; the page works on
// the set in force and mirrors what it sends into the live program image.
class FormCinemaVol : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // The page's values, in the order the tick sends them.
    enum Param {
        MusicVolume,
        DirectVolume,
        EffectVolume,
        OutputVolume,
        LeftDelay,
        RightDelay,
        Balance,
        CompressorOn,
        CompressorThreshold,
        CompressorRatio,
        ParamCount
    };

    explicit FormCinemaVol(QWidget *parent);
    ~FormCinemaVol() override;

public slots:
    // Reloads the volumes and the balance from the set now in force.
    void changedance();

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    using ProgramSet = ProgramImageLayout::ProgramSet;

    void bind();
    bool send(const PageRow &row, int value); // false: the full queue refused it
    void showCurve();
    void showValues();
    void showSetValues();
    void loadSet(ProgramSet set);
    void settlePendingSetValues();
    void applyCovers(bool both);
    ProgramSet setInForce() const;

    void pollCompressorDrag();

    std::array<EditedValue, ParamCount> m_value{};
    std::array<EditedControls *, ParamCount> m_controls{};
    // The setup record as of the last load; its dance flag picks the image set.
    std::array<std::uint8_t, 30> m_setup{};
    std::unique_ptr<Ui::FormCinemaVol> m_ui;
    ShownView m_view{this, [this] { showState(); }};
};
