/*
 * Builds the program page and translates between table rows and program numbers. The constructor
 * fills both tables with blank cells, selects their first rows and only then connects selection
 * changes to m_view. currentProgram() and selectProgram() mirror each other: user rows 0 to 29
 * stand for programs 1 to 30, preset rows 0 to 14 for 31 to 45. The lookups at the end check their
 * range first, because the byte buffer keeps programs 0 to 48 while names and used flags stop at
 * 45.
 */
#include "FormProg.h"
#include "FormProg_p.h"

#include "CWholeUnitFile.h"
#include "FlowProgress.h"
#include "ProgramFileIo.h"
#include "WindowContext.h"

#include "ui_FormProg.h"

#include <QDir>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int RowHeight = 20;
constexpr int UserColumns[] = {25, 35, 130};
constexpr int PresetColumns[] = {25, 150};
// 45 - 31 + 1 gives 15 rows.
constexpr int PresetCount = FormProg::LastProgram - FormProg::FirstPreset + 1;
} // namespace

FormProg::FormProg(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormProg>())
    , m_progress(std::make_unique<QProgressDialog>())
{
    m_ui->setupUi(this);

    QTableWidget *user = m_ui->progwidget;
    user->setColumnCount(int(std::size(UserColumns)));
    user->setRowCount(UserPrograms);
    for (int c = 0; c < int(std::size(UserColumns)); ++c)
        user->setColumnWidth(c, UserColumns[c]);
    for (int r = 0; r < UserPrograms; ++r) {
        user->setRowHeight(r, RowHeight);
        user->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        user->setItem(r, 1, new QTableWidgetItem);
        user->setItem(r, 2, new QTableWidgetItem);
    }
    QTableWidget *preset = m_ui->effectwidget;
    preset->setColumnCount(int(std::size(PresetColumns)));
    preset->setRowCount(PresetCount);
    for (int c = 0; c < int(std::size(PresetColumns)); ++c)
        preset->setColumnWidth(c, PresetColumns[c]);
    for (int r = 0; r < PresetCount; ++r) {
        preset->setRowHeight(r, RowHeight);
        // Presets are numbered 1 to 15 on screen, although their program numbers are 31 to 45.
        preset->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        preset->setItem(r, 1, new QTableWidgetItem);
    }
    for (QTableWidget *table : {user, preset}) {
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        // Done before currentCellChanged is connected below, so this first selection does not
        // reach m_view.
        table->setCurrentCell(0, 0);
        table->selectRow(0);
    }
    // Stands in until a directory entry arrives; the store dialog offers it as the initial name.
    programNames.fill(QStringLiteral("Preset "));
    m_ui->THR_prog->hide();

    dressFlowProgress(*m_progress, this);
    // Reaching the maximum resets the dialog and keeps it from showing itself.
    m_progress->setValue(100);

    m_wholeUnitFile = std::make_unique<CWholeUnitFile>(*this);
    // Which buttons show follows the tab and the program chosen, at once.
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, [this] { m_view.changed(); });
    connect(user, &QTableWidget::currentCellChanged, this, [this] { m_view.changed(); });
    hide();
}

// Defined here, where Ui::FormProg and CWholeUnitFile are complete types, as their unique_ptr
// members need for deletion.
FormProg::~FormProg()
{
}

void FormProg::setSetupPages(FormDeviceSetup *setup, FormSystemSetup *system)
{
    m_setupPage = setup;
    m_systemPage = system;
}

void FormProg::pause(int ms) const
{
    WindowContext::of(this).pace().stepPause(ms);
}

bool FormProg::chinese() const
{
    return device()->language() != 0;
}

QTableWidget *FormProg::userTable() const
{
    return m_ui->progwidget;
}

QTableWidget *FormProg::presetTable() const
{
    return m_ui->effectwidget;
}

bool FormProg::presetTabShown() const
{
    return m_ui->tabWidget->currentIndex() == 1;
}

int FormProg::currentProgram() const
{
    // currentRow() is -1 when no row is current; the clamp turns that into the first row. On this
    // tab row 4 gives 35, on the user tab 5.
    if (presetTabShown())
        return std::max(m_ui->effectwidget->currentRow(), 0) + FirstPreset;
    return std::max(m_ui->progwidget->currentRow(), 0) + 1;
}

void FormProg::selectProgram(int prog)
{
    // A number outside 1 to 45, such as 0 for the playing program, leaves tab and selection alone.
    // Program 33 shows tab 1, row 2.
    if (prog >= 1 && prog <= UserPrograms) {
        m_ui->tabWidget->setCurrentIndex(0);
        m_ui->progwidget->selectRow(prog - 1);
    } else if (prog >= FirstPreset && prog <= LastProgram) {
        m_ui->tabWidget->setCurrentIndex(1);
        m_ui->effectwidget->selectRow(prog - FirstPreset);
    }
}

const std::uint8_t *FormProg::programData(int prog) const
{
    if (prog < 0 || prog >= BufferedPrograms)
        return nullptr;
    // Programs lie back to back, so program 2 starts at byte 1024. The pointer leads into the
    // page's own buffer, whose bytes change with later reads and are zeroed by a file save.
    return programBuffer.data() + prog * ProgramBytes;
}

QString FormProg::programName(int prog) const
{
    return prog >= 0 && prog <= LastProgram ? programNames[std::size_t(prog)] : QString();
}

bool FormProg::programUsed(int prog) const
{
    // Any nonzero flag byte counts as used; a number out of range counts as unused.
    return prog >= 0 && prog <= LastProgram && usedFlags[std::size_t(prog)] != 0;
}
