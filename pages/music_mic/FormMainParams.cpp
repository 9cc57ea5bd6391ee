/*
 * Keeps eight page values in step with their form controls, the unit and the loaded program. The
 * table from rows() describes each value, and valueTable() joins it to m_values and m_controls, so
 * the PageEdits helpers bind, load and send through one description. User edits come back through
 * followEdit(), which redraws the compressor curve when its threshold or ratio moves. Refresh
 * codes drive the locks and the program load, while the timer drives the view and the sending. The
 * constructor must build the form before it binds anything, and bind before it uses m_controls.
 */
#include "FormMainParams.h"

#include "CompressorAxes.h"
#include "CompressorCur.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageEdits.h"
#include "PageRow.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include "ui_FormMainParams.h"

#include <QButtonGroup>

namespace {
using ProgramImageLayout::Field;
using U = Ui::FormMainParams;

// Steps run from 0 to 14, so the Pitch row's start value 7 is the middle button.
constexpr int PitchSteps = 15;
constexpr float CurveThresholdFloor = -20.0f; // dBu at step 0
constexpr float CurveThresholdTop = 16.0f;
// The second number is subtracted after scaling, so this must stay the same line as thresholdDb():
// step 20 reads 20 * 0.5 - 20 = -10 in the box and on the curve.
constexpr EditScale kThreshold{0.5, -CurveThresholdFloor, false};

// Step 0 gives the curve's floor of -20, and step 72 reaches its top: 72 * 0.5 - 20 = 16.
float thresholdDb(int step)
{
    return step * 0.5f + CurveThresholdFloor;
}

// Each row holds the Chinese text first and the English one second. Combo box items and tab titles
// are not widgets of their own, so updateTexts() sets those separately.
constexpr PageRow kTexts[] = {
    PageRow().text(formPart<&U::label_noisegate>, "噪声门", "Noisegate"),
    PageRow().text(formPart<&U::label_cat>, "上冲时间", "Attack time"),
    PageRow().text(formPart<&U::label_lat>, "上冲时间", "Attack time"),
    PageRow().text(formPart<&U::label_cre>, "释放时间", "Release time"),
    PageRow().text(formPart<&U::label_lre>, "释放时间", "Release time"),
    PageRow().text(formPart<&U::label_cth>, "阀值", "Threshold"),
    PageRow().text(formPart<&U::label_ltr>, "阀值", "Threshold"),
    PageRow().text(formPart<&U::label_cra>, "比例", "Ratio"),
    PageRow().text(formPart<&U::label_delay>, "延时", "Delay"),
    PageRow().text(formPart<&U::label_lho>, "保持时间", "Hold time"),
    PageRow().text(formPart<&U::label_lowcut>, "低切", "Lowcut"),
    PageRow().text(formPart<&U::label_m_d_g>, "直达声音量", "Direct Vol"),
    PageRow().text(formPart<&U::label_m_e_g>, "回声音量", "Echo Vol"),
    PageRow().text(formPart<&U::label_m_r_g>, "混响音量", "Reverb Vol"),
    PageRow().text(formPart<&U::btn_direct_mute>, "静音", "Mute"),
    PageRow().text(formPart<&U::btn_echo_mute>, "静音", "Mute"),
    PageRow().text(formPart<&U::btn_reverb_mute>, "静音", "Mute"),
    PageRow().text(formPart<&U::label_m_d_p>, "相位", "Phase"),
    PageRow().text(formPart<&U::label_m_e_p>, "相位", "Phase"),
    PageRow().text(formPart<&U::label_m_r_p>, "相位", "Phase"),
    PageRow().text(formPart<&U::label_phasel>, "音乐左相位", "Music Left Phase"),
    PageRow().text(formPart<&U::label_phaser>, "音乐右相位", "Music Right phase"),
    PageRow().text(formPart<&U::radio_comp_off>, "关", "OFF"),
    PageRow().text(formPart<&U::radio_comp_on>, "开", "ON"),
    PageRow().text(formPart<&U::radio_limit_off>, "关", "OFF"),
    PageRow().text(formPart<&U::radio_limit_on>, "开", "ON"),
    PageRow().text(formPart<&U::label_tit>, "音乐", "音乐"),
};
}

// The values with a music parameter id go to the unit and come with a
// loaded program; the others are kept in the page. Up to a byte each: a
// loaded value beyond a control's range stays as loaded.
const std::array<PageRow, FormMainParams::ValueCount> &FormMainParams::rows()
{
    constexpr auto Send = &IDEVICE::sendMainParam;
    // A row's place must equal its Value, because the same index also picks the entry in m_values
    // and m_controls. A new value therefore needs its enum entry and its row at the same position;
    // the assertion below stops the build otherwise.
    static constexpr std::array<PageRow, ValueCount> table{{
        PageRow(NoiseGate).sends(Send, 3).kept(Field::MusicNoiseGate).list(formPart<&U::combobox_noisegate>),
        // Shown by the form's own group of fifteen buttons.
        PageRow(Pitch).sends(Send, 4).startsAt(7).kept(Field::MusicPitch),
        PageRow(Optimise).sends(Send, 8).kept(Field::MusicEqOptimisation).list(formPart<&U::comboBox_optimize>),
        PageRow(CompOn).buttons(formPart<&U::radio_comp_off>, formPart<&U::radio_comp_on>),
        PageRow(CompThreshold)
            .startsAt(20)
            .scaled(kThreshold)
            .slider(formPart<&U::slider_comp_threshold1>)
            .box(formPart<&U::spinbox_comp_threshold>),
        PageRow(CompRatio).slider(formPart<&U::slider_comp_ratio1>).list(formPart<&U::spinbox_comp_ratio1>),
        PageRow(Balance).startsAt(20).slider(formPart<&U::sldr_balancd>).list(formPart<&U::comboBox_balance>),
        PageRow(Enhance).list(formPart<&U::combobox_enhance>),
    }};
    static_assert(PageRow::inIndexOrder(table), "the tick sends the values in the table's order");
    return table;
}

// Row n, m_values[n] and m_controls[n] describe one value. The table is put together anew for each
// call, while the state stays in the member arrays.
PageEdits::Table FormMainParams::valueTable()
{
    return PageEdits::table(rows(), m_values, m_controls);
}

// The device comes from the parent's window context, so the page has to be created with a parent
// that belongs to such a window.
FormMainParams::FormMainParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormMainParams>())
{
    m_ui->setupUi(this);
    CompressorAxes::label(*m_ui->Compwidget);
    m_ui->tabWidget_2->setCurrentIndex(0);
    PageEdits::typeRuleForAll(this);

    // Button n stands for pitch step n - 1.
    for (int n = 1; n <= PitchSteps; ++n)
        m_ui->pitchButtonGroup->setId(findChild<QAbstractButton *>(QStringLiteral("btnp%1").arg(n)), n - 1);

    // The boxes are given their type by number here, after setupUi() has created them.
    m_ui->spinbox_delay->setType(90);
    m_ui->spinbox_comp_threshold2->setType(160);

    // The curve widget's settings are plain fields that cannot repaint by themselves, hence the
    // update() calls. Qt merges several such requests into one paint.
    m_ui->Compwidget->lowerLimit = CurveThresholdFloor;
    m_ui->Compwidget->update();
    m_ui->Compwidget->upperLimit = CurveThresholdTop;
    m_ui->Compwidget->update();
    m_ui->Compwidget->ratioHandleEnabled = 1;
    m_ui->Compwidget->update();

    // The two lock covers start hidden; applyLocks() shows them when the unit reports a lock.
    m_ui->THR_param->hide();
    m_ui->THR_pitch->hide();

    // The index handed to the callback is the row's index, which the table's order check makes a
    // valid Value.
    PageEdits::bindAll(valueTable(), m_ui.get(), this, *device(), [this](int index, int) { followEdit(Value(index)); });
    // The Pitch row names no control, so its button group is attached by hand. This has to follow
    // bindAll(), as m_controls holds null pointers until the controls are bound.
    m_controls[Pitch]->group(m_ui->pitchButtonGroup).everyClickCounts();
    // Later changes reach the curve through followEdit(); these two calls give it its first
    // threshold and ratio before any edit.
    setCurveThreshold();
    setCurveRatio();

    m_ui->groupBox_4->hide();
    m_ui->groupBox->hide();
    m_ui->groupBox_6->hide();
}

// Defined here because the unique_ptr can delete the form only where Ui::FormMainParams is a
// complete type, and the header just declares it.
FormMainParams::~FormMainParams()
{
}

void FormMainParams::followEdit(Value v)
{
    // The curve follows its threshold and ratio.
    switch (v) {
    case CompThreshold:
        setCurveThreshold();
        break;
    case CompRatio:
        setCurveRatio();
        break;
    default:
        break;
    }
}

void FormMainParams::setCurveThreshold()
{
    m_ui->Compwidget->threshold = thresholdDb(at(CompThreshold));
    m_ui->Compwidget->update();
}

void FormMainParams::setCurveRatio()
{
    m_ui->Compwidget->ratioIndex = at(CompRatio);
    m_ui->Compwidget->update();
}

// The language is compared with the one last shown, so a repeated call returns before it touches a
// widget. Language 0 is English and any other value selects Chinese.
void FormMainParams::updateTexts()
{
    const std::uint8_t language = device()->language();
    if (!m_shownLanguage.changed(language))
        return;
    const bool chinese = language != 0;
    m_ui->combobox_noisegate->setItemText(0, chinese ? QStringLiteral("关") : QStringLiteral("Off"));
    PageRow::showTexts(kTexts, m_ui.get(), chinese);
    m_ui->tabWidget_2->setTabText(0, chinese ? QStringLiteral("压缩") : QStringLiteral("Limit"));
    m_ui->tabWidget_2->setTabText(1, chinese ? QStringLiteral("输入") : QStringLiteral("Input"));
}

// Both directions are handled: a lock that is gone hides its cover and enables its controls again.
// The parameter lock and the pitch lock are independent.
void FormMainParams::applyLocks()
{
    const LockFlags flags = LockFlags::current(*device());
    // The cover only takes the mouse; disabling the controls also stops keys and wheel.
    const bool paramLocked = flags.isLocked(LockGroup::MusicParameters);
    m_ui->THR_param->setVisible(paramLocked);
    m_ui->combobox_noisegate->setEnabled(!paramLocked);
    m_ui->comboBox_optimize->setEnabled(!paramLocked);
    const bool pitchLocked = flags.isLocked(LockGroup::MusicPitch);
    m_ui->THR_pitch->setVisible(pitchLocked);
    m_ui->groupBox_music_pitch->setEnabled(!pitchLocked);
}

void FormMainParams::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    // The compressor rows name no program field, so a loaded program leaves their values alone and
    // the curve needs no redraw here.
    case RefreshCode::ProgramImageLoaded:
        PageEdits::showProgram(valueTable(), m_ui.get(), device()->liveImage());
        break;
    default:
        break;
    }
}

void FormMainParams::showState()
{
    updateTexts();
}

void FormMainParams::onTimeOut()
{
    m_view.tick();
    // Edits wait for this tick instead of going out at once, so a fast drag does not send every
    // position it passes through.
    PageEdits::tick(valueTable(), *device());
}
