/*
 * Builds the microphone effect page around two separate stores. The page values are described by
 * the table from rows() and reach the controls and the device through PageEdits; the parametric
 * editor's values lie in treeValue, addressed by item id. The constructor fills the editor's store
 * before it selects a tree item, because the selection shows stored values, and connects the
 * editor's controls last. The two lookups at the end read one store each, and their ids are
 * unrelated: 34 is the echo time for parameter() but lies outside the blocks for treeParameter().
 */
#include "FormMikeEffect.h"

#include "UserEdit.h"
#include "FormMikeEffect_p.h"

#include "CMultSpinBox.h"
#include "IDEVICE.h"
#include "PageEdits.h"
#include "WindowContext.h"

#include "ui_FormMikeEffect.h"

#include <QEvent>

#include <algorithm>
#include <iterator>

namespace {
using ProgramImageLayout::Field;

// The first number multiplies the stored step and the second is then subtracted. With the start
// values below, volume 41 shows 41 * 0.5 - 30.5 = -10 dB, echo time 20 shows 20 * 5 + 100 = 200 ms
// and reverb time 32 shows 3.7 s.
constexpr EditScale kPercent{1.0, 0.0, false};
constexpr EditScale kVolume{0.5, 30.5, false};     // v * 0.5 - 30.5 dB
constexpr EditScale kEchoTime{5.0, -100.0, false}; // v * 5 + 100 ms
constexpr EditScale kPreDelay{10.0, 0.0, false};   // v * 10 ms
constexpr EditScale kReverbTime{0.1, -0.5, false}; // (v + 5) / 10 s

// True when exactly the first sent rows have a sender. A row fails when having a sender differs
// from lying below the limit, so both a gap among the sent values and a sender among the page's
// own are caught at compile time.
template <std::size_t N>
constexpr bool sentFirst(const std::array<PageRow, N> &rows, int sent)
{
    for (int i = 0; i < int(N); ++i)
        if ((rows[i].sender() != nullptr) != (i < sent))
            return false;
    return true;
}

// One start value of the parametric editor, addressed by item id: block * 40 + entry, so id 54 is
// entry 14 of the echo block.
struct TreeDefault {
    int id;
    std::uint8_t value;
};
// The constructor writes through treeEntry() without a null check, so each id here must lie within
// a block. The 0 for id 0 means on, because the direct switch is stored inverted.
const TreeDefault TreeDefaults[] = {
    {0, 0}, {1, 60}, {2, 0},
    {40, 1}, {41, 0}, {42, 1}, {43, 1}, {44, 0}, {45, 30}, {46, 30}, {47, 30},
    {48, 90}, {49, 80}, {50, 70}, {51, 60}, {52, 50}, {53, 40}, {54, 60}, {55, 0},
    {80, 1}, {81, 20}, {82, 20}, {83, 20}, {84, 24}, {85, 0}, {86, 0}, {87, 60}, {88, 0},
};
} // namespace

// The sent values first, each in its place; up to a byte each: a loaded
// value beyond a control's range stays as loaded.
const std::array<PageRow, FormMikeEffect::ValueCount> &FormMikeEffect::rows()
{
    using U = Ui::FormMikeEffect;
    constexpr auto Send = &IDEVICE::sendEffectParam;
    // The device ids do not rise with the rows; the enum's order alone decides the sending order.
    // EchoToReverb and EchoType are the two rows that ask for a loaded value to be clamped to
    // their list.
    static constexpr std::array<PageRow, ValueCount> table{{
        PageRow(DirectGain).sends(Send, 17).kept(Field::DirectVolume).startsAt(100).scaled(kPercent)
            .slider(formPart<&U::sld_direct_gain>).box(formPart<&U::spinBox_direct_gain>),
        PageRow(DirectPhase).sends(Send, 18).kept(Field::DirectPhase)
            .buttons(formPart<&U::btn_direct_phase_0>, formPart<&U::btn_direct_phase_180>),
        PageRow(DirectMicroDelay).sends(Send, 8).kept(Field::DirectMicroDelay).startsAt(3)
            .list(formPart<&U::comboBox_Direct_marcodelay>),
        PageRow(EchoVol).sends(Send, 32).kept(Field::EchoVolume).startsAt(41).scaled(kVolume)
            .slider(formPart<&U::sldr_echo_vol>).box(formPart<&U::spinBox_echo_vol>),
        PageRow(EchoPhase).sends(Send, 33).kept(Field::EchoPhase)
            .buttons(formPart<&U::btn_echo_phase_0>, formPart<&U::btn_echo_phase_180>),
        PageRow(EchoDelay).sends(Send, 34).kept(Field::EchoTime).startsAt(20).scaled(kEchoTime)
            .slider(formPart<&U::sld_echo_delay>).box(formPart<&U::spinBox_echo_delay>),
        PageRow(EchoDepth).sends(Send, 35).kept(Field::EchoDepth).startsAt(60).scaled(kPercent)
            .slider(formPart<&U::sldr_echo_depth>).box(formPart<&U::spinBox_echo_depth>),
        PageRow(Echo2Delay).sends(Send, 38).kept(Field::Echo2Time).startsAt(20).scaled(kEchoTime)
            .slider(formPart<&U::sld_echo_delay_2>).box(formPart<&U::spinBox_echo_delay_2>),
        PageRow(Echo2Depth).sends(Send, 39).kept(Field::Echo2Depth).startsAt(60).scaled(kPercent)
            .slider(formPart<&U::sldr_echo_depth_2>).box(formPart<&U::spinBox_echo_depth_2>),
        PageRow(EchoToReverb).sends(Send, 36).kept(Field::EchoToReverb).loadClampedToList()
            .list(formPart<&U::comboBox_echo_to_rev>),
        PageRow(EchoType).sends(Send, 37).kept(Field::EchoMode).loadClampedToList()
            .list(formPart<&U::comboBox_echo_type>),
        PageRow(ReverbVol).sends(Send, 64).kept(Field::ReverbVolume).startsAt(41).scaled(kVolume)
            .slider(formPart<&U::sldr_rev_vol>).box(formPart<&U::spinBox_rev_vol>),
        PageRow(ReverbPhase).sends(Send, 65).kept(Field::ReverbPhase)
            .buttons(formPart<&U::btn_rev_phase_0>, formPart<&U::btn_rev_phase_180>),
        PageRow(ReverbPreDelay).sends(Send, 66).kept(Field::ReverbPreDelay).scaled(kPreDelay)
            .slider(formPart<&U::sldr_rev_predelay>).box(formPart<&U::spinBox_rev_predelay>),
        PageRow(ReverbTime).sends(Send, 67).kept(Field::ReverbTime).startsAt(32).scaled(kReverbTime)
            .slider(formPart<&U::sldr_rev_delay>).box(formPart<&U::SpinBox_rev_delay>),
        PageRow(ReverbType).sends(Send, 68).kept(Field::ReverbType).list(formPart<&U::comboBox_rev_type>),
        // Kept in the page.
        PageRow(EffectRatio).startsAt(10).list(formPart<&U::comboBox>).slider(formPart<&U::horizontalSlider>),
        PageRow(EchoReverbDepth).startsAt(30).scaled(kPercent)
            .slider(formPart<&U::Slider_echoreverbdepth>).box(formPart<&U::spinBox_echoreverbdepth>),
        PageRow(FbcOn).check(formPart<&U::checkBox_FBC_SW>),
        PageRow(FbcLevel).list(formPart<&U::comboBox_FBC_PREC>),
        PageRow(FbcMode).buttons(formPart<&U::radioButton>, formPart<&U::radioButton_2>, formPart<&U::radioButton_3>),
    }};
    static_assert(PageRow::inIndexOrder(table), "the tick sends the values in the table's order");
    static_assert(sentFirst(table, ParamCount), "the sent values come before the page's own");
    return table;
}

PageEdits::Table FormMikeEffect::valueTable()
{
    return PageEdits::table(rows(), m_values, m_controls);
}

FormMikeEffect::FormMikeEffect(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormMikeEffect>())
{
    m_ui->setupUi(this);
    PageEdits::typeRuleForAll(this);

    m_ui->spinbox_dis->show();
    m_ui->spinbox_dis_com->hide();
    m_ui->btn_test->hide();

    // Entries without a default of their own keep this 1.
    for (auto &block : treeValue)
        std::fill(std::begin(block), std::end(block), 1);
    for (auto &block : treeCount)
        std::fill(std::begin(block), std::end(block), 0);
    for (const TreeDefault &d : TreeDefaults)
        *treeEntry(d.id) = d.value;
    // Zero would select English texts in the editor; any other value selects Chinese.
    treeLanguage = 39;

    // setupUi() has already connected the selection slot by its name, so selecting here can run it
    // at once. It reads treeValue and treeLanguage, which is why both are filled above.
    QTreeWidgetItem *direct = m_ui->treeWidget->topLevelItem(0);
    m_ui->treeWidget->setCurrentItem(direct, 0, QItemSelectionModel::Select);
    m_ui->treeWidget->setCurrentItem(direct, 1, QItemSelectionModel::Select);

    PageEdits::bindAll(valueTable(), m_ui.get(), this, *device(),
                       [this](int index, int value) { followEdit(Param(index), value); });

    m_ui->THR_param->hide();
    UserEdit::onBox(m_ui->spinbox_dis, this, [this](int) { editTreeItem(EditorControl::ValueBox); });
    UserEdit::onSlider(m_ui->slider_param, this, [this](int) { editTreeItem(EditorControl::Slider); });
    UserEdit::onList(m_ui->spinbox_dis_com, this, [this](int) { editTreeItem(EditorControl::Chooser); });
}

FormMikeEffect::~FormMikeEffect()
{
}

int FormMikeEffect::parameter(int id) const
{
    // Rows without a sender have no effect id, so they are passed over before the ids are
    // compared. For example, 34 finds the EchoDelay row and returns its stored step, not
    // milliseconds.
    for (const PageRow &row : rows())
        if (row.sender() && row.id() == id)
            return m_values[row.index()].value();
    return -1;
}

int FormMikeEffect::treeParameter(int id) const
{
    // The cast only lets this const method share treeEntry()'s range check; the entry is read and
    // not changed. The result is the raw stored value, so 0 for the direct switch means on.
    const auto *entry = const_cast<FormMikeEffect *>(this)->treeEntry(id);
    return entry ? *entry : -1;
}
