/*
 * Keeps four list choices and a compressor curve in step between the screen, the unit and a loaded
 * program. The constructor ties each list to an EditedValue through the rows table; after that
 * onTimeOut sends what is due and onRefresh loads the values from the program image. The curve
 * lives in the MultComp editor, and curveBlock is only a buffer rebuilt from it before each send.
 * The on/off choice sends the short block through m_curveOn, while a changed curve sends the long
 * one from onTimeOut.
 */
#include "FormMikeParams.h"

#include "DueEdit.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "LockFlags.h"
#include "MikeMultComp.h"
#include "PageEdits.h"
#include "PageRow.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "TickDemand.h"
#include "TypedEntry.h"

#include "ui_FormMikeParams.h"

#include <QHeaderView>

namespace {
using ProgramImageLayout::Field;

constexpr int EffectCommand = 0x40;
constexpr std::uint8_t CurveBlockTag = 0x70;
constexpr int EnhanceSteps = 101;     // -50% .. +50%
constexpr int EnhanceImageCeiling = 126;
constexpr int FbcRows = 12;
constexpr int FbcRowHeight = 16;
constexpr int FbcColumnWidths[] = {20, 50, 35, 30};
using U = Ui::FormMikeParams;

// The curve on (1) or off; the page sends it in the curve's block.
constexpr PageRow kCurveOn =
    PageRow().range(1).startsAt(1).buttons(formPart<&U::radioButton_2>, formPart<&U::radioButton>);
} // namespace

// Each value goes out as one effect parameter. Up to a byte: a loaded index
// beyond its list stays as loaded.
const std::array<PageRow, FormMikeParams::ParamCount> &FormMikeParams::rows()
{
    constexpr auto Send = &IDEVICE::sendEffectParam;
    // The table is one static constant shared by all instances; what belongs to a single page
    // stays in m_values and m_controls.
    static constexpr std::array<PageRow, ParamCount> table{{
        PageRow(NoiseGate).sends(Send, 4).kept(Field::MicNoiseGate).list(formPart<&U::comboBox_noisegate>),
        PageRow(Option).sends(Send, 6).kept(Field::MicOptimisation).list(formPart<&U::comboBox_option>),
        PageRow(Enhance).sends(Send, 7).kept(Field::MicExciter).list(formPart<&U::comboBox_enhance>),
        PageRow(Optimise).sends(Send, 8).kept(Field::MicEqOptimisation).list(formPart<&U::comboBox_Optimize>),
    }};
    // Table position and Param value are thus the same number, so at(Enhance) reads the value that
    // the third row loads and sends. A new row must go in at the place of its enumerator.
    static_assert(PageRow::inIndexOrder(table), "the tick sends the values in the table's order");
    return table;
}

// The result only points at the static rows and at this page's arrays, so it can be rebuilt for
// each call and must not outlive the page.
PageEdits::Table FormMikeParams::valueTable()
{
    return PageEdits::table(rows(), m_values, m_controls);
}

FormMikeParams::FormMikeParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormMikeParams>())
{
    m_ui->setupUi(this);
    m_ui->tabWidget->setCurrentIndex(0);
    PageEdits::typeRuleForAll(this);

    std::fill(std::begin(curveBlock), std::end(curveBlock), 0);
    // The sender ignores the value it is given because buildCurveBlock reads m_curveOn itself. The
    // value gets its sender before bind ties the two buttons to it.
    m_curveOn = kCurveOn.editedValue([this](int) { return sendCurve(CurveBlockShort); });
    PageEdits::bind(kCurveOn, m_curveOn, m_ui.get(), this, *device());

    m_ui->spinbox_dis->setType(160);

    QTableWidget *table = m_ui->tablewidget_FBC;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    for (int c = 0; c < int(std::size(FbcColumnWidths)); ++c)
        table->setColumnWidth(c, FbcColumnWidths[c]);
    // Column 0 numbers the rows from 1 to 12. setItem hands each new item to the table, which
    // deletes it.
    for (int r = 0; r < FbcRows; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        table->setRowHeight(r, FbcRowHeight);
    }

    const LabelTable &percent = LabelTables::PercentLabels();
    // Filled before bindAll connects the list, because the first item added to an empty combo box
    // becomes current and signals a change. Entry 0 also carries the word for off.
    for (int i = 0; i < EnhanceSteps; ++i)
        m_ui->comboBox_enhance->addItem(i == 0 ? percent.at(i) + QStringLiteral("(关)") : percent.at(i));
    PageEdits::bindAll(valueTable(), m_ui.get(), this, *device());

    m_ui->groupBox_3->hide();
    m_ui->groupBox_2->hide();
    m_ui->groupBox_4->hide();
    m_ui->btnReadFBC->hide();
    // Stays hidden until applyLocks finds the microphone parameters locked.
    m_ui->THR_mike->hide();
}

// Defined here because the header only forward-declares Ui::FormMikeParams, and unique_ptr needs
// the complete type to delete it.
FormMikeParams::~FormMikeParams()
{
}

MikeMultComp *FormMikeParams::curveEditor() const
{
    return m_ui->MultComp;
}

void FormMikeParams::on_btn_reset_clicked()
{
    m_ui->MultComp->resetPoints();
    showPoints();
    // onTimeOut tests this only for being nonzero, so the reset curve goes out on the next tick.
    // The raised demand asks for that tick.
    m_ui->MultComp->changedCountdown = 10;
    device()->tickDemand().raise();
}

// Copies the editor's six points into the number boxes with y as the editor holds it; only the
// block sent to the unit has y turned round.
void FormMikeParams::showPoints()
{
    QSpinBox *const boxes[][2] = {
        {m_ui->PX, m_ui->PY}, {m_ui->PX_2, m_ui->PY_2}, {m_ui->PX_3, m_ui->PY_3},
        {m_ui->PX_4, m_ui->PY_4}, {m_ui->PX_5, m_ui->PY_5}, {m_ui->PX_6, m_ui->PY_6},
    };
    for (int i = 0; i < int(std::size(boxes)); ++i) {
        TypedEntry::show(boxes[i][0], m_ui->MultComp->points[i].x());
        TypedEntry::show(boxes[i][1], m_ui->MultComp->points[i].y());
    }
}

// Fills the buffer from the live state: byte 0 is the tag, byte 1 on or off, bytes 2 to 13 the x
// and y of six points, byte 14 the spare byte. The sixth point (i = 5) lands in bytes 12 and 13. A
// seventh point would run into byte 14, so the layout depends on there being six.
void FormMikeParams::buildCurveBlock()
{
    const MikeMultComp *curve = m_ui->MultComp;
    curveBlock[0] = CurveBlockTag;
    curveBlock[1] = std::uint8_t(m_curveOn.value());
    for (int i = 0; i < int(curve->points.size()); ++i) {
        curveBlock[2 + 2 * i] = std::uint8_t(curve->points[i].x());
        // The editor's y is counted from the opposite end: a point at y = PlotSize is sent as 0,
        // and one at y = 0 as PlotSize.
        curveBlock[3 + 2 * i] = std::uint8_t(MikeCurveRules::PlotSize - curve->points[i].y());
    }
    curveBlock[14] = curve->spareByte;
}

// Rebuilds the block at each attempt, so a retry carries the newest points. A length of 14 stops
// just before the spare byte, 15 includes it. The result is false when sendRaw returns 0.
bool FormMikeParams::sendCurve(int length)
{
    buildCurveBlock();
    return device()->sendRaw(EffectCommand, length, curveBlock) != 0;
}

void FormMikeParams::onTimeOut()
{
    PageEdits::tick(valueTable(), *device());
    MikeMultComp *curve = m_ui->MultComp;
    // A point number of zero or more means the editor moved a point since the last tick; -1 marks
    // it as shown, so the boxes are rewritten only after a move.
    if (curve->lastMovedPoint >= 0) {
        curve->lastMovedPoint = -1;
        showPoints();
    }
    // A dragged curve the full queue refused goes out on a later tick.
    if (curve->changedCountdown) {
        if (DueEdit::taken(sendCurve(CurveBlockLong), *device()))
            curve->changedCountdown = 0;
        else
            device()->tickDemand().raise();
    }
    // Comes after the curve, whose block already carries the current on/off byte.
    m_curveOn.tick(*device());
}

// Walks m_controls without a null check, which holds because bindAll fills every entry in the
// constructor before any refresh can arrive.
void FormMikeParams::applyLocks()
{
    const bool locked = LockFlags::current(*device()).isLocked(LockGroup::MicParameters);
    m_ui->THR_mike->setVisible(locked);
    // The cover only takes the mouse; disabling the controls also stops keys
    // and wheel, here for every value of the page that reaches the unit.
    for (EditedControls *controls : m_controls)
        controls->setEnabled(!locked);
    m_ui->groupBox_mike_enhance->setEnabled(!locked);
}

void FormMikeParams::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    // The enhancer is the one value adjusted: a byte of 127 loads as 0, while 126 stays 126
    // although the list has 101 entries.
    case RefreshCode::ProgramImageLoaded:
        // An enhancer byte above the unit's range is taken as the first entry.
        PageEdits::showProgram(valueTable(), m_ui.get(), device()->liveImage(), [](int index, int v) {
            return index == Enhance && v > EnhanceImageCeiling ? 0 : v;
        });
        break;
    default:
        break;
    }
}

