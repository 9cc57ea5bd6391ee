#include "TextLocale.h"

#include <QApplication>
#include <QByteArray>
#include <QTextLayout>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>

namespace {
const char *const FontLanguageVariable = "FC_LANG";
const char *const NeutralUtf8Locale = "C.UTF-8";

// FC_LANG as the user had it, while the program holds its own in its place.
std::optional<QByteArray> usersFontLanguage;
bool fontLanguageHeld = false;

void giveBackFontLanguage()
{
    if (!fontLanguageHeld)
        return;
    if (usersFontLanguage)
        qputenv(FontLanguageVariable, *usersFontLanguage);
    else
        qunsetenv(FontLanguageVariable);
    fontLanguageHeld = false;
}

// The shaper reads its default language from the character type once, on
// the first text it shapes: that text is shaped here under a locale of no
// language, and fontconfig matches its first font (reading FC_LANG) with it.
void settleShaperLanguage()
{
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = current ? current : "";
    std::setlocale(LC_CTYPE, NeutralUtf8Locale);
    QTextLayout layout(QStringLiteral("中文"), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    if (!kept.empty())
        std::setlocale(LC_CTYPE, kept.c_str());
}
} // namespace

void preferSimplifiedChineseFonts()
{
    if (!fontLanguageHeld && qEnvironmentVariableIsSet(FontLanguageVariable))
        usersFontLanguage = qgetenv(FontLanguageVariable);
    qputenv(FontLanguageVariable, "zh-cn");
    fontLanguageHeld = true;
}

void matchTextLocaleToQt()
{
    const char *codeset = nl_langinfo(CODESET);
    // Only the character type: messages, numbers and collation stay the user's.
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, NeutralUtf8Locale);
    settleShaperLanguage();
    giveBackFontLanguage();
}
