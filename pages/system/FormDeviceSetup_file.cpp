// The setup file: saved from what the unit holds, loaded into the page and the unit.
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "ByteImageFile.h"
#include "CLongFlowGuard.h"
#include "ConfirmedWrite.h"
#include "FileDialogs.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "WarningBox.h"
#include "delayMs.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
const char *const setupFileFilter = "device Files (*.yvf)";

// How long a save waits for the unit's answer to its setup read.
constexpr int SaveReadTimeoutMs = 1500;
} // namespace

// --- the setup file ----------------------------------------------------------

void FormDeviceSetup::on_btnsave_clicked()
{
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const QString path = FileDialogs::saveFileName(this, QLatin1String(setupFileFilter));
    if (path.isEmpty())
        return;
    saveSetupFile(path);
}

void FormDeviceSetup::on_btnopen_clicked()
{
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const QString path = FileDialogs::openFileName(this, QLatin1String(setupFileFilter));
    if (path.isEmpty())
        return;
    loadSetupFile(path);
}

bool FormDeviceSetup::readUnitBeforeSave()
{
    if (!device()->isOnline())
        return false;
    // Pending edits go out ahead of the read, so its answer already holds them.
    sendChangedSetup();
    ReplyMark &mark = device()->replyMark();
    mark.set(ReplyMark::Waiting);
    if (!device()->readSetupBlock())
        return false;
    QElapsedTimer waited;
    waited.start();
    while (mark.value() != ReplyMark::Arrived && waited.elapsed() < SaveReadTimeoutMs)
        delayMs(20);
    return mark.value() == ReplyMark::Arrived;
}

bool FormDeviceSetup::saveSetupFile(const QString &path)
{
    // What is saved is what the unit holds when it answers; offline, or when
    // it does not answer, the page's own copy.
    readUnitBeforeSave();
    const QByteArray bytes(reinterpret_cast<const char *>(m_block.data()), DeviceSetupBlock::Size);
    const ByteImageFile::Result result = ByteImageFile::save(path, bytes);
    ByteImageFile::showFailure(this, path, result);
    return result.ok();
}

bool FormDeviceSetup::loadSetupFile(const QString &path)
{
    QByteArray bytes;
    const ByteImageFile::Result result = ByteImageFile::load(path, DeviceSetupBlock::Size, bytes);
    if (!result.ok()) {
        ByteImageFile::showFailure(this, path, result);
        return false;
    }
    const auto show = [this](const DeviceSetupBlock &block) {
        m_block = block;
        for (auto [index, which] : {std::pair{int(SetupIndex::SingVolume), int(SetupLimit::FileSingVolume)},
                                    std::pair{int(SetupIndex::DanceVolume), int(SetupLimit::FileDanceVolume)},
                                    std::pair{int(SetupIndex::OperationMode), int(SetupLimit::FileOperationMode)}})
            device()->broadcastRefresh(RefreshCode::SetupValueChanged, m_block.at(index), which);
        applySetupToWidgets();
    };
    const DeviceSetupBlock shown = m_block;
    DeviceSetupBlock fileBlock;
    std::copy(bytes.cbegin(), bytes.cend(), fileBlock.data());
    show(fileBlock);
    if (!device()->isOnline()) {
        device()->setSetupBlock(m_block.data());
        return true;
    }
    if (ConfirmedWrite::send(*device(), ProtocolCommand::SetupBlockWrite,
                             [this] { return device()->setSetupBlock(m_block.data()); }))
        return true;
    // The unit did not take it: the page goes back and asks the unit what it
    // holds, so that it shows what the unit took.
    show(shown);
    device()->readSetupBlock();
    const bool zh = device()->language() != 0;
    showWarning(this, zh ? QStringLiteral("下载") : QStringLiteral("Download"),
                zh ? QStringLiteral("设置未能发送到机器.") : QStringLiteral("The setup table was not sent to the unit."));
    return false;
}
