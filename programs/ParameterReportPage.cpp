/*
 * Connects the parameter report to the program page by filling a host with callbacks for device
 * state, file choice and program reading, then running the export on it.
 */
#include "ParameterReportPage.h"

#include "CHALDENQ.h"
#include "CParameterReportExport.h"
#include "FormProg.h"
#include "IDEVICE.h"
#include "ProgramFileIo.h"

void exportParameterReport(FormProg *page)
{
    if (!page)
        return;
    CParameterReportExport::Host host;
    host.parent = page;
    // Taken once here, so selecting another row later does not change this number.
    host.program = page->currentProgram();
    host.online = [] { return appObject->device->isOnline() != 0; };
    host.chinese = [] { return appObject->device->language() != 0; };
    host.chooseFile = [](QWidget *parent, bool chinese) {
        return ProgramFileIo::chooseFile(parent, true,
                                         chinese ? QStringLiteral("效果文本文件 (*.txt);;效果Excel文件(*.xls)")
                                                 : QStringLiteral("Effect txt File (*.txt);;Effect Excel File(*.xls)"));
    };
    host.readProgram = [page](int program) -> std::optional<ProgramImage> {
        // Cleared before the read, so that chunks received earlier cannot make allChunksReceived
        // pass for this one. A failed or partial read, or missing data, gives no image.
        page->clearChunkFlags(program);
        if (!page->readProgramFromUnit(program) || !page->allChunksReceived(program))
            return std::nullopt;
        const std::uint8_t *data = page->programData(program);
        std::optional<ProgramImage> image =
            data ? ProgramImage::fromBytes(data, ProgramImage::Size) : std::nullopt;
        page->clearChunkFlags(program);
        return image;
    };
    CParameterReportExport(std::move(host)).run();
}
