/*
 * Carries one program from the unit to a report file in a fixed chain: online check, file name,
 * second online check, read, save. A step that fails returns its own Outcome at once, so the save
 * is reached only when the earlier steps succeeded. The Host callbacks supply the unit's state,
 * the language and the program data.
 */
#include "CParameterReportExport.h"

#include "FileDialogs.h"
#include "ParameterReport.h"
#include "WarningBox.h"

CParameterReportExport::CParameterReportExport(Host host)
    : m_host(std::move(host))
{
}

bool CParameterReportExport::chinese() const
{
    // A host without a language callback gets the Chinese texts; calling an empty std::function
    // would throw, hence the test first.
    return !m_host.chinese || m_host.chinese();
}

void CParameterReportExport::warnOffline() const
{
    const bool zh = chinese();
    showWarning(m_host.parent, zh ? QStringLiteral("保存") : QStringLiteral("Save"),
                zh ? QStringLiteral("在连机状态下，才能使用此功能.")
                   : QStringLiteral("Please use this function in online mode."));
}

CParameterReportExport::Outcome CParameterReportExport::run()
{
    // A missing callback counts as offline. The lambda asks the host afresh at each of its two
    // calls.
    const auto online = [this] { return m_host.online && m_host.online(); };
    if (!online()) {
        warnOffline();
        return Outcome::Offline;
    }
    const bool zh = chinese();
    const QString path = FileDialogs::saveFileName(
        m_host.parent, zh ? QStringLiteral("效果文本文件 (*.txt);;效果Excel文件(*.xls)")
                          : QStringLiteral("Effect txt File (*.txt);;Effect Excel File(*.xls)"));
    if (path.isEmpty())
        return Outcome::Cancelled;

    // The report describes the program as the unit holds it now, so a unit
    // that went away while the dialog was open ends the export here.
    if (!online()) {
        warnOffline();
        return Outcome::Offline;
    }
    // Without a reader the result is empty too, so that case also ends in ReadFailed.
    const std::optional<ProgramImage> image =
        m_host.readProgram ? m_host.readProgram(m_host.program) : std::nullopt;
    if (!image) {
        showWarning(m_host.parent, zh ? QStringLiteral("读参数") : QStringLiteral("Read"),
                    zh ? QStringLiteral("读参数出错") : QStringLiteral("Read error."));
        return Outcome::ReadFailed;
    }

    QString error;
    if (!ParameterReport::save(path, *image, &error)) {
        showWarning(m_host.parent, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(path, error));
        return Outcome::WriteFailed;
    }
    return Outcome::Written;
}
