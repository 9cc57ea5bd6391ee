#pragma once

#include "ProgramImage.h"

#include <QString>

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
        // The chosen file name, or empty when cancelled. Empty: the save
        // dialog with the report's filters.
        std::function<QString(QWidget *parent, bool chinese)> chooseFile;
        // Reads the program from the unit; nothing unless all of it arrived.
        std::function<std::optional<ProgramImage>(int program)> readProgram;
    };

    explicit CParameterReportExport(Host host);
    Outcome run();

    // The save dialog; a name typed without a suffix gets the chosen filter's.
    static QString askFileName(QWidget *parent, bool chinese);

private:
    bool chinese() const;
    void warnOffline() const;

    Host m_host;
};
