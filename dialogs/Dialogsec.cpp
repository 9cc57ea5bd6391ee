#include "Dialogsec.h"

#include "CLongFlowGuard.h"
#include "FileDialogs.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "RegularFile.h"
#include "WindowContext.h"
#include "WarningBox.h"
#include "delayMs.h"

#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace {
const char *const readFileTitle = "Read File";
const char *const readFileText = "Cannot read file %1: %2.";
}

Dialogsec::Dialogsec(QWidget *parent, SuccessNotice notice)
    : QDialog(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::Dialogsec>())
    , m_notice(std::move(notice))
{
    m_ui->setupUi(this);
}

Dialogsec::~Dialogsec()
{
}

void Dialogsec::runBox(QMessageBox &box)
{
    box.exec();
}

void Dialogsec::setPicture(const QImage &picture)
{
    const LogoBitmap::Bitmap bitmap = LogoBitmap::fromImage(picture);
    std::copy(bitmap.begin(), bitmap.end(), logoBuffer.begin());
    m_ui->label_6->setPixmap(QPixmap::fromImage(picture));
}

bool Dialogsec::loadPicture(const QString &path)
{
    QFile file(path);
    const RegularFile::Result opened = RegularFile::openForReading(file);
    if (!opened.ok()) {
        showWarning(this, QLatin1String(readFileTitle), QString::fromLatin1(readFileText).arg(path, opened.errorText));
        return false;
    }
    // Read in whatever format the file holds, whatever its name says.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // A file that holds no picture would otherwise turn into a black logo.
        showWarning(this, QLatin1String(readFileTitle),
                    QString::fromLatin1(readFileText).arg(path, reader.errorString()));
        return false;
    }
    setPicture(picture);
    return true;
}

void Dialogsec::on_btnfileopen_clicked()
{
    const QString filter = device()->language() != 0
        ? QStringLiteral("打开图形文件 (*.bmp *.jpg *.png *.JPEG)")
        : QStringLiteral("single program File (*.bmp *.jpg *.png *.JPEG)");
    const QString path = FileDialogs::openFileName(this, filter);
    if (path.isEmpty())
        return;
    loadPicture(path);
}

void Dialogsec::on_btnOkk_clicked()
{
    // Holds the busy level like the other long flows, so that a second click
    // during the waits starts nothing and the level found is put back.
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    // The name fields are read but nothing of them goes to the unit.
    const QString logoText = m_ui->edtLogo->text();
    const QString nameText = m_ui->edtName->text();
    Q_UNUSED(logoText);
    Q_UNUSED(nameText);

    blockAck.fill(0);
    device()->setBusyLevel(100);
    delayMs(50);
    sendingMark = Waiting;
    for (int i = 0; i < LogoBitmap::Blocks; ++i)
        device()->sendLogoBlock(i, logoBuffer.data() + LogoBitmap::BlockBytes * i);
    delayMs(50);
}

void Dialogsec::on_btnCancell_clicked()
{
    close();
}

void Dialogsec::onRefresh(int cmd, int arg1, int)
{
    if (cmd != RefreshCode::LogoBlockWritten)
        return;
    if (arg1 < 0 || arg1 >= int(blockAck.size()))
        return;
    blockAck[std::size_t(arg1)] = Acknowledged;
    const bool all = std::all_of(blockAck.begin(), blockAck.begin() + LogoBitmap::Blocks,
                                 [](std::uint8_t m) { return m == Acknowledged; });
    if (!all)
        return;
    blockAck.fill(0);
    // Cleared before the box runs, so acknowledgements arriving while it is
    // shown cannot open a second one.
    const bool wasSending = sendingMark > 5;
    sendingMark = 0;
    if (wasSending)
        showSuccess();
}

void Dialogsec::showSuccess()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("LOGO"),
                    QStringLiteral("操作成功!          "), QMessageBox::Ok, this);
    m_notice(box);
}
