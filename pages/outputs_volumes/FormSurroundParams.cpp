#include "FormSurroundParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "ShownDevice.h"
#include "SideRatioTexts.h"

#include "ui_FormSurroundParams.h"

#include <QButtonGroup>
#include <QLocale>
#include <QSignalBlocker>

#include <array>

namespace {
using V = FormSurroundParams;

// The wire id, start value and largest value of each stored value, in the
// order of Value.
struct ValueInfo {
    int id;
    int initial;
    int top;
};

constexpr int LevelTop = 60;
constexpr int RatioTop = 40;
constexpr int SpatialTop = 100;
constexpr int ModeTop = 2;

constexpr ValueInfo Values[V::ValueCount] = {
    // direct: level, mute, ratio, phase
    {0, 60, LevelTop}, {1, 0, 1}, {2, 20, RatioTop}, {3, 0, 1},
    {4, 60, LevelTop}, {5, 0, 1}, {6, 20, RatioTop}, {7, 0, 1},    // echo
    {8, 60, LevelTop}, {9, 0, 1}, {10, 20, RatioTop}, {11, 0, 1},  // reverb
    // The music breaks the pattern: phase 13, mute 14, ratio 15.
    {12, 60, LevelTop}, {14, 0, 1}, {15, 20, RatioTop}, {13, 0, 1},
    // left and right spatial amount, surround mode
    {17, 0, SpatialTop}, {18, 0, SpatialTop}, {16, 0, ModeTop},
};

// The order of ids in which the tick sends.
constexpr int SendOrder[] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 14, 12, 13, 15, 16, 17, 18};

// The same order as values, found once.
constexpr std::array<int, std::size(SendOrder)> valuesInSendOrder()
{
    std::array<int, std::size(SendOrder)> order{};
    for (std::size_t i = 0; i < std::size(SendOrder); ++i)
        for (int v = 0; v < V::ValueCount; ++v)
            if (Values[v].id == SendOrder[i])
                order[i] = v;
    return order;
}
constexpr auto ValuesInSendOrder = valuesInSendOrder();

constexpr int ModeA = 1;

// Texts of the page in Chinese (UTF-8) and English.
struct Text {
    const char *chinese;
    const char *english;
};
constexpr Text MuteText = {"静音", "Mute"};
}

struct FormSurroundParams::SourceInfo {
    Value level;
    Value mute;
    Value ratio;
    Value phase;
    QSlider *Ui::FormSurroundParams::*levelSlider;
    COKGainSpinBox *Ui::FormSurroundParams::*levelBox;
    QSlider *Ui::FormSurroundParams::*ratioSlider;
    QComboBox *Ui::FormSurroundParams::*ratioCombo;
    QRadioButton *Ui::FormSurroundParams::*zeroDegrees;
    QRadioButton *Ui::FormSurroundParams::*halfTurn;
    QPushButton *Ui::FormSurroundParams::*muteButton;
    QLabel *Ui::FormSurroundParams::*title;
    Text titleText;
};

const FormSurroundParams::SourceInfo &FormSurroundParams::source(Source s)
{
    using U = Ui::FormSurroundParams;
    static const SourceInfo sources[SourceCount] = {
        {DirectLevel, DirectMute, DirectRatio, DirectPhase, &U::slider_direct, &U::spinbox_direct,
         &U::slider_direct_ratio, &U::comboBox_direct, &U::radioButton_direct0, &U::radioButton_direct180,
         &U::btn_direct, &U::label_6, {"话筒直达声", "MIC Direct"}},
        {EchoLevel, EchoMute, EchoRatio, EchoPhase, &U::slider_echo, &U::spinbox_echo, &U::slider_echo_ratio,
         &U::comboBox_echo, &U::radioButton_echo0, &U::radioButton_echo180, &U::btn_echo, &U::label_7,
         {"话筒回声", "MIC Echo"}},
        {ReverbLevel, ReverbMute, ReverbRatio, ReverbPhase, &U::slider_reverb, &U::spinbox_reverb,
         &U::slider_reverb_ratio, &U::comboBox_reverb, &U::radioButton_reverb0, &U::radioButton_reverb0_2,
         &U::btn_reverb, &U::label_8, {"话筒混响", "MIC Reverb"}},
        {MusicLevel, MusicMute, MusicRatio, MusicPhase, &U::slider_music, &U::spinbox_music, &U::slider_music_ratio,
         &U::comboBox_music, &U::radioButton_music0, &U::radioButton_music180, &U::btn_music, &U::label_9,
         {"音乐", "Muisc"}},
    };
    return sources[s];
}

FormSurroundParams::FormSurroundParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::FormSurroundParams>())
{
    m_ui->setupUi(this);
    for (QSpinBox *box : {m_ui->spinbox_leftdelay, m_ui->spinbox_rightdelay})
        box->setLocale(QLocale::c()); // no digit grouping, whatever the user's locale
    const QStringList ratios = sideRatioTexts(QStringLiteral("R"), QStringLiteral("LR100%"), QStringLiteral("L"));
    for (int s = 0; s < SourceCount; ++s) {
        QComboBox *combo = (*m_ui).*source(Source(s)).ratioCombo;
        const QSignalBlocker blocker(combo);
        combo->addItems(ratios);
    }
    bind();
}

// Every value with the controls that show it; the tick sends it.
void FormSurroundParams::bind()
{
    for (int v = 0; v < ValueCount; ++v) {
        const int id = Values[v].id;
        m_value[v] = EditedValue(0, Values[v].top, [this, id](int value) {
            return device()->sendSurroundParam(id, value) != 0;
        });
        m_value[v].load(Values[v].initial);
    }
    const auto controls = [this](Value v) {
        m_controls[v] = new EditedControls(m_value[v], *device(), this);
        return m_controls[v];
    };
    for (int i = 0; i < SourceCount; ++i) {
        const SourceInfo &s = source(Source(i));
        controls(s.level)->slider((*m_ui).*s.levelSlider).spinBox((*m_ui).*s.levelBox);
        controls(s.ratio)->slider((*m_ui).*s.ratioSlider).focusedList((*m_ui).*s.ratioCombo);
        controls(s.mute)->check((*m_ui).*s.muteButton);
        // Either button of a column counts, so a click on the checked one
        // sends its phase again.
        auto *phase = new QButtonGroup(this);
        phase->addButton((*m_ui).*s.zeroDegrees, 0);
        phase->addButton((*m_ui).*s.halfTurn, 1);
        controls(s.phase)->group(phase).everyClickCounts();
    }
    controls(SurroundMode)->focusedList(m_ui->combobox_surround_mode);
    controls(LeftSpatial)->spinBox(m_ui->spinbox_leftdelay);
    controls(RightSpatial)->spinBox(m_ui->spinbox_rightdelay);
}

FormSurroundParams::~FormSurroundParams()
{
}

// The page keeps its own values: no refresh reloads them.
void FormSurroundParams::onRefresh(int, int, int) {}

void FormSurroundParams::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
}

void FormSurroundParams::updateTexts()
{
    const bool chinese = device()->language() != 0;
    auto text = [chinese](const Text &t) {
        return chinese ? QString::fromUtf8(t.chinese) : QString::fromLatin1(t.english);
    };
    m_ui->label->setText(text({"环绕参数", "Surround Parameter"}));
    for (int i = 0; i < SourceCount; ++i) {
        const SourceInfo &s = source(Source(i));
        ((*m_ui).*s.title)->setText(text(s.titleText));
        ((*m_ui).*s.muteButton)->setText(text(MuteText));
    }
    m_ui->tabWidget_2->setTabText(m_ui->tabWidget_2->indexOf(m_ui->Table_limit), text({"空间效果", "Spatial Effect"}));
    m_ui->tabWidget_2->setTabText(m_ui->tabWidget_2->indexOf(m_ui->tab), text({"音量", "Vol"}));
    m_ui->label_2->setText(text({"左空间效果", "Left Spatial"}));
    m_ui->label_3->setText(text({"右空间效果", "Right Spatial"}));
    m_ui->groupBox_2->setTitle(text({"模式", "Mode"}));
    const Text modes[] = {{"关", "OFF"}, {"模式 A", "Mode A"}, {"模式 B", "Mode B"}};
    for (int i = 0; i < 3; ++i)
        m_ui->combobox_surround_mode->setItemText(i, text(modes[i]));
}

void FormSurroundParams::onTimeOut()
{
    for (int v : ValuesInSendOrder)
        m_value[v].tick(*device());
    m_view.tick();
}

void FormSurroundParams::showState()
{
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
    const bool spatial = m_value[SurroundMode].value() == ModeA;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->label_2), static_cast<QWidget *>(m_ui->label_3),
                       static_cast<QWidget *>(m_ui->spinbox_leftdelay), static_cast<QWidget *>(m_ui->spinbox_rightdelay)})
        w->setVisible(spatial);
}
