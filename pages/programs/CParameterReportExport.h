#pragma once

#include "ProgramImage.h"

#include <functional>
#include <optional>

class QWidget;

// Exports the parameter report of one program: asks for the file, reads the
// program from the unit, then writes the report whole. Runs on the GUI
// thread inside the caller's busy guard; every failure ends in a warning
// and leaves any existing file as it was.
class CParameterReportExport
{
public:
    enum class Outcome { Offline, Cancelled, ReadFailed, WriteFailed, Written };

    struct Host
    {
        QWidget *parent = nullptr;
        // The program to report (0 the one playing, 1 to 45 stored).
        int program = 0;
        std::function<bool()> online;
        std::function<bool()> chinese;
        // Reads the program from the unit; nothing unless all of it arrived.
        std::function<std::optional<ProgramImage>(int program)> readProgram;
    };

    explicit CParameterReportExport(Host host);
    Outcome run();

private:
    bool chinese() const;
    void warnOffline() const;

    Host m_host;
};
