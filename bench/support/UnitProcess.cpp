/*
 * Runs the unit as a child process, takes its first output as the sign that it is ready, and ends
 * it on destruction, by force if it lingers over two seconds.
 */
#include "UnitProcess.h"

#include "BuildTree.h"

namespace {
constexpr int UnitStartMs = 5000;
}

UnitProcess::~UnitProcess()
{
    if (m_unit.state() != QProcess::NotRunning) {
        m_unit.terminate();
        if (!m_unit.waitForFinished(2000))
            m_unit.kill();
    }
}

QString UnitProcess::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // Standard output stays unforwarded because the wait below reads it.
    m_unit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_unit.start(inBuildTree(VOXDESK_UNIT_PATH), {QStringLiteral("--link"), link()});
    // It prints a line once it listens.
    if (!m_unit.waitForStarted(UnitStartMs) || !m_unit.waitForReadyRead(UnitStartMs))
        return QStringLiteral("voxdesk-unit did not start (%1)").arg(m_unit.program());
    m_unit.readLine();
    return {};
}
