#pragma once

#include <QSaveFile>
#include <QString>

class QByteArray;

// Every file the editor saves goes through here: the bytes go to a temporary
// file beside the target, every write is checked, and only a file that was
// written completely replaces the old one. On any failure the temporary file
// is dropped, the old file keeps its bytes and errorString() says why. A name
// that holds anything but a regular file (a FIFO, a device) is refused.
//
// The file is written unbuffered: Qt's QSaveFile::commit() can report success
// after the final flush of its buffer failed, which would replace the old
// file with a short one.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString &path);
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;
    // An uncommitted file is dropped: the old one stays.
    ~WholeFileWriter();

    bool open();
    // Takes room for `bytes` on disk at once and goes back to the start, so
    // that a full disk or a size limit shows before the bytes are at hand;
    // what is written afterwards replaces the room taken.
    bool reserve(qint64 bytes);
    // False once any write failed; later writes do nothing.
    bool write(const QByteArray &bytes);
    // Replaces the old file; false (and nothing replaced) after any failure.
    bool commit();
    void cancel();

    QString fileName() const { return m_file.fileName(); }
    QString errorString() const { return m_error; }

    // Open, write and commit in one; `error` gets the reason on failure.
    static bool save(const QString &path, const QByteArray &bytes, QString *error);

private:
    bool fail(const QString &reason);

    QSaveFile m_file;
    QString m_error;
    bool m_failed = false;
    qint64 m_written = 0;
};
