#include "FormSurroundParams.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "SideRatioTexts.h"

#include "ui_FormSurroundParams.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
using V = FormSurroundParams;

// The wire id and start value of each stored value, in the order of Value.
struct ValueInfo {
    int id;
    std::uint8_t initial;
};

constexpr ValueInfo Values[V::ValueCount] = {
    {0, 60}, {1, 0}, {2, 20}, {3, 0},   // direct: level, mute, ratio, phase
    {4, 60}, {5, 0}, {6, 20}, {7, 0},   // echo
    {8, 60}, {9, 0}, {10, 20}, {11, 0}, // reverb
    // The music breaks the pattern: phase 13, mute 14, ratio 15.
    {12, 60}, {14, 0}, {15, 20}, {13, 0},
    {17, 0}, {18, 0}, {16, 0}, // left and right spatial amount, surround mode
};

// The order of ids in which the tick sends.
constexpr int SendOrder[] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 14, 12, 13, 15, 16, 17, 18};

constexpr int ModeA = 1;
constexpr int TopByte = 255;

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
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormSurroundParams>())
{
    m_ui->setupUi(this);
    for (QSpinBox *box : {m_ui->spinbox_leftdelay, m_ui->spinbox_rightdelay})
        box->setLocale(QLocale::c()); // no digit grouping, whatever the user's locale
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        const QStringList ratios = sideRatioTexts(QStringLiteral("R"), QStringLiteral("LR100%"), QStringLiteral("L"));
        for (int s = 0; s < SourceCount; ++s)
            ((*m_ui).*source(Source(s)).ratioCombo)->addItems(ratios);
    }
    m_languageMark = 37;
    for (int v = 0; v < ValueCount; ++v)
        m_value[v] = Values[v].initial;
    m_count.fill(0);
    showValues();
}

FormSurroundParams::~FormSurroundParams()
{
}

// The page keeps its own values: no refresh reloads them.
void FormSurroundParams::onRefresh(int, int, int) {}

void FormSurroundParams::showValues()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    for (int i = 0; i < SourceCount; ++i) {
        const SourceInfo &s = source(Source(i));
        ((*m_ui).*s.levelSlider)->setValue(m_value[s.level]);
        ((*m_ui).*s.levelBox)->setValue(m_value[s.level]);
        ((*m_ui).*s.ratioSlider)->setValue(m_value[s.ratio]);
        QComboBox *combo = (*m_ui).*s.ratioCombo;
        combo->setCurrentIndex(std::min<int>(m_value[s.ratio], combo->count() - 1));
        const bool halfTurn = m_value[s.phase] == 1;
        ((*m_ui).*s.zeroDegrees)->setChecked(!halfTurn);
        ((*m_ui).*s.halfTurn)->setChecked(halfTurn);
        ((*m_ui).*s.muteButton)->setChecked(m_value[s.mute] == 1);
    }
    m_ui->combobox_surround_mode->setCurrentIndex(
        std::min<int>(m_value[SurroundMode], m_ui->combobox_surround_mode->count() - 1));
    m_ui->spinbox_leftdelay->setValue(m_value[LeftSpatial]);
    m_ui->spinbox_rightdelay->setValue(m_value[RightSpatial]);
}

void FormSurroundParams::updateTexts()
{
    const bool chinese = m_languageMark != 0;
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
    for (int id : SendOrder) {
        for (int v = 0; v < ValueCount; ++v) {
            if (Values[v].id == id)
                DueEdit::send(m_count[v], *device(), [&] { return device()->sendSurroundParam(id, m_value[v]); });
        }
    }
    m_view.tick();
}

void FormSurroundParams::showState()
{
    const std::uint8_t language = device()->language();
    if (language != m_languageMark) {
        m_languageMark = language;
        updateTexts();
    }
    const bool spatial = m_value[SurroundMode] == ModeA;
    for (QWidget *w : {static_cast<QWidget *>(m_ui->label_2), static_cast<QWidget *>(m_ui->label_3),
                       static_cast<QWidget *>(m_ui->spinbox_leftdelay), static_cast<QWidget *>(m_ui->spinbox_rightdelay)})
        w->setVisible(spatial);
}

bool FormSurroundParams::userEdit(QWidget *control) const
{
    return !m_settingControls && control->hasFocus();
}

void FormSurroundParams::raise(Value v)
{
    m_count[v] = std::uint8_t(std::min(TopByte, m_count[v] + 1));
}

void FormSurroundParams::levelSliderMoved(Source s, int value)
{
    const SourceInfo &si = source(s);
    if (!userEdit((*m_ui).*si.levelSlider))
        return;
    m_value[si.level] = std::uint8_t(std::clamp(value, 0, TopByte));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*si.levelBox)->setValue(value);
    }
    raise(si.level);
}

void FormSurroundParams::levelBoxChanged(Source s, int value)
{
    const SourceInfo &si = source(s);
    if (!userEdit((*m_ui).*si.levelBox))
        return;
    m_value[si.level] = std::uint8_t(std::clamp(value, 0, TopByte));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*si.levelSlider)->setValue(value);
    }
    raise(si.level);
}

void FormSurroundParams::ratioSliderMoved(Source s, int value)
{
    const SourceInfo &si = source(s);
    if (!userEdit((*m_ui).*si.ratioSlider))
        return;
    m_value[si.ratio] = std::uint8_t(std::clamp(value, 0, TopByte));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*si.ratioCombo)->setCurrentIndex(value);
    }
    raise(si.ratio);
}

void FormSurroundParams::ratioComboChanged(Source s, int index)
{
    const SourceInfo &si = source(s);
    if (index < 0 || !userEdit((*m_ui).*si.ratioCombo))
        return;
    m_value[si.ratio] = std::uint8_t(index);
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*si.ratioSlider)->setValue(index);
    }
    raise(si.ratio);
}

// Either button of a column asks the "0" one, so a click on the checked
// button sends its phase again.
void FormSurroundParams::phaseClicked(Source s)
{
    const SourceInfo &si = source(s);
    m_value[si.phase] = ((*m_ui).*si.zeroDegrees)->isChecked() ? 0 : 1;
    raise(si.phase);
}

void FormSurroundParams::muteClicked(Source s)
{
    const SourceInfo &si = source(s);
    m_value[si.mute] = ((*m_ui).*si.muteButton)->isChecked() ? 1 : 0;
    raise(si.mute);
}

void FormSurroundParams::spatialChanged(Value v, QWidget *box, int value)
{
    if (!userEdit(box))
        return;
    m_value[v] = std::uint8_t(std::clamp(value, 0, TopByte));
    raise(v);
}

void FormSurroundParams::on_slider_direct_valueChanged(int value) { levelSliderMoved(Direct, value); }
void FormSurroundParams::on_spinbox_direct_valueChanged(int value) { levelBoxChanged(Direct, value); }
void FormSurroundParams::on_slider_direct_ratio_valueChanged(int value) { ratioSliderMoved(Direct, value); }
void FormSurroundParams::on_comboBox_direct_currentIndexChanged(int index) { ratioComboChanged(Direct, index); }
void FormSurroundParams::on_radioButton_direct0_clicked() { phaseClicked(Direct); }
void FormSurroundParams::on_radioButton_direct180_clicked() { phaseClicked(Direct); }
void FormSurroundParams::on_btn_direct_clicked() { muteClicked(Direct); }
void FormSurroundParams::on_slider_echo_valueChanged(int value) { levelSliderMoved(Echo, value); }
void FormSurroundParams::on_spinbox_echo_valueChanged(int value) { levelBoxChanged(Echo, value); }
void FormSurroundParams::on_slider_echo_ratio_valueChanged(int value) { ratioSliderMoved(Echo, value); }
void FormSurroundParams::on_comboBox_echo_currentIndexChanged(int index) { ratioComboChanged(Echo, index); }
void FormSurroundParams::on_radioButton_echo0_clicked() { phaseClicked(Echo); }
void FormSurroundParams::on_radioButton_echo180_clicked() { phaseClicked(Echo); }
void FormSurroundParams::on_btn_echo_clicked() { muteClicked(Echo); }
void FormSurroundParams::on_slider_reverb_valueChanged(int value) { levelSliderMoved(Reverb, value); }
void FormSurroundParams::on_spinbox_reverb_valueChanged(int value) { levelBoxChanged(Reverb, value); }
void FormSurroundParams::on_slider_reverb_ratio_valueChanged(int value) { ratioSliderMoved(Reverb, value); }
void FormSurroundParams::on_comboBox_reverb_currentIndexChanged(int index) { ratioComboChanged(Reverb, index); }
void FormSurroundParams::on_radioButton_reverb0_clicked() { phaseClicked(Reverb); }
void FormSurroundParams::on_radioButton_reverb0_2_clicked() { phaseClicked(Reverb); }
void FormSurroundParams::on_btn_reverb_clicked() { muteClicked(Reverb); }
void FormSurroundParams::on_slider_music_valueChanged(int value) { levelSliderMoved(Music, value); }
void FormSurroundParams::on_spinbox_music_valueChanged(int value) { levelBoxChanged(Music, value); }
void FormSurroundParams::on_slider_music_ratio_valueChanged(int value) { ratioSliderMoved(Music, value); }
void FormSurroundParams::on_comboBox_music_currentIndexChanged(int index) { ratioComboChanged(Music, index); }
void FormSurroundParams::on_radioButton_music0_clicked() { phaseClicked(Music); }
void FormSurroundParams::on_radioButton_music180_clicked() { phaseClicked(Music); }
void FormSurroundParams::on_btn_music_clicked() { muteClicked(Music); }

void FormSurroundParams::on_combobox_surround_mode_currentIndexChanged(int index)
{
    if (index >= 0)
        spatialChanged(SurroundMode, m_ui->combobox_surround_mode, index);
}

void FormSurroundParams::on_spinbox_leftdelay_valueChanged(int value)
{
    spatialChanged(LeftSpatial, m_ui->spinbox_leftdelay, value);
}

void FormSurroundParams::on_spinbox_rightdelay_valueChanged(int value)
{
    spatialChanged(RightSpatial, m_ui->spinbox_rightdelay, value);
}
