/*
 * Runs the surround mix page from one table of constant rows, each naming a value, its parameter
 * id, its range and its widgets. bind() turns every row into an edited value with its controls,
 * both stored under the row's index. Edits wait in those values until onTimeOut() ticks them in
 * table order and then lets the view redraw. Nothing is read back from the unit, so the starting
 * values in the table are what the page first holds.
 */
#include "FormSurroundParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "PageRow.h"
#include "WindowContext.h"
#include "SideRatioTexts.h"

#include "ui_FormSurroundParams.h"

#include <QLocale>
#include <QSignalBlocker>

#include <array>

namespace {
using U = Ui::FormSurroundParams;
using V = FormSurroundParams;

constexpr int LevelTop = 60;
constexpr int RatioTop = 40;
constexpr int SpatialTop = 100;
constexpr int ModeTop = 2;
constexpr int ModeA = 1;

// Every row is built on this, so all values share one sender and differ by id.
constexpr PageRow sent(V::Value value, int id)
{
    return PageRow(value).sends(&IDEVICE::sendSurroundParam, id);
}

// A source's four values, each with its own id, in the order the tick sends
// them: mute, level, phase, left/right ratio.
constexpr PageRow mute(V::Value value, int id, FormPart button)
{
    return sent(value, id).range(1).check(button).text(button, "静音", "Mute");
}
// A level starts at the top of its range, 60, not at 0.
constexpr PageRow level(V::Value value, int id)
{
    return sent(value, id).range(LevelTop).startsAt(LevelTop);
}
constexpr PageRow phase(V::Value value, int id, FormPart zero, FormPart halfTurn)
{
    return sent(value, id).range(1).buttons(zero, halfTurn);
}
// The ratio runs from 0 to 40 and starts at 20, the index at which sideRatioTexts() puts the text
// for both sides. RatioTop and the 41 texts have to change together.
constexpr PageRow ratio(V::Value value, int id)
{
    return sent(value, id).range(RatioTop).startsAt(RatioTop / 2);
}

// One row a value, in the order the tick sends them.
constexpr PageRow kRows[] = {
    mute(V::DirectMute, 1, formPart<&U::btn_direct>),
    level(V::DirectLevel, 0)
        .slider(formPart<&U::slider_direct>)
        .box(formPart<&U::spinbox_direct>)
        .text(formPart<&U::label_6>, "话筒直达声", "MIC Direct"),
    phase(V::DirectPhase, 3, formPart<&U::radioButton_direct0>, formPart<&U::radioButton_direct180>),
    ratio(V::DirectRatio, 2).slider(formPart<&U::slider_direct_ratio>).list(formPart<&U::comboBox_direct>),

    mute(V::EchoMute, 5, formPart<&U::btn_echo>),
    level(V::EchoLevel, 4)
        .slider(formPart<&U::slider_echo>)
        .box(formPart<&U::spinbox_echo>)
        .text(formPart<&U::label_7>, "话筒回声", "MIC Echo"),
    phase(V::EchoPhase, 7, formPart<&U::radioButton_echo0>, formPart<&U::radioButton_echo180>),
    ratio(V::EchoRatio, 6).slider(formPart<&U::slider_echo_ratio>).list(formPart<&U::comboBox_echo>),

    mute(V::ReverbMute, 9, formPart<&U::btn_reverb>),
    level(V::ReverbLevel, 8)
        .slider(formPart<&U::slider_reverb>)
        .box(formPart<&U::spinbox_reverb>)
        .text(formPart<&U::label_8>, "话筒混响", "MIC Reverb"),
    phase(V::ReverbPhase, 11, formPart<&U::radioButton_reverb0>, formPart<&U::radioButton_reverb0_2>),
    ratio(V::ReverbRatio, 10).slider(formPart<&U::slider_reverb_ratio>).list(formPart<&U::comboBox_reverb>),

    // The music breaks the pattern of ids: phase 13, mute 14, ratio 15.
    mute(V::MusicMute, 14, formPart<&U::btn_music>),
    level(V::MusicLevel, 12)
        .slider(formPart<&U::slider_music>)
        .box(formPart<&U::spinbox_music>)
        .text(formPart<&U::label_9>, "音乐", "Muisc"),
    phase(V::MusicPhase, 13, formPart<&U::radioButton_music0>, formPart<&U::radioButton_music180>),
    ratio(V::MusicRatio, 15).slider(formPart<&U::slider_music_ratio>).list(formPart<&U::comboBox_music>),

    sent(V::SurroundMode, 16)
        .range(ModeTop)
        .list(formPart<&U::combobox_surround_mode>)
        .text(formPart<&U::groupBox_2>, "模式", "Mode"),
    sent(V::LeftSpatial, 17)
        .range(SpatialTop)
        .box(formPart<&U::spinbox_leftdelay>)
        .text(formPart<&U::label_2>, "左空间效果", "Left Spatial"),
    sent(V::RightSpatial, 18)
        .range(SpatialTop)
        .box(formPart<&U::spinbox_rightdelay>)
        .text(formPart<&U::label_3>, "右空间效果", "Right Spatial"),
};
// m_value and m_controls are indexed by row.index(). A value without a row would leave a null
// pointer in m_controls, which showValues() would follow; a value with two rows would be bound
// twice.
static_assert(PageRow::eachIndexOnce(kRows, V::ValueCount));

constexpr PageRow kTitle = PageRow().text(formPart<&U::label>, "环绕参数", "Surround Parameter");
// The tabs, by their pages, and the modes, by their place in the list.
constexpr PageRow kTabs[] = {
    PageRow().text(formPart<&U::Table_limit>, "空间效果", "Spatial Effect"),
    PageRow().text(formPart<&U::tab>, "音量", "Vol"),
};
// List entries are not widgets, so these rows name no form part and updateTexts() places each text
// by the row's index.
constexpr PageRow kModes[] = {
    PageRow(0).text(nullptr, "关", "OFF"),
    PageRow(1).text(nullptr, "模式 A", "Mode A"),
    PageRow(2).text(nullptr, "模式 B", "Mode B"),
};
static_assert(std::size(kModes) == std::size_t(ModeTop) + 1, "a text for each mode");

// Gives the bare text of a row for tabs and list entries, which are set through their container
// and not through showText().
QString shown(const PageRow &row, bool chinese)
{
    return QString::fromUtf8(chinese ? row.chinese() : row.english());
}
} // namespace

// The device comes from the parent's WindowContext and goes to the listener base before the form
// is built.
FormSurroundParams::FormSurroundParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormSurroundParams>())
{
    m_ui->setupUi(this);
    for (QSpinBox *box : {m_ui->spinbox_leftdelay, m_ui->spinbox_rightdelay})
        box->setLocale(QLocale::c()); // no digit grouping, whatever the user's locale
    const QStringList ratios = sideRatioTexts(QStringLiteral("R"), QStringLiteral("LR100%"), QStringLiteral("L"));
    for (QComboBox *combo : {m_ui->comboBox_direct, m_ui->comboBox_echo, m_ui->comboBox_reverb, m_ui->comboBox_music}) {
        // Adding to an empty combo box makes its first entry current, which would signal a change
        // to index 0 that no user made.
        const QSignalBlocker blocker(combo);
        combo->addItems(ratios);
    }
    // Binding comes last, when the lists already hold their entries and index 20 exists.
    bind();
}

// Every value with the controls that show it; the tick sends it.
void FormSurroundParams::bind()
{
    for (const PageRow &row : kRows) {
        const int v = row.index();
        // The value is put in place before bind() takes it, since assigning it afterwards would
        // replace the one the controls were bound to.
        m_value[v] = row.editedValue(device());
        // Either button of a column counts, so a click on the checked one
        // sends its phase again.
        m_controls[v] = row.bind(m_value[v], m_ui.get(), *device(), this);
    }
}

FormSurroundParams::~FormSurroundParams()
{
}

// The page keeps its own values: no refresh reloads them.
void FormSurroundParams::onRefresh(int, int, int) {}

// Needs bind() to have filled m_controls; the constructor sees to that.
void FormSurroundParams::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
}

void FormSurroundParams::updateTexts()
{
    const bool chinese = device()->language() != 0;
    kTitle.showText(m_ui.get(), chinese);
    PageRow::showTexts(kRows, m_ui.get(), chinese);
    // Each tab is found by its page widget, so reordering the tabs in the form does not mix up
    // their titles.
    for (const PageRow &tab : kTabs)
        m_ui->tabWidget_2->setTabText(m_ui->tabWidget_2->indexOf(tab.textIn(m_ui.get())), shown(tab, chinese));
    // setItemText() changes existing entries only, so the form itself must supply the three modes.
    for (const PageRow &mode : kModes)
        m_ui->combobox_surround_mode->setItemText(mode.index(), shown(mode, chinese));
}

// Every row is ticked on each pass, with no early end. The view comes after the values, so
// showState() sees them as this tick left them.
void FormSurroundParams::onTimeOut()
{
    for (const PageRow &row : kRows)
        m_value[row.index()].tick(*device());
    m_view.tick();
}

void FormSurroundParams::showState()
{
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
    // Mode 1 shows the two spatial boxes and their labels; 0 and 2 hide them. Hidden values are
    // kept and still ticked.
    const bool spatial = m_value[SurroundMode].value() == ModeA;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->label_2), static_cast<QWidget *>(m_ui->label_3),
                       static_cast<QWidget *>(m_ui->spinbox_leftdelay), static_cast<QWidget *>(m_ui->spinbox_rightdelay)})
        w->setVisible(spatial);
}
