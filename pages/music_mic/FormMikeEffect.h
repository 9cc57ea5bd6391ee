#pragma once

#include <memory>
#include "CDisplayListener.h"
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
class QTreeWidgetItem;
namespace Ui {
class FormMikeEffect;
}

// The microphone effect page: direct sound, echo with one or two taps and
// reverb. Sixteen parameters go to the unit on the 50 ms tick; the panels
// beside them (effect ratio, feedback, link mode and the parametric editor
// with its reverb presets) keep their values in the page.
class FormMikeEffect : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int ParamCount = 16;
    static constexpr int TreeBlocks = 3;     // direct, echo, reverb
    static constexpr int TreeBlockIds = 40;  // id of block b's top item is 40 b
    static constexpr int TreeBlockSize = 30; // entries kept per block
    static constexpr int ReverbTypes = 18;

    explicit FormMikeEffect(QWidget *parent);
    ~FormMikeEffect() override;

    // The sent parameter with this effect id; -1 for an id the page does not send.
    int parameter(int id) const;
    // The parametric editor's stored value of an item id; -1 outside its blocks.
    int treeParameter(int id) const;
    std::uint8_t effectRatioIndex() const { return std::uint8_t(m_values[EffectRatio].value()); }

public slots:
    // Loads the preset of a reverb type into the parametric editor.
    void REVERB_PRESET(unsigned char type);

    void on_treeWidget_itemSelectionChanged();

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    // The sixteen sent parameters in the order the tick sends them, then the
    // values the page keeps.
    enum Param {
        DirectGain, DirectPhase, DirectMicroDelay, EchoVol, EchoPhase, EchoDelay, EchoDepth, Echo2Delay,
        Echo2Depth, EchoToReverb, EchoType, ReverbVol, ReverbPhase, ReverbPreDelay, ReverbTime, ReverbType,
        EffectRatio, EchoReverbDepth, FbcOn, FbcLevel, FbcMode, ValueCount
    };
    static const std::array<PageRow, ValueCount> &rows();
    PageEdits::Table valueTable();

    // What else follows the user's edit of a value.
    void followEdit(Param p, int value);
    void deriveSecondTap(int echoType);
    void resetReverbTimes(int reverbType);
    void showParam(Param p);
    void updateEchoLabels();
    void applyLocks();

    // Which of the editor's controls an edit came from.
    enum class EditorControl { ValueBox, Slider, Chooser };
    int selectedParamId() const;
    QTreeWidgetItem *paramItem(int id) const;
    int paramValue(int id) const;
    void rebuildChooser(int id);
    void setParamItemText(int id, int value, const QString &text);
    void editTreeItem(EditorControl source);
    std::uint8_t *treeEntry(int id);
    std::uint8_t *treeCounter(int id);

    std::uint8_t treeLanguage = 39;
    std::uint8_t treeValue[TreeBlocks][TreeBlockSize] = {};
    std::uint8_t treeCount[TreeBlocks][TreeBlockSize] = {};
    std::unique_ptr<Ui::FormMikeEffect> m_ui;
    ShownView m_view{this, [this] { showState(); }};

    std::array<EditedValue, ValueCount> m_values{};
    std::array<EditedControls *, ValueCount> m_controls{};
};
