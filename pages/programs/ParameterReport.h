#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProgramImage;

// The readable report of one program: one line per parameter, label and
// value separated by a TAB, so that a spreadsheet opens it as two columns.
// It names the microphone, effect, echo, reverb and music settings and the
// sing set of the main, sub and centre outputs.
class ParameterReport
{
public:
    // Every line of the report, the header first, without line ends.
    static QStringList lines(const ProgramImage &image);
    // The whole file: the lines in GB18030, each ended by CR LF.
    static QByteArray fileBytes(const ProgramImage &image);

    // Writes the file whole or not at all: an existing file is replaced only
    // when every byte is written. On failure `error` gets the system's text.
    static bool save(const QString &path, const ProgramImage &image, QString *error);

    // The balance texts, index 0 to 40.
    static QString balanceText(int value);
};
