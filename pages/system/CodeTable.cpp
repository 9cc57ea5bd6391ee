/*
 * Finds control codes used by more than one key and lists them for a message. sharedCodeList takes
 * the clashing codes from sharedCodes and has keyNames collect the names for each, while the
 * layout supplies the checked range, the naming order and the keys.
 */
#include "CodeTable.h"

#include <algorithm>
#include <cstring>

const CodeKey *CodeTableLayout::keyOfByte(int byte) const
{
    for (int i = 0; i < keyCount; ++i)
        if (keys[i].byte == byte)
            return &keys[i];
    return nullptr;
}

void CodeTable::assign(const std::uint8_t *src)
{
    if (src)
        std::memcpy(bytes.data(), src, bytes.size());
}

std::vector<int> CodeTable::sharedCodes(const CodeTableLayout &layout) const
{
    std::array<int, 256> count{};
    // Clamped to bytes 0 to 63, so a wider range in the layout cannot index outside the table.
    const int first = std::max(0, layout.firstChecked);
    const int last = std::min(Size - 1, layout.lastChecked);
    for (int i = first; i <= last; ++i)
        ++count[bytes[std::size_t(i)]];
    std::vector<int> shared;
    for (int v = 0; v < int(count.size()); ++v)
        if (count[std::size_t(v)] >= 2)
            shared.push_back(v);
    return shared;
}

QString CodeTable::keyNames(const CodeTableLayout &layout, int code, bool chinese) const
{
    QString names;
    for (int i = 0; i < layout.nameOrderCount; ++i) {
        const int byte = layout.nameOrder[i];
        // The checked range is not looked at here: a key outside it is named too when the naming
        // order lists it.
        if (byte < 0 || byte >= Size || bytes[std::size_t(byte)] != code)
            continue;
        const CodeKey *key = layout.keyOfByte(byte);
        const char *name = key ? (chinese ? key->nameZh : key->nameEn) : nullptr;
        if (name)
            names += QString::fromUtf8(name);
    }
    return names;
}

QString CodeTable::sharedCodeList(const CodeTableLayout &layout, bool chinese) const
{
    QString list;
    // Code 10 gives "0A:". Upper case is applied before the names are added, so they keep their
    // letter case.
    for (int v : sharedCodes(layout))
        list += QStringLiteral("\n\r%1:").arg(v, 2, 16, QLatin1Char('0')).toUpper() + keyNames(layout, v, chinese);
    return list;
}
