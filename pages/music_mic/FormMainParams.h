#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"
#include "ShownView.h"

#include <QWidget>

#include <array>
#include <cstdint>

class EditedControls;
class PageRow;
namespace PageEdits {
struct Table;
}
namespace Ui {
class FormMainParams;
}

// The music input's page: pitch shift, noise gate and EQ optimisation go to
// the unit on the 50 ms tick; the compressor, balance and enhancer beside
// them are kept in the page only.
class FormMainParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormMainParams(QWidget *parent);
    ~FormMainParams() override;

    std::uint8_t pitchStep() const { return at(Pitch); }
    std::uint8_t noiseGateIndex() const { return at(NoiseGate); }
    std::uint8_t optimiseIndex() const { return at(Optimise); }
    std::uint8_t compressorThreshold() const { return at(CompThreshold); }
    std::uint8_t compressorRatio() const { return at(CompRatio); }
    std::uint8_t balanceIndex() const { return at(Balance); }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // The sent values first, in the order the tick sends them.
    enum Value { NoiseGate, Pitch, Optimise, CompOn, CompThreshold, CompRatio, Balance, Enhance, ValueCount };
    static const std::array<PageRow, ValueCount> &rows();
    PageEdits::Table valueTable();

    std::uint8_t at(Value v) const { return std::uint8_t(m_values[v].value()); }
    // What the page shows of the model: see ShownView.
    void showState();
    // What else follows the user's edit of a value.
    void followEdit(Value v);
    void setCurveThreshold();
    void setCurveRatio();
    void updateTexts();
    void applyLocks();

    std::unique_ptr<Ui::FormMainParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    std::array<EditedValue, ValueCount> m_values{};
    std::array<EditedControls *, ValueCount> m_controls{};
    ShownLanguage m_shownLanguage;
};
