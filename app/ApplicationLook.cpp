#include "ApplicationLook.h"

#include "FocusRing.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QStringList>

namespace {
const char *const SimplifiedChineseFace = "Noto Sans CJK SC";

// Latin keeps the desktop's face; Chinese takes the Simplified Chinese
// forms, which the desktop gives only under a Chinese locale.
void useSimplifiedChineseForms()
{
    QFont font = QApplication::font();
    const QString face = QString::fromLatin1(SimplifiedChineseFace);
    const QStringList families = font.families();
    if (!families.isEmpty() && families.constLast() == face)
        return;
    // The resolved face, not an alias: behind an alias the second family
    // would take the Latin letters too.
    font.setFamilies({QFontInfo(font).family(), face});
    QApplication::setFont(font);
}
} // namespace

void dressApplication(const QString &styleSheet)
{
    useSimplifiedChineseForms();
    FocusRing::install();
    if (qApp->styleSheet() != styleSheet)
        qApp->setStyleSheet(styleSheet);
}
