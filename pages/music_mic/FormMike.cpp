/*
 * Shows a small form and writes a fixed byte pattern to a file in the application's data folder.
 * The pattern is first built in memory, then the folder is created, and only then is the file
 * saved; a failure in either of the last two steps ends in one warning that carries its reason.
 */
#include "FormMike.h"

#include "QRotarySlider.h"
#include "WarningBox.h"
#include "WholeFileWriter.h"

#include "ui_FormMike.h"

#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr int Rows = 5;
constexpr int Columns = 10;
// The test pattern is written in the oldest stream format the unit's tools read.
constexpr int StreamVersion = 7;
}

FormMike::FormMike(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::FormMike>())
{
    m_ui->setupUi(this);
}

FormMike::~FormMike() = default;

QRotarySlider *FormMike::knob() const
{
    return m_ui->verticalSlider;
}

// The skin is a plain field of the knob, so the new picture appears only through the explicit
// update().
void FormMike::setKnobSkin(int skinIndex)
{
    m_ui->verticalSlider->skinIndex = skinIndex;
    m_ui->verticalSlider->update();
}

QString FormMike::testFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/aaff.txt");
}

// The pattern: for i = 0 to 4 and j = 0 to 9 the byte i, then the byte j.
bool FormMike::writeTestFile()
{
    const QString path = testFilePath();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    // A quint8 goes into the stream as one raw byte without a length or header, so the result is
    // exactly 5 * 10 * 2 = 100 bytes, from 0, 0 to 4, 9.
    for (int i = 0; i < Rows; ++i) {
        for (int j = 0; j < Columns; ++j)
            out << quint8(i) << quint8(j);
    }
    const QString folder = QFileInfo(path).absolutePath();
    QString reason;
    // mkpath() also succeeds when the folder already exists, so only a real failure skips the
    // save.
    bool ok = QDir().mkpath(folder);
    if (!ok)
        reason = QStringLiteral("the folder %1 could not be created").arg(QDir::toNativeSeparators(folder));
    else
        ok = WholeFileWriter::save(path, bytes, &reason);
    // Passing both texts to one arg() call fills the places together, so a percent sign and digit
    // within the path is not taken for a placeholder.
    if (!ok)
        showWarning(this, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), reason));
    return ok;
}

void FormMike::on_pushButton_clicked()
{
    // The result can be dropped because writeTestFile() has already told the user of a failure.
    writeTestFile();
}

void FormMike::on_btnclose_clicked()
{
    hide();
}

void FormMike::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
