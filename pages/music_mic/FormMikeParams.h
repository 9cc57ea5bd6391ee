#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "EditedValue.h"

#include <QWidget>

#include <array>
#include <cstdint>

class EditedControls;
class MikeMultComp;
class PageRow;
namespace PageEdits {
struct Table;
}
namespace Ui {
class FormMikeParams;
}

// The microphone input's page: noise gate, optimisation mode, enhancer and
// EQ optimisation go to the unit as single effect parameters on the 50 ms
// tick, the six-point compressor curve as one raw block.
class FormMikeParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int CurveBlockLong = 15;  // with the editor's spare byte
    static constexpr int CurveBlockShort = 14;

    explicit FormMikeParams(QWidget *parent);
    ~FormMikeParams() override;

    MikeMultComp *curveEditor() const;
    std::uint8_t noiseGateIndex() const { return at(NoiseGate); }
    std::uint8_t enhanceIndex() const { return at(Enhance); }
    std::uint8_t optionIndex() const { return at(Option); }
    std::uint8_t optimiseIndex() const { return at(Optimise); }

public slots:
    void on_btn_reset_clicked();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // In the order the tick sends them.
    enum Param { NoiseGate, Option, Enhance, Optimise, ParamCount };
    static const std::array<PageRow, ParamCount> &rows();
    PageEdits::Table valueTable();

    std::uint8_t at(Param p) const { return std::uint8_t(m_values[p].value()); }
    void showPoints();
    void buildCurveBlock();
    bool sendCurve(int length);
    void applyLocks();

    std::unique_ptr<Ui::FormMikeParams> m_ui;

    // The curve on (1) or off; every click of its buttons sends the short block.
    EditedValue m_curveOn;
    std::array<EditedValue, ParamCount> m_values{};
    std::array<EditedControls *, ParamCount> m_controls{};
    std::uint8_t curveBlock[20] = {};
};
