/*
 * Copies fixed-size program images between the unit and a file, one program or a whole range at a
 * time. The Kind picks a KindInfo row with the range, suffix, texts, progress steps and pauses, so
 * save() and load() each keep one flow for both kinds. Images pass through the page: a save reads
 * into its program data and commits that to the file, while a load puts each image into
 * scratchImage and writes it from there. CLongFlowGuard decides whether the range loops may go on
 * talking to the unit.
 */
#include "CProgramFiles.h"

#include "CLongFlowGuard.h"
#include "FileDialogs.h"
#include "FormProg.h"
#include "IDEVICE.h"
#include "ProgramFileIo.h"
#include "WholeFileWriter.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {
constexpr int ReadTries = 21;
constexpr int Bytes = FormProg::ProgramBytes;

QString text(bool chinese, const char *zh, const char *en)
{
    return QString::fromUtf8(chinese ? zh : en);
}
}

// What tells the user program files from the preset files.
struct CProgramFiles::KindInfo {
    // A whole-range file holds count images back to back, the first one belonging to program
    // first.
    int first;
    int count;
    const char *singleSuffix;
    const char *saveFilterZh;
    const char *saveFilterEn;
    const char *loadFilterZh;
    const char *loadFilterEn;
    const char *saveLabelZh;
    const char *saveLabelEnSingle;
    const char *saveLabelEnAll;
    const char *loadLabelZh;
    int saveProgressStep;   // progress while saving program p: step * p + base
    int saveProgressBase;
    int loadProgressStep;   // progress while loading the n-th program: step * n
    int readPauseMs;        // between the reads of a save
    bool deleteUnused;      // a loaded image without the used flag deletes its program
    int pauseBeforeEntries; // after each program of a load
    int pauseAfterEntries;
};

const CProgramFiles::KindInfo &CProgramFiles::info(Kind kind)
{
    // For programs 1 to 30 the save's progress runs from 3 to 90, which leaves room for the 97 and
    // 100 set after the loop.
    static const KindInfo user{1, FormProg::UserPrograms, ".sgd",
                               "单个预置文件(*.sgd);;全部预置文件 (*.agd)",
                               "single program File (*.sgd);;All program Files (*.agd)",
                               "单个用户程式文件 (*.sgd);;全部用户程式文件(*.agd)",
                               "single program File (*.sgd);;All program Files (*.agd)",
                               "保存到文件...", "Save to files...", "Save to file...",
                               "从电脑下载文件到机器",
                               3, 0, 3, 200, true, 0, 600};
    // The count includes both ends: 45 - 31 + 1 = 15. The negative base starts the save's progress
    // at zero: program 31 gives 6 * 31 - 186 = 0 and program 45 gives 84. A load counts from n = 1
    // instead, so it needs no base and runs from 6 to 90.
    static const KindInfo presets{FormProg::FirstPreset, FormProg::LastProgram - FormProg::FirstPreset + 1, ".sed",
                                  "单个预置文件 (*.sed);;全部预置文件 (*.aed)",
                                  "single effect File (*.sed);;All effect Files (*.aed)",
                                  "单个预置文件 (*.sed);;全部预置文件 (*.aed)",
                                  "single effect File (*.sed);;All effect Files (*.aed)",
                                  "保存到电脑...", "Save to file...", "Save to file...",
                                  "从电脑下载文件到机器.",
                                  6, -6 * FormProg::FirstPreset, 6, 150, false, 300, 500};
    return kind == Kind::Presets ? presets : user;
}

// Returns at the first read that succeeds. The guard is asked before each try, so an ended session
// gives false without using up the remaining tries.
bool CProgramFiles::readWithRetries(int prog)
{
    for (int i = 0; i < ReadTries && CLongFlowGuard::goesOn(m_page.device()); ++i)
        if (m_page.readProgramFromUnit(prog))
            return true;
    return false;
}

bool CProgramFiles::save(Kind kind)
{
    const KindInfo &k = info(kind);
    const bool zh = m_page.chinese();
    const QString path = FileDialogs::saveFileName(&m_page, text(zh, k.saveFilterZh, k.saveFilterEn));
    if (path.isEmpty())
        return false;
    const bool single = ProgramFileIo::isSingleFileName(path, QString::fromLatin1(k.singleSuffix));
    // Opened before the unit is read, so a file that cannot be opened ends the save without a long
    // transfer first.
    std::unique_ptr<WholeFileWriter> file = ProgramFileIo::openForWriting(m_page, path, (single ? 1 : k.count) * Bytes);
    if (!file)
        return false;
    m_page.beginProgress(text(zh, k.saveLabelZh, single ? k.saveLabelEnSingle : k.saveLabelEnAll),
                         text(zh, "保存", "Save"));

    // The file takes only what the unit gave completely.
    QByteArray bytes;
    bool ok = true;
    if (single) {
        const int p = m_page.currentProgram();
        ok = m_page.readProgramFromUnit(p) && m_page.allChunksReceived(p);
        if (ok) {
            m_page.clearChunkFlags(p);
            bytes = QByteArray(reinterpret_cast<const char *>(m_page.programData(p)), Bytes);
        }
    } else {
        m_page.setProgress(0);
        const int last = k.first + k.count - 1;
        for (int p = k.first; p <= last && ok; ++p) {
            // Cleared before the read, so that the check after the loop judges the chunks of this
            // read and not those of an earlier one.
            m_page.clearChunkFlags(p);
            m_page.setProgress(k.saveProgressStep * p + k.saveProgressBase);
            ok = readWithRetries(p);
            QCoreApplication::processEvents();
            m_page.pause(k.readPauseMs);
        }
        m_page.setProgress(97);
        // A read that returned true still counts only if its chunks are all there; one incomplete
        // program fails the whole file.
        for (int p = k.first; p <= last && ok; ++p)
            ok = m_page.allChunksReceived(p);
        m_page.setProgress(100);
        // Takes the whole range through one pointer, which relies on the page keeping its program
        // images contiguous and in program order, Bytes apart.
        if (ok)
            bytes = QByteArray(reinterpret_cast<const char *>(m_page.programData(k.first)), k.count * Bytes);
    }
    if (!ok) {
        // On this path bytes is still empty, so the writer is cancelled and never reaches
        // commit().
        file->cancel();
        // A session that ended has told the user already.
        if (CLongFlowGuard::goesOn(m_page.device()))
            ProgramFileIo::showMessage(m_page, text(zh, "保存", "Save"), QStringLiteral("读取数据出错..."));
        return false;
    }
    return ProgramFileIo::commit(m_page, *file, bytes);
}

// Sends whatever scratchImage holds, so the caller must copy the program's image there first.
bool CProgramFiles::writeOne(int prog)
{
    const char *src = reinterpret_cast<const char *>(m_page.scratchImage.data());
    return m_page.writeProgramToUnit(src, prog);
}

bool CProgramFiles::load(Kind kind)
{
    const KindInfo &k = info(kind);
    const bool zh = m_page.chinese();
    const QString path = FileDialogs::openFileName(&m_page, text(zh, k.loadFilterZh, k.loadFilterEn));
    if (path.isEmpty())
        return false;
    std::unique_ptr<QFile> file = ProgramFileIo::openForReading(m_page, path, zh);
    if (!file)
        return false;
    // Unlike save(), the decision gets the file's real size as well as its name, with the two
    // sizes a single or a whole-range file would have.
    const bool single =
        ProgramFileIo::isSingleFile(path, QString::fromLatin1(k.singleSuffix), file->size(), Bytes, k.count * Bytes);
    const QByteArray bytes = ProgramFileIo::readExactly(*file, (single ? 1 : k.count) * Bytes);
    // An empty result is treated as a file of the wrong size; it cannot be a valid one, since at
    // least one image is asked for.
    if (bytes.isEmpty()) {
        ProgramFileIo::showWrongSize(m_page, zh);
        return false;
    }
    std::vector<FormProg::LoadStep> steps;
    if (single) {
        steps.push_back({m_page.currentProgram(), true});
    } else {
        // The first byte of an image is its used flag. For user programs, n = 2 looks at byte 1024
        // and plans a write of program 3 if it is 1, otherwise a deletion. Presets are planned as
        // writes whatever the flag says.
        for (int n = 0; n < k.count; ++n)
            steps.push_back({k.first + n, !k.deleteUnused || bytes[n * Bytes] == 1});
    }
    // Nothing has gone to the unit yet, so declining here leaves it untouched.
    if (!m_page.confirmLoad(steps, false))
        return false;
    m_page.beginProgress(text(zh, k.loadLabelZh, "Download files to unit."), text(zh, "下载", "Download"));

    // Once a program fails, it and every one after it stay as the unit had them.
    std::vector<int> unwritten;
    std::vector<int> undeleted;
    if (single) {
        // A single file goes to the program of the current row, whatever it was saved from.
        std::copy(bytes.begin(), bytes.end(), m_page.scratchImage.begin());
        const int p = steps.front().program;
        // The second call runs only if the first failed, so a single program gets two attempts,
        // while one in a range gets one.
        if (!writeOne(p) && !writeOne(p))
            unwritten.push_back(p);
        m_page.pause(300);
        m_page.device()->readProgramEntry(p);
        m_page.device()->readProgramEntry(p);
    } else {
        // n counts from 1 for the progress, but steps and images count from 0: n = 2 takes
        // steps[1] and the image at byte 512.
        for (int n = 1; n <= k.count; ++n) {
            const FormProg::LoadStep &step = steps[std::size_t(n - 1)];
            const int p = step.program;
            // One failed write stops the rest: if program 5 of 30 fails, 5 to 30 are all listed as
            // unwritten. A failed deletion goes to the other list and does not stop the loop.
            if (!unwritten.empty() || !CLongFlowGuard::goesOn(m_page.device())) {
                unwritten.push_back(p);
                continue;
            }
            m_page.selectProgram(p);
            m_page.setProgress(k.loadProgressStep * n);
            const char *image = bytes.constData() + (n - 1) * Bytes;
            std::copy(image, image + Bytes, m_page.scratchImage.begin());
            bool ok = true;
            if (step.writes)
                ok = writeOne(p);
            else if (!m_page.deleteProgramFromUnit(p))
                undeleted.push_back(p);
            m_page.pause(k.pauseBeforeEntries);
            m_page.device()->readProgramEntry(p);
            m_page.device()->readProgramEntry(p);
            m_page.pause(k.pauseAfterEntries);
            // Recorded only after the entry has been read back, so the failed program still gets
            // that step; the ones after it are skipped entirely.
            if (!ok)
                unwritten.push_back(p);
        }
        m_page.setProgress(100);
    }
    if (unwritten.empty() && undeleted.empty())
        return true;
    ProgramFileIo::showUnconfirmed(m_page, zh, {unwritten, halfWrittenOf(unwritten), undeleted, {}});
    return false;
}

// Asks the page about each program and keeps the order given. The whole-unit load uses it too, for
// its own list of unwritten programs.
std::vector<int> CProgramFiles::halfWrittenOf(const std::vector<int> &programs) const
{
    std::vector<int> half;
    for (int p : programs)
        if (m_page.halfWritten(p))
            half.push_back(p);
    return half;
}
