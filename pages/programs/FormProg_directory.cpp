// The program page's directory: reading the unit's entries, and showing
// each one in its row.
#include "FormProg.h"
#include "FormProg_p.h"

#include "CLongFlowGuard.h"
#include "ProgramFileIo.h"
#include "ProgramName.h"
#include "ProgramRanges.h"
#include "WindowContext.h"

#include "ui_FormProg.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int EntryBytes = 17;
constexpr int EntryNameOffset = 2;

// An entry read goes to the unit at most this many times.
constexpr int EntryPosts = 3;
// How long a posted read may take before it is posted again: longer than
// a full queue ahead of it and the protocol's own two tries.
constexpr int EntryPatienceMs = 1500;
// Reads in flight at once, so that the user's edits still find room in the
// queue.
constexpr int EntryWindow = 4;
constexpr int EntryPollMs = 10;
// With neither a post taken nor an entry arriving for this long, the unit
// or the queue is stuck and the read gives up.
constexpr int EntryStallMs = 8000;

const char *const FlagIcon = ":/buttons/images/but/progflag.png";

// The used mark; a drawn flag stands in when the skin picture is missing.
QIcon usedMarkIcon()
{
    static const QIcon icon = [] {
        QIcon fromSkin(QString::fromLatin1(FlagIcon));
        if (!fromSkin.availableSizes().isEmpty())
            return fromSkin;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(3, 2, 2, 12, Qt::darkGray);
        painter.fillRect(5, 2, 8, 6, QColor(0xd0, 0x30, 0x30));
        return QIcon(pixmap);
    }();
    return icon;
}
} // namespace

bool FormProg::isProgram(int prog)
{
    return prog >= 1 && prog <= LastProgram;
}

void FormProg::entryArrived(int prog)
{
    device()->replyMark().set(ReplyMark::Arrived);
    if (prog < 0 || prog > LastProgram)
        return;
    std::uint8_t entry[EntryBytes];
    for (int i = 0; i < EntryBytes; ++i)
        entry[i] = device()->programEntryByte(prog, i);
    // The entry reads as one zero-terminated string whose first two
    // characters (number and used flag) are dropped.
    QString name;
    if (entry[0] != 0 && entry[1] != 0)
        name = ProgramName::decode(entry + EntryNameOffset, EntryBytes - EntryNameOffset);
    const auto p = std::size_t(prog);
    m_entries[p] = Entry::Read;
    m_entryAwaited[p] = false;
    usedFlags[p] = entry[1];
    // An empty slot has nothing left of a write cut short.
    if (entry[1] == 0)
        m_halfWritten[p] = false;
    setProgramRow(prog, entry[1] == 1, name);
}

void FormProg::setProgramRow(int prog, bool used, const QString &name)
{
    if (prog < 0 || prog > LastProgram)
        return;
    programNames[std::size_t(prog)] = name;
    m_shownUsed[std::size_t(prog)] = used;
    showRow(prog);
}

void FormProg::showRow(int prog)
{
    if (!isProgram(prog))
        return;
    const auto p = std::size_t(prog);
    const bool zh = chinese();
    const bool unknown = m_entries[p] == Entry::Unknown;
    QString name = prog >= FirstPreset || m_shownUsed[p] ? programNames[p] : QString();
    if (m_halfWritten[p])
        name = (name.trimmed() + text(zh, " (未写完)", " (written in part)")).trimmed();
    if (unknown)
        name = text(zh, "(未能读取)", "(not read)");
    if (prog <= UserPrograms) {
        auto *mark = new QTableWidgetItem;
        if (unknown)
            mark->setText(QStringLiteral("?"));
        else if (m_shownUsed[p])
            mark->setIcon(usedMarkIcon());
        m_ui->progwidget->setItem(prog - 1, 1, mark);
        m_ui->progwidget->setItem(prog - 1, 2, new QTableWidgetItem(name));
    } else {
        m_ui->effectwidget->setItem(prog - FirstPreset, 1, new QTableWidgetItem(name));
    }
}

bool FormProg::entryUnknown(int prog) const
{
    return isProgram(prog) && m_entries[std::size_t(prog)] == Entry::Unknown;
}

bool FormProg::halfWritten(int prog) const
{
    return isProgram(prog) && m_halfWritten[std::size_t(prog)];
}

std::vector<int> FormProg::readEntries(const std::vector<int> &programs, const EntryProgress &progress)
{
    struct Asked {
        int prog;
        int posts = 0;
        QElapsedTimer since; // since the last post
    };
    std::vector<Asked> waiting;
    for (int p : programs) {
        if (!isProgram(p) || m_entryAwaited[std::size_t(p)])
            continue;
        m_entryAwaited[std::size_t(p)] = true;
        waiting.push_back({p, 0, QElapsedTimer()});
    }
    const auto patient = [](const Asked &a) { return a.posts > 0 && a.since.elapsed() < EntryPatienceMs; };

    BusyLevel busy(*device());
    std::vector<int> failed;
    int arrived = 0;
    QElapsedTimer lastProgress;
    lastProgress.start();
    const FlowPace::Waits pace = WindowContext::of(this).pace();
    while (!waiting.empty() && CLongFlowGuard::goesOn(device()) && lastProgress.elapsed() < EntryStallMs) {
        // Only an entry that has arrived counts as read.
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (!m_entryAwaited[std::size_t(it->prog)]) {
                it = waiting.erase(it);
                lastProgress.restart();
                if (progress)
                    progress(++arrived);
            } else if (it->posts >= EntryPosts && !patient(*it)) {
                failed.push_back(it->prog);
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        int inFlight = int(std::count_if(waiting.begin(), waiting.end(), patient));
        for (Asked &a : waiting) {
            if (inFlight >= EntryWindow)
                break;
            if (patient(a))
                continue;
            // A post the full queue refuses is made again on a later round.
            if (!device()->readProgramEntry(a.prog))
                break;
            ++a.posts;
            a.since.start();
            ++inFlight;
            lastProgress.restart();
        }
        pace.look(EntryPollMs);
    }
    for (const Asked &a : waiting)
        if (m_entryAwaited[std::size_t(a.prog)])
            failed.push_back(a.prog);
    for (int p : failed) {
        m_entryAwaited[std::size_t(p)] = false;
        m_entries[std::size_t(p)] = Entry::Unknown;
        showRow(p);
    }
    std::sort(failed.begin(), failed.end());
    return failed;
}

bool FormProg::readAllEntries(const EntryProgress &progress, const std::function<void()> &readsOver)
{
    std::vector<int> all;
    for (int p = 1; p <= LastProgram; ++p)
        all.push_back(p);
    const std::vector<int> failed = readEntries(all, progress);
    if (readsOver)
        readsOver();
    reportUnreadEntries(failed);
    return failed.empty();
}

void FormProg::reportUnreadEntries(const std::vector<int> &failed)
{
    // A session that ended has told the user already.
    if (failed.empty() || !CLongFlowGuard::goesOn(device()))
        return;
    const bool zh = chinese();
    ProgramFileIo::showMessage(*this, text(zh, "刷新", "Refresh"),
                               text(zh, "程式 %1 未能从机器读取.", "Program %1 could not be read from the unit.")
                                   .arg(programRanges(failed)));
}

void FormProg::forgetDirectoryWhenOffline()
{
    // Another session may meet another unit, or one changed meanwhile: what
    // was read is no longer known, though the rows still show it.
    const bool online = device()->isOnline() >= 1;
    if (m_wasOnline && !online)
        for (Entry &e : m_entries)
            if (e == Entry::Read)
                e = Entry::Unread;
    m_wasOnline = online;
}
