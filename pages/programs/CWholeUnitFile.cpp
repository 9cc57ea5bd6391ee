/*
 * Saves and restores the unit's whole state as one file: three tables followed by the programs. A
 * save copies the tables from the setup and system pages into member arrays, reads the programs
 * through CProgramFiles, then joins both into one block. A load splits the file back into those
 * arrays, writes or deletes each program, and lets sendTables() pass the tables through their
 * pages to the unit. Failures are gathered and shown together at the end. Both directions need the
 * setup and system pages to exist.
 */
#include "CWholeUnitFile.h"

#include "CLongFlowGuard.h"
#include "CProgramFiles.h"
#include "ConfirmedWrite.h"
#include "FileDialogs.h"
#include "FormDeviceSetup.h"
#include "FormMainVol.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "IDEVICE.h"
#include "ProgramFileIo.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "WholeFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>

#include <algorithm>
#include <functional>

namespace {
// FileBytes in the class counts 512 bytes per program while the copying here uses this constant,
// so the two must stay equal.
constexpr int Bytes = FormProg::ProgramBytes;

QString text(bool chinese, const char *zh, const char *en)
{
    return QString::fromUtf8(chinese ? zh : en);
}

}

// The host must exist before the page built on it, which the order of the member declarations
// ensures. The same order destroys the page first, before its host.
CWholeUnitFile::CWholeUnitFile(FormProg &page)
    : m_page(page)
    , m_hiddenHost(WindowContext::host(WindowContext::of(&page)))
    , m_hiddenVolumePage(std::make_unique<FormMainVol>(m_hiddenHost.get()))
{
    m_hiddenVolumePage->setObjectName(QStringLiteral("formmainvol_file"));
}

// Defined here because the header only forward-declares FormMainVol and QWidget, and unique_ptr
// needs the complete types to delete them.
CWholeUnitFile::~CWholeUnitFile() = default;

bool CWholeUnitFile::save()
{
    const bool zh = m_page.chinese();
    if (!m_page.m_setupPage || !m_page.m_systemPage)
        return false;
    const DeviceSetupBlock &setup = m_page.m_setupPage->setupBlock();
    // The tables are copied before the file dialog opens, so the file holds them as they were when
    // the save began.
    std::copy(setup.bytes().begin(), setup.bytes().end(), adfSetupBlock.begin());
    // The two mode flags come from the device, replacing whatever the setup page's block holds in
    // those places.
    adfSetupBlock[SetupIndex::ManualFlag] = m_page.device()->manualMode();
    adfSetupBlock[SetupIndex::DanceFlag] = m_page.device()->danceMode();
    std::copy(m_page.m_systemPage->irKeys.bytes.begin(), m_page.m_systemPage->irKeys.bytes.end(), adfIrTable.begin());
    std::copy(m_page.m_systemPage->rs232Commands.bytes.begin(), m_page.m_systemPage->rs232Commands.bytes.end(),
              adfRs232Table.begin());

    const QString path = FileDialogs::saveFileName(&m_page,
                                                   text(zh, "整机数据文件 (*.adf)", "All data File (*.adf)"));
    if (path.isEmpty())
        return false;
    std::unique_ptr<WholeFileWriter> file = ProgramFileIo::openForWriting(m_page, path, FileBytes);
    if (!file)
        return false;
    m_page.beginProgress(text(zh, "保存全部数据到文件...", "Save all data to file..."), text(zh, "保存", "Save"));
    m_page.setProgress(0);
    // Raised for the whole transfer; both the failure and the success path below must bring it
    // back to 0.
    m_page.device()->setBusyLevel(100);

    CProgramFiles reader(m_page);
    bool ok = true;
    // The progress reaches 90 at program 45. The first program that cannot be read ends the loop,
    // since a partial file is not wanted.
    for (int p = 1; p <= Programs && ok; ++p) {
        m_page.clearChunkFlags(p);
        m_page.setProgress(2 * p);
        ok = reader.readWithRetries(p);
        QCoreApplication::processEvents();
        m_page.pause(200);
    }
    for (int p = 1; p <= Programs && ok; ++p)
        ok = m_page.allChunksReceived(p);
    if (!ok) {
        const QString failed = QStringLiteral("读取数据出错...");
        m_page.progressDialog()->setLabelText(failed);
        m_page.pause(200);
        m_page.setProgress(100);
        // The box must take the mouse.
        m_page.device()->setBusyLevel(0);
        file->cancel();
        // A session that ended has told the user already.
        if (CLongFlowGuard::goesOn(m_page.device()))
            ProgramFileIo::showMessage(m_page, text(zh, "保存", "Save"), failed);
        return false;
    }
    m_page.setProgress(100);
    m_page.device()->setBusyLevel(0);

    QByteArray bytes;
    bytes.reserve(FileBytes);
    // This order has to match the offsets load() uses: setup at 0, infrared at 64, RS-232 at 128,
    // then the programs from 192.
    for (const auto *table : {&adfSetupBlock, &adfIrTable, &adfRs232Table})
        bytes.append(reinterpret_cast<const char *>(table->data()), TableBytes);
    // One append covers all the programs, so their images must lie contiguously from program 1.
    // The total is 192 + 45 * 512 = 23,232 bytes.
    bytes.append(reinterpret_cast<const char *>(m_page.programData(1)), Programs * Bytes);
    return ProgramFileIo::commit(m_page, *file, bytes);
}

bool CWholeUnitFile::load()
{
    const bool zh = m_page.chinese();
    // A load needs the unit online before the user is asked for a file; a save has no such check
    // here.
    if (!m_page.m_setupPage || !m_page.m_systemPage || m_page.device()->isOnline() < 1)
        return false;
    const QString path = FileDialogs::openFileName(&m_page,
                                                   text(zh, "整机数据文件 (*.adf)", "All program File (*.adf)"));
    if (path.isEmpty())
        return false;
    std::unique_ptr<QFile> file = ProgramFileIo::openForReading(m_page, path, zh);
    if (!file)
        return false;
    const QByteArray bytes = ProgramFileIo::readExactly(*file, FileBytes);
    file->close();
    if (bytes.isEmpty()) {
        ProgramFileIo::showWrongSize(m_page, zh);
        return false;
    }
    // Copies one table without a bounds check of its own; it relies on readExactly() having
    // delivered the full FileBytes.
    auto take = [&bytes](int offset, std::array<std::uint8_t, TableBytes> &dst) {
        std::copy(bytes.begin() + offset, bytes.begin() + offset + TableBytes, dst.begin());
    };
    take(SetupOffset, adfSetupBlock);
    take(IrOffset, adfIrTable);
    take(Rs232Offset, adfRs232Table);

    std::vector<FormProg::LoadStep> steps;
    // A program is written only if its first byte is 1, otherwise it is deleted. Program 2, for
    // example, is judged by byte 192 + 512 = 704.
    for (int n = 1; n <= Programs; ++n)
        steps.push_back({n, bytes[ProgramsOffset + (n - 1) * Bytes] == 1});
    // The file's tables already sit in the member arrays, but declining here leaves the pages and
    // the unit as they were.
    if (!m_page.confirmLoad(steps, true))
        return false;
    m_page.beginProgress(text(zh, "从电脑下载文件到机器", "Download files to unit."), text(zh, "下载", "Download"));
    m_page.device()->setBusyLevel(100);

    // A program that fails goes unwritten, the rest still go; the user is
    // told at the end of everything the unit did not confirm.
    ProgramFileIo::UnconfirmedWrites missed;
    for (const FormProg::LoadStep &step : steps) {
        const int n = step.program;
        // Once the session has ended (the unit's port lost) or the window
        // closes, nothing more goes.
        if (!CLongFlowGuard::goesOn(m_page.device())) {
            missed.unwritten.push_back(n);
            continue;
        }
        m_page.selectProgram(n);
        m_page.setProgress(2 * n);
        const char *image = bytes.constData() + ProgramsOffset + (n - 1) * Bytes;
        std::copy(image, image + Bytes, m_page.scratchImage.begin());
        if (step.writes) {
            if (!m_page.writeProgramToUnit(reinterpret_cast<const char *>(m_page.scratchImage.data()), n))
                missed.unwritten.push_back(n);
        } else if (!m_page.deleteProgramFromUnit(n)) {
            missed.undeleted.push_back(n);
        }
        m_page.device()->readProgramEntry(n);
        m_page.device()->readProgramEntry(n);
        m_page.pause(100);
        m_page.pause(500);
    }

    // Called even when the session has ended; it then sends nothing and returns all three tables
    // as unconfirmed.
    missed.tables = sendTables();
    // The refresh depends on the tables alone: programs that were missed do not hold it back, but
    // a single unconfirmed table does.
    if (missed.tables.empty()) {
        m_page.device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        m_page.pause(200);
    }
    m_page.setProgress(100);
    m_page.device()->setBusyLevel(0);
    if (missed.empty())
        return true;
    // Narrows the unwritten programs to those the page reports as half-written, so the message can
    // tell them apart.
    missed.halfWritten = CProgramFiles(m_page).halfWrittenOf(missed.unwritten);
    ProgramFileIo::showUnconfirmed(m_page, zh, missed);
    return false;
}

std::vector<ProgramFileIo::UnitTable> CWholeUnitFile::sendTables()
{
    using ProgramFileIo::UnitTable;
    IDEVICE *dev = m_page.device();
    FormDeviceSetup &setupPage = *m_page.m_setupPage;
    FormSystemSetup &systemPage = *m_page.m_systemPage;
    // Each table goes from its page, which shows the file's table first (the
    // setup page brings it into range). One the unit does not confirm puts
    // the page back to what it showed; then every table is read back, so
    // that the pages show what the unit took (the infrared table's answer
    // reloads the RS-232 page too, so one read alone would not do).
    struct TableStep
    {
        UnitTable table;
        std::uint8_t command;
        // A pointer to member lets one loop call a different IDEVICE function for each table.
        int (IDEVICE::*send)(const unsigned char *);
        const std::array<std::uint8_t, TableBytes> &file;
        // Points into the page's live data, so writing through it changes what the page's show
        // function displays.
        std::uint8_t *page; // TableBytes of the page's copy
        std::function<void()> show;
        int pauseMs; // the unit's time to take it
        int progress;
    };
    // The progress values carry on from the 90 that the last program reached.
    const TableStep tableSteps[] = {
        {UnitTable::Setup, ProtocolCommand::SetupBlockWrite, &IDEVICE::setSetupBlock, adfSetupBlock,
         setupPage.setupBlock().data(), [&] { setupPage.applySetupToWidgets(); }, 500, 96},
        {UnitTable::Infrared, ProtocolCommand::IrTableWrite, &IDEVICE::setIrKeyTable, adfIrTable,
         systemPage.irKeys.data(), [&] { systemPage.irTableToWidgets(); }, 1000, 97},
        {UnitTable::Rs232, ProtocolCommand::Rs232TableWrite, &IDEVICE::setRs232Table, adfRs232Table,
         systemPage.rs232Commands.data(), [&] { systemPage.rs232TableToWidgets(); }, 1000, 98},
    };
    std::vector<UnitTable> unsent;
    for (const TableStep &t : tableSteps) {
        if (!CLongFlowGuard::goesOn(dev)) {
            unsent.push_back(t.table);
            continue;
        }
        // Kept so that an unconfirmed write can put the page's former table back.
        std::array<std::uint8_t, TableBytes> shown{};
        std::copy(t.page, t.page + TableBytes, shown.begin());
        // The order matters: the file's table goes into the page, show() may adjust it there, and
        // the send then takes the page's bytes, not the file's. Sending first would miss the setup
        // page's range correction.
        std::copy(t.file.begin(), t.file.end(), t.page);
        t.show();
        // A failure here does not end the loop; the next table is still tried as long as the
        // session lasts.
        if (!ConfirmedWrite::send(*dev, t.command, [&] { return (dev->*t.send)(t.page); })) {
            std::copy(shown.begin(), shown.end(), t.page);
            t.show();
            unsent.push_back(t.table);
            continue;
        }
        m_page.pause(t.pauseMs);
        m_page.setProgress(t.progress);
    }
    // With the session gone there is nothing to read back from and no unit to set the modes on.
    if (!CLongFlowGuard::goesOn(dev))
        return unsent;
    // Needed only after a failure; when every table was confirmed, the pages already show what was
    // sent.
    if (!unsent.empty())
        for (int (IDEVICE::*read)() : {&IDEVICE::readSetupBlock, &IDEVICE::readIrKeyTable, &IDEVICE::readRs232Table})
            (dev->*read)();

    // The modes come from the file's own setup block, not from the setup page's copy, which may
    // have been adjusted or put back.
    DeviceSetupBlock modes;
    std::copy(adfSetupBlock.begin(), adfSetupBlock.end(), modes.data());
    m_hiddenVolumePage->applySetupBlock(modes);
    m_page.pause(500);
    m_page.setProgress(99);
    return unsent;
}
