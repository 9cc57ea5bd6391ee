/*
 * Lets the user pick one of the device's program slots and store, recall, rename, delete or
 * transfer it. The form is loaded at run time and its widgets are looked up by name, so each may
 * be missing and is checked before use. Clicking a row sets m_currentProgram, which counts from 1
 * and which the button handlers act on. The handlers do not redraw the table themselves:
 * onRefresh() rereads the slots from the device and then sets which buttons can be used.
 */
#include "CDialogProg.h"

#include "CDialogInput.h"
#include "FileDialogs.h"
#include "IDEVICE.h"
#include "RuntimeForm.h"
#include "WindowContext.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Gives null when the form did not load or has no such widget of that type, so callers must check
// the result. The names have to match the object names in the .ui file.
template <typename T>
T *child(QWidget *form, const char *name)
{
    return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

constexpr int RowHeight = 15;
constexpr int IdColumnWidth = 30;
constexpr int FlagColumnWidth = 40;
constexpr int NameColumnMargin = 90;
constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t LastPrintable = 0x7E;

const char *const presetNames[] = {"rBtnPreset1", "rBtnPreset2", "rBtnPreset3", "rBtnPreset4", "rBtnPreset5"};

// A missing button counts as not checked.
bool checked(const QAbstractButton *b)
{
    return b && b->isChecked();
}

void enable(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// A typed name without a suffix gets the one of the file kind.
}

CDialogProg::CDialogProg(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
{
    QWidget *form = loadRuntimeForm(QStringLiteral(":/forms/DialogProg.ui"), this);
    progTable = child<QTableWidget>(form, "progTable");
    btnRefresh = child<QPushButton>(form, "btnRefresh");
    btnSave = child<QPushButton>(form, "btnSave");
    btnLoad = child<QPushButton>(form, "btnLoad");
    btnDelete = child<QPushButton>(form, "btnDelete");
    btnRename = child<QPushButton>(form, "btnRename");
    btnWrite = child<QPushButton>(form, "btnWrite");
    btnRead = child<QPushButton>(form, "btnRead");
    btnWriteAll = child<QPushButton>(form, "btnWriteAll");
    btnReadAll = child<QPushButton>(form, "btnReadAll");
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i] = child<QRadioButton>(form, presetNames[i]);
    gbxOutSource = child<QGroupBox>(form, "gbxOutSource");
    rBtnSourceB = child<QRadioButton>(form, "rBtnSourceB");
    rBtnSourceAB = child<QRadioButton>(form, "rBtnSourceAB");
    ckLink = child<QCheckBox>(form, "ckLink");
    btnRecallPreset = child<QPushButton>(form, "btnRecallPreset");
    btnClose = child<QPushButton>(form, "btnClose");

    auto *layout = new QVBoxLayout;
    if (form)
        layout->addWidget(form);
    setLayout(layout);
    setWindowTitle(QStringLiteral("Program Manager"));

    // Without the table the dialog still opens, and m_currentProgram keeps its initial value.
    if (progTable) {
        progTable->verticalHeader()->hide();
        // Rows are only added, never removed, so a form with more rows than slots keeps the extra
        // ones; onCellClicked() ignores them.
        if (progTable->rowCount() < SlotCount)
            progTable->setRowCount(SlotCount);
        progTable->setColumnWidth(0, IdColumnWidth);
        progTable->setColumnWidth(1, FlagColumnWidth);
        // The first two columns take 70 of the 90 pixels held back, which leaves 20 to spare: a
        // table 300 wide gets a name column of 210.
        progTable->setColumnWidth(2, progTable->width() - NameColumnMargin);
        for (int row = 0; row < SlotCount; ++row) {
            progTable->setRowHeight(row, RowHeight);
            // The cells are created once here; fillProgramTable() only changes the text of those
            // that exist.
            progTable->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
            progTable->setItem(row, 1, new QTableWidgetItem);
            progTable->setItem(row, 2, new QTableWidgetItem);
        }
        // selectRow() does not emit cellClicked, so the selection follows m_currentProgram here
        // and not the other way round.
        progTable->selectRow(m_currentProgram - 1);
        connect(progTable, &QTableWidget::cellClicked, this, &CDialogProg::onCellClicked);
    }
    updateProgramButtons();

    const std::pair<QPushButton *, void (CDialogProg::*)()> buttons[] = {
        {btnRefresh, &CDialogProg::onRefreshProg}, {btnSave, &CDialogProg::onSaveProg},
        {btnLoad, &CDialogProg::onLoadProg},       {btnDelete, &CDialogProg::onDelProg},
        {btnRename, &CDialogProg::onRenameProg},   {btnWrite, &CDialogProg::onWriteProg},
        {btnRead, &CDialogProg::onReadProg},       {btnWriteAll, &CDialogProg::onWriteAllProg},
        {btnReadAll, &CDialogProg::onReadAllProg},
    };
    // A handler is connected only where the form has the button, as connecting a null sender would
    // only produce a warning.
    for (const auto &[button, slot] : buttons) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    }
    for (QRadioButton *b : m_presets) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogProg::onPresetIndexChanged);
    }
    for (QRadioButton *b : {rBtnSourceB, rBtnSourceAB}) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogProg::onOutSourceChanged);
    }
    if (ckLink)
        connect(ckLink, &QCheckBox::clicked, this, &CDialogProg::onLinkChanged);
    if (btnClose)
        connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    updateProgramButtons();
    fillProgramTable();
}

CDialogProg::~CDialogProg()
{
}

// Gives exactly NameBytes bytes, padded with blanks and without a terminator. Longer input is cut,
// and each encoded byte outside 0x20 to 0x7E becomes a blank, so a character encoded as two such
// bytes leaves two blanks.
CDialogProg::Name CDialogProg::storedName(const QString &typed)
{
    Name name;
    name.fill(Blank);
    const QByteArray bytes = TextCodec::encode(typed);
    const int n = std::min<int>(int(bytes.size()), NameBytes);
    for (int i = 0; i < n; ++i) {
        const auto b = std::uint8_t(bytes[i]);
        name[std::size_t(i)] = b >= Blank && b <= LastPrintable ? b : Blank;
    }
    return name;
}

// An unused slot is shown from the blank buffer, without asking the device for a name.
QString CDialogProg::shownName(int prog) const
{
    Name name;
    name.fill(Blank);
    if (device()->isProgramUsed(prog))
        device()->programName(prog, name.data());
    return TextCodec::decode(QByteArrayView(name.data(), NameBytes));
}

void CDialogProg::fillProgramTable()
{
    if (!progTable)
        return;
    for (int row = 0; row < SlotCount; ++row) {
        const int prog = row + 1;
        const bool used = device()->isProgramUsed(prog);
        if (QTableWidgetItem *flag = progTable->item(row, 1))
            flag->setText(used ? QStringLiteral("YES") : QString());
        if (QTableWidgetItem *name = progTable->item(row, 2))
            name->setText(shownName(prog));
    }
    // Selects the current program's row again after each fill, so the highlight agrees with what
    // the buttons act on.
    progTable->selectRow(m_currentProgram - 1);
}

// Save stays enabled for an unused slot, since storing is how a slot gets filled. The source group
// belongs to the third and fourth presets and the link box to the first two; the fifth enables
// neither.
void CDialogProg::updateProgramButtons()
{
    const bool used = device()->isProgramUsed(m_currentProgram);
    for (QPushButton *b : {btnLoad, btnDelete, btnWrite, btnRename})
        enable(b, used);
    enable(gbxOutSource, checked(m_presets[2]) || checked(m_presets[3]));
    enable(ckLink, checked(m_presets[0]) || checked(m_presets[1]));
}

// The refresh code is not looked at: any refresh rereads all slots.
void CDialogProg::onRefresh(int, int, int)
{
    fillProgramTable();
    updateProgramButtons();
}

void CDialogProg::onCellClicked(int row, int)
{
    if (row < 0 || row >= SlotCount)
        return;
    // Table rows count from 0 and programs from 1, so row 0 is program 1.
    m_currentProgram = row + 1;
    updateProgramButtons();
}

void CDialogProg::onRefreshProg()
{
    device()->reservedC();
}

// Writes to name only when the input is accepted; on false the caller must not use it, as it may
// never have been filled.
bool CDialogProg::askName(const QString &preset, Name &name)
{
    CDialogInput input(this);
    // Without this line edit the input dialog still opens, just without the preset text.
    if (auto *edit = input.findChild<QLineEdit *>(QStringLiteral("edtProgName")))
        edit->setText(preset);
    if (input.exec() != QDialog::Accepted)
        return false;
    name = storedName(input.progName());
    return true;
}

void CDialogProg::onSaveProg()
{
    Name name;
    if (askName(QString(), name))
        device()->storeProgram(m_currentProgram, name.data());
}

void CDialogProg::onLoadProg()
{
    device()->recallProgram(m_currentProgram);
}

void CDialogProg::onDelProg()
{
    device()->clearProgramUsed(m_currentProgram);
}

void CDialogProg::onRenameProg()
{
    // The present name is offered for editing, where saving starts from an empty one. Both paths
    // pass through storedName(), so the device gets a full-length padded name.
    Name old;
    device()->programName(m_currentProgram, old.data());
    Name name;
    if (askName(TextCodec::decode(QByteArrayView(old.data(), NameBytes)), name))
        device()->setProgramName(m_currentProgram, name.data());
}

// The store's record files are not settled yet: the calls below open, read
// and write nothing, so their results are not shown as an outcome.
void CDialogProg::runFileTransfer(bool save, const QString &caption, const QString &filter, bool all)
{
    const QString path = save ? FileDialogs::saveFileName(this, filter, caption)
                              : FileDialogs::openFileName(this, filter, caption);
    // An empty path ends the transfer before the device is called.
    if (path.isEmpty())
        return;
    device()->openProgramFile(path, save ? 1 : 0);
    // The file kind chosen by the caller has to agree with all: the .dpos callers pass true, the
    // .dpo callers false. Only the single transfers use m_currentProgram.
    if (all && save)
        device()->writeAllProgramsToFile();
    else if (all)
        device()->readAllProgramsFromFile();
    else if (save)
        device()->writeProgramToFile(m_currentProgram);
    else
        device()->readProgramFromFile(m_currentProgram);
}

void CDialogProg::onWriteProg()
{
    runFileTransfer(true, QStringLiteral("Save Program File"), QStringLiteral("Program File (*.dpo)"), false);
}

void CDialogProg::onReadProg()
{
    runFileTransfer(false, QStringLiteral("Open Program File"), QStringLiteral("Program File (*.dpo)"), false);
}

void CDialogProg::onWriteAllProg()
{
    runFileTransfer(true, QStringLiteral("Save Program Collection File"), QStringLiteral("Program File (*.dpos)"),
                    true);
}

void CDialogProg::onReadAllProg()
{
    runFileTransfer(false, QStringLiteral("Open Program Collection File"), QStringLiteral("Program File (*.dpos)"),
                    true);
}

void CDialogProg::onPresetIndexChanged()
{
    // The index counts from 0, so rBtnPreset3 gives 2. With no button checked the previous index
    // stays.
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        if (checked(m_presets[i])) {
            m_presetIndex = int(i);
            break;
        }
    }
    // The source group and the link box depend on the preset, so they are set again here.
    updateProgramButtons();
}

void CDialogProg::onOutSourceChanged()
{
    // Source B gives 0; anything else, a missing button included, gives 1.
    m_sourceFlag = checked(rBtnSourceB) ? 0 : 1;
}

void CDialogProg::onLinkChanged()
{
    m_linkFlag = checked(ckLink) ? 1 : 0;
}
