#pragma once

#include "IDISPWIDGET.h"

#include <QObject>

#include <array>

// Plays the part the setup, system setup and program pages take in the
// connect flow: confirm the setup and table reads through the reply mark,
// collect the chunks of a program read and judge the image.
class ProgramPageStandIn : public QObject, public IDISPWIDGET
{
    Q_OBJECT
public:
    ProgramPageStandIn();
    ~ProgramPageStandIn() override;

    void dispRefresh(int cmd, int arg1, int arg2) override;
    void dispTimeOut() override {}

    // Reads a program from the unit the way the program page does; true
    // when all eight chunks arrived.
    bool readProgramFromUnit(int program);

    int entriesSeen = 0;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);

private slots:
    void onRefresh(int cmd, int arg1, int arg2);

private:
    int m_program = 0;
    std::array<bool, 8> m_chunks{};
};
