#include "WholeFileWriter.h"

#include "RegularFile.h"

#include <QByteArray>

WholeFileWriter::WholeFileWriter(const QString &path)
    : m_file(path)
{
}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::fail(const QString &reason)
{
    m_failed = true;
    m_error = reason.isEmpty() ? QStringLiteral("write error") : reason;
    cancel();
    return false;
}

bool WholeFileWriter::open()
{
    m_failed = false;
    m_error.clear();
    m_written = 0;
    const RegularFile::Result target = RegularFile::checkSaveTarget(m_file.fileName());
    if (!target.ok())
        return fail(target.errorText);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    return true;
}

bool WholeFileWriter::reserve(qint64 bytes)
{
    if (!write(QByteArray(int(bytes), '\0')))
        return false;
    if (!m_file.flush() || !m_file.seek(0))
        return fail(m_file.errorString());
    m_written = 0;
    return true;
}

bool WholeFileWriter::write(const QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen())
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    // A short write is retried for the rest, so that the call that cannot go
    // on is the one that reports the system's reason (a full disk, a limit).
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail(m_file.errorString());
        done += n;
    }
    m_written += done;
    if (m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    return true;
}

bool WholeFileWriter::commit()
{
    if (m_failed || !m_file.isOpen())
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    // Nothing is buffered, but a flush that fails still means the bytes are
    // not all there.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    // Room reserved beyond what was written goes.
    if (m_file.size() > m_written && !m_file.resize(m_written))
        return fail(m_file.errorString());
    if (!m_file.commit()) {
        m_failed = true;
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void WholeFileWriter::cancel()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool WholeFileWriter::save(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFileWriter writer(path);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}
