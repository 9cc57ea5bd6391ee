#include "FormMikeParams.h"

#include "AppMark.h"
#include "DueEdit.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "LockFlags.h"
#include "MikeMultComp.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"

#include "ui_FormMikeParams.h"

#include <QHeaderView>
#include <QScopedValueRollback>

namespace {
using ProgramImageLayout::Field;

constexpr int EffectCommand = 0x40;
constexpr std::uint8_t CurveBlockTag = 0x70;
constexpr int FeedbackTab = 2;
constexpr int FeedbackMarkPeriod = 6; // ticks between two marks, minus one
constexpr std::uint8_t FeedbackTabShown = 100;
constexpr int EnhanceSteps = 101;     // -50% .. +50%
constexpr int EnhanceImageCeiling = 126;
constexpr int FbcRows = 12;
constexpr int FbcRowHeight = 16;
constexpr int FbcColumnWidths[] = {20, 50, 35, 30};
}

// A value sent as one effect parameter: member, counter, id, its chooser and
// where a loaded program keeps it.
struct FormMikeParams::SentParam {
    std::uint8_t FormMikeParams::*value;
    std::uint8_t FormMikeParams::*count;
    int id;
    QComboBox *Ui::FormMikeParams::*chooser;
    Field imageField;
};

const FormMikeParams::SentParam &FormMikeParams::sentParam(Param p)
{
    // In the order the tick sends them.
    static const SentParam params[ParamCount] = {
        {&FormMikeParams::noiseGate, &FormMikeParams::noiseGateCount, 4, &Ui::FormMikeParams::comboBox_noisegate,
         Field::MicNoiseGate},
        {&FormMikeParams::option, &FormMikeParams::optionCount, 6, &Ui::FormMikeParams::comboBox_option,
         Field::MicOptimisation},
        {&FormMikeParams::enhance, &FormMikeParams::enhanceCount, 7, &Ui::FormMikeParams::comboBox_enhance,
         Field::MicExciter},
        {&FormMikeParams::optimise, &FormMikeParams::optimiseCount, 8, &Ui::FormMikeParams::comboBox_Optimize,
         Field::MicEqOptimisation},
    };
    return params[p];
}

FormMikeParams::FormMikeParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormMikeParams>())
{
    m_ui->setupUi(this);
    m_ui->tabWidget->setCurrentIndex(0);

    std::fill(std::begin(curveBlock), std::end(curveBlock), 0);
    curveOn = 1; // the checked "ON" button
    curveCount = 0;

    m_ui->spinbox_dis->setType(160);

    QTableWidget *table = m_ui->tablewidget_FBC;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    for (int c = 0; c < int(std::size(FbcColumnWidths)); ++c)
        table->setColumnWidth(c, FbcColumnWidths[c]);
    for (int r = 0; r < FbcRows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        table->setRowHeight(r, FbcRowHeight);
    }

    noiseGate = enhance = option = optimise = 0;
    noiseGateCount = enhanceCount = optionCount = optimiseCount = 0;
    showMikeValues();

    m_ui->groupBox_3->hide();
    m_ui->groupBox_2->hide();
    m_ui->groupBox_4->hide();
    m_ui->btnReadFBC->hide();
    m_ui->THR_mike->hide();
    fbcTabTicks = 0;

    const QScopedValueRollback<bool> guard(m_settingControls, true);
    const LabelTable &percent = LabelTables::PercentLabels();
    for (int i = 0; i < EnhanceSteps; ++i)
        m_ui->comboBox_enhance->addItem(i == 0 ? percent.at(i) + QStringLiteral("(关)") : percent.at(i));
}

FormMikeParams::~FormMikeParams()
{
}

MikeMultComp *FormMikeParams::curveEditor() const
{
    return m_ui->MultComp;
}

void FormMikeParams::choiceEdited(Param p, int index)
{
    const SentParam &s = sentParam(p);
    if (m_settingControls || !((*m_ui).*s.chooser)->hasFocus())
        return; // the page's own setting, not the user's
    this->*s.value = std::uint8_t(index);
    ++(this->*s.count);
}

void FormMikeParams::on_comboBox_noisegate_currentIndexChanged(int index) { choiceEdited(NoiseGate, index); }
void FormMikeParams::on_comboBox_option_currentIndexChanged(int index) { choiceEdited(Option, index); }
void FormMikeParams::on_comboBox_enhance_currentIndexChanged(int index) { choiceEdited(Enhance, index); }
void FormMikeParams::on_comboBox_Optimize_currentIndexChanged(int index) { choiceEdited(Optimise, index); }

void FormMikeParams::on_radioButton_clicked()
{
    curveOn = 1;
    ++curveCount;
}

void FormMikeParams::on_radioButton_2_clicked()
{
    curveOn = 0;
    ++curveCount;
}

void FormMikeParams::on_btn_reset_clicked()
{
    m_ui->MultComp->resetPoints();
    showPoints();
    m_ui->MultComp->changedCountdown = 10;
}

void FormMikeParams::showPoints()
{
    QSpinBox *const boxes[][2] = {
        {m_ui->PX, m_ui->PY}, {m_ui->PX_2, m_ui->PY_2}, {m_ui->PX_3, m_ui->PY_3},
        {m_ui->PX_4, m_ui->PY_4}, {m_ui->PX_5, m_ui->PY_5}, {m_ui->PX_6, m_ui->PY_6},
    };
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    for (int i = 0; i < int(std::size(boxes)); ++i) {
        boxes[i][0]->setValue(m_ui->MultComp->points[i].x());
        boxes[i][1]->setValue(m_ui->MultComp->points[i].y());
    }
}

void FormMikeParams::buildCurveBlock()
{
    const MikeMultComp *curve = m_ui->MultComp;
    curveBlock[0] = CurveBlockTag;
    curveBlock[1] = curveOn;
    for (int i = 0; i < int(curve->points.size()); ++i) {
        curveBlock[2 + 2 * i] = std::uint8_t(curve->points[i].x());
        curveBlock[3 + 2 * i] = std::uint8_t(MikeCurveRules::PlotSize - curve->points[i].y());
    }
    curveBlock[14] = curve->spareByte;
}

void FormMikeParams::markFeedbackTab()
{
    if (++fbcTabTicks <= FeedbackMarkPeriod)
        return;
    fbcTabTicks = 0;
    const bool shown = device()->isOnline() > 0 && isVisible() && m_ui->tabWidget->currentIndex() == FeedbackTab;
    micPageMark().set(shown ? FeedbackTabShown : 0);
}

void FormMikeParams::onTimeOut()
{
    for (int p = 0; p < ParamCount; ++p) {
        const SentParam &s = sentParam(Param(p));
        DueEdit::send(this->*s.count, *device(), [&] { return device()->sendEffectParam(s.id, this->*s.value); });
    }
    markFeedbackTab();
    MikeMultComp *curve = m_ui->MultComp;
    if (curve->lastMovedPoint >= 0) {
        curve->lastMovedPoint = -1;
        showPoints();
    }
    if (curve->changedCountdown) {
        curve->changedCountdown = 0;
        buildCurveBlock();
        device()->sendRaw(EffectCommand, CurveBlockLong, curveBlock);
    }
    DueEdit::send(curveCount, *device(), [&] {
        buildCurveBlock();
        return device()->sendRaw(EffectCommand, CurveBlockShort, curveBlock);
    });
}

void FormMikeParams::showMikeValues()
{
    if (enhance > EnhanceImageCeiling)
        enhance = 0;
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    for (int p = 0; p < ParamCount; ++p) {
        const SentParam &s = sentParam(Param(p));
        ((*m_ui).*s.chooser)->setCurrentIndex(this->*s.value);
    }
}

void FormMikeParams::applyLocks()
{
    const bool locked = LockFlags::current(*device()).isLocked(LockGroup::MicParameters);
    m_ui->THR_mike->setVisible(locked);
    // The cover only takes the mouse; disabling the controls also stops keys
    // and wheel, here for every value of the page that reaches the unit.
    for (int p = 0; p < ParamCount; ++p)
        ((*m_ui).*sentParam(Param(p)).chooser)->setEnabled(!locked);
    m_ui->groupBox_mike_enhance->setEnabled(!locked);
}

void FormMikeParams::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    case RefreshCode::ProgramImageLoaded: {
        const ProgramImage image = parameterImage;
        for (int p = 0; p < ParamCount; ++p) {
            const SentParam &s = sentParam(Param(p));
            this->*s.value = std::uint8_t(image.value(s.imageField));
        }
        showMikeValues();
        break;
    }
    default:
        break;
    }
}

