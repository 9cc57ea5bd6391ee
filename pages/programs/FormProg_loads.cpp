// The question a file load asks before it changes what the unit holds.
#include "FormProg.h"
#include "FormProg_p.h"

#include "CLongFlowGuard.h"
#include "YesNoQuestion.h"

#include <QStringList>

bool FormProg::mayHoldProgram(int prog) const
{
    if (!isProgram(prog))
        return false;
    const auto p = std::size_t(prog);
    return m_entries[p] != Entry::Read || usedFlags[p] != 0 || m_halfWritten[p];
}

bool FormProg::confirmLoad(const std::vector<LoadStep> &steps, bool replacesSetup)
{
    // Entries not read in this session are read first, so that the
    // question counts what the unit holds now; one that cannot be read
    // counts as held.
    std::vector<int> unread;
    for (const LoadStep &s : steps)
        if (isProgram(s.program) && m_entries[std::size_t(s.program)] != Entry::Read)
            unread.push_back(s.program);
    if (!unread.empty())
        readEntries(unread);
    // A session that ended meanwhile has nothing left to load into.
    if (!CLongFlowGuard::goesOn(device()))
        return false;

    int deleted = 0;
    int overwritten = 0;
    for (const LoadStep &s : steps)
        if (mayHoldProgram(s.program))
            ++(s.writes ? overwritten : deleted);
    if (!deleted && !overwritten && !replacesSetup)
        return true;

    const bool zh = chinese();
    QStringList lines{text(zh, "下载文件到机器将:", "Downloading the file to the unit will:")};
    if (deleted)
        lines << text(zh, "删除 %1 个程式", "delete %1 programs").arg(deleted);
    if (overwritten)
        lines << text(zh, "覆盖 %1 个程式", "overwrite %1 programs").arg(overwritten);
    if (replacesSetup)
        lines << text(zh, "替换设置、红外表和RS-232表", "replace the setup, infrared and RS-232 tables");
    lines << text(zh, "你想下载?", "Do you download?");
    return askYesNo(this, zh, text(zh, "下载", "Download"), lines.join(QLatin1Char('\n')));
}
