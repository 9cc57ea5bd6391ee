/*
 * Answers from a fixed table, matching context and source text exactly. Start-up installs it after
 * Qt's own translator, so Qt asks this one first.
 */
#include "QtTextGaps.h"

#include <cstring>

namespace {
struct Gap {
    const char *context;
    const char *source;
    const char *chinese;
};
const Gap gaps[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
    {"QAbstractFileIconProvider", "Unknown", "未知"},
};
} // namespace

QString QtTextGaps::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Gap &g : gaps) {
        if (std::strcmp(context, g.context) == 0 && std::strcmp(sourceText, g.source) == 0)
            return QString::fromUtf8(g.chinese);
    }
    // A null string makes Qt go on to the next installed translator.
    return {};
}
