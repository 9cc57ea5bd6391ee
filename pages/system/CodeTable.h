#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One key of a control-code table: which byte holds its code, the spin box
// that edits it and the names the duplicate-code message gives it.
struct CodeKey
{
    int byte;
    const char *control;  // object name of the page's CHEXSpinBox; null: no control
    const char *nameZh;   // UTF-8; null: never named (not checked)
    const char *nameEn;
};

// What tells the infrared and the RS-232 tables apart: their keys, which
// bytes must hold distinct codes, the order keys are named in when they
// clash, and the texts of the message and of the file dialogs.
struct CodeTableLayout
{
    const CodeKey *keys;    // one per byte that has a control, in byte order
    int keyCount;
    int firstChecked;       // bytes firstChecked..lastChecked must not share a code
    int lastChecked;
    const int *nameOrder;   // bytes in the order their names are listed
    int nameOrderCount;
    const char *titleZh;
    const char *titleEn;
    const char *fileFilter;

    const CodeKey *keyOfByte(int byte) const;
};

// A 64-byte control-code table, one code a byte. The unit, the table files
// and the whole-unit file all hold it byte i at offset i.
class CodeTable
{
public:
    static constexpr int Size = 64;
    using Bytes = std::array<std::uint8_t, Size>;

    Bytes bytes{};

    std::uint8_t *data() { return bytes.data(); }
    const std::uint8_t *data() const { return bytes.data(); }
    std::uint8_t &operator[](int i) { return bytes[std::size_t(i)]; }
    std::uint8_t operator[](int i) const { return bytes[std::size_t(i)]; }
    // Copies Size bytes from src; a null src leaves the table as it is.
    void assign(const std::uint8_t *src);

    bool operator==(const CodeTable &o) const { return bytes == o.bytes; }
    bool operator!=(const CodeTable &o) const { return bytes != o.bytes; }

    // The codes that two or more checked keys share, ascending.
    std::vector<int> sharedCodes(const CodeTableLayout &layout) const;
    // The names of every named key holding code, in the layout's naming
    // order, without separators.
    QString keyNames(const CodeTableLayout &layout, int code, bool chinese) const;
    // One line per shared code: "\n\r", two upper-case hex digits, ":" and
    // the names. Empty when no code is shared.
    QString sharedCodeList(const CodeTableLayout &layout, bool chinese) const;
};
