/*
 * Wires the report export to the program page through callbacks and runs it; they hold the bare
 * page pointer, so the page must outlive run().
 */
#include "ParameterReportPage.h"

#include "CParameterReportExport.h"
#include "FormProg.h"
#include "IDEVICE.h"

void exportParameterReport(FormProg *page)
{
    if (!page)
        return;
    CParameterReportExport::Host host;
    host.parent = page;
    host.program = page->currentProgram();
    host.online = [page] { return page->device()->isOnline() != 0; };
    host.chinese = [page] { return page->device()->language() != 0; };
    host.readProgram = [page](int program) -> std::optional<ProgramImage> {
        page->clearChunkFlags(program);
        // For a number outside the buffer readProgramFromUnit() reads program 1 instead;
        // allChunksReceived() then refuses the number asked for, so program 1 is not reported
        // under it.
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
