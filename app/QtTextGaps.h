#pragma once

#include <QTranslator>

// Texts Qt 6 asks for that Qt's Chinese translations, made for an older
// Qt, lack: what the file dialog calls a folder or a drive.
class QtTextGaps : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
