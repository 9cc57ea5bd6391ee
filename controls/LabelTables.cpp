/*
 * Builds the fixed text lists into one Store and hands out references into it, which stay valid
 * until the program shuts down. Percent, band and reverb texts are filled in directly; filter
 * lists are computed from Recipes and then patched from Exceptions by buildList(). The accessors
 * go through store(), so whichever is called first builds all the tables.
 */
#include "LabelTables.h"

#include <array>

namespace {

// Channels with fewer distinct captions repeat the last one, so indexes 0 to 9 have a text in
// every row.
constexpr const char* BandCaptions[LabelTables::BandRows][LabelTables::BandColumns] = {
    {"25", "50", "100", "200", "400", "800", "1.6K", "3.2K", "6.4K", "12K"},
    {"76", "152", "640", "1.5K", "4K", "10K", "16K", "16K", "16K", "16K"},
    {"55", "80", "120", "120", "120", "120", "120", "120", "120", "120"},
    {"101", "1K", "10K", "10K", "10K", "10K", "10K", "10K", "10K", "10K"},
    {"101", "1K", "10K", "10K", "10K", "10K", "10K", "10K", "10K", "10K"},
    {"101", "330", "1K", "3.3K", "10K", "10K", "10K", "10K", "10K", "10K"},
};

// A name's position is its value, so inserting one shifts all that follow; code 80 in
// MultTypeTable.cpp carries the last index, 18, as a separate number.
constexpr std::array<const char*, 19> ReverbNames = {
    "关", "小房间A", "小房间B", "小房间C", "房间A", "房间B", "小厅A", "小厅 B", "大厅A", "大厅B",
    "Short Plate", "Vocal Plate", "Church A", "Church B", "Cathedral",
    "Gated Reverb A", "Gated Reverb B", "Gated Plate A", "Gated Plate B",
};

// Entry i of a list is (base + step * i) tenths of its unit.
struct ListRecipe {
    LabelTables::FilterList list;
    int first;
    int last;
    int baseTenths;
    int stepTenths;
    bool oneDecimal;
    const char* suffix;
};

// MicLowPass runs from 120 tenths, "12.0", to 120 + 5 * 16 = 200 tenths, "20.0". Lists starting at
// 1 have a base one step below their first text: MusicHighPass entry 1 is 150 + 50 = 200 tenths,
// "20".
constexpr ListRecipe Recipes[] = {
    {LabelTables::MicHighPass, 0, 36, 200, 50, false, ""},
    {LabelTables::MicLowPass, 0, 16, 120, 5, true, ""},
    {LabelTables::MusicHighPass, 1, 37, 150, 50, false, ""},
    {LabelTables::MusicLowPass, 0, 24, 80, 5, true, ""},
    {LabelTables::CenterHighPass, 1, 57, 150, 50, false, "Hz"},
    {LabelTables::CenterLowPass, 0, 35, 25, 5, true, "KHz"},
    {LabelTables::SurroundHighPass, 1, 191, 450, 50, false, "Hz"},
    {LabelTables::SurroundLowPass, 0, 16, 80, 5, true, "KHz"},
};

// Entries that break their list's rule; an index one past the end appends.
struct ListException {
    LabelTables::FilterList list;
    int index;
    const char* text;
};

constexpr ListException Exceptions[] = {
    {LabelTables::CenterHighPass, 10, "65HZ"},
    {LabelTables::SurroundHighPass, 4, "65HZ"},
    {LabelTables::SurroundLowPass, 17, "关闭"},
};

QString tenthsText(int tenths, bool oneDecimal)
{
    // Drops the tenths digit; the recipes that come here have bases and steps in whole units.
    if (!oneDecimal)
        return QString::number(tenths / 10);
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

LabelTable buildList(const ListRecipe& r)
{
    QStringList texts;
    for (int i = r.first; i <= r.last; ++i)
        texts.append(tenthsText(r.baseTenths + r.stepTenths * i, r.oneDecimal) + QString::fromUtf8(r.suffix));
    for (const ListException& e : Exceptions) {
        if (e.list != r.list)
            continue;
        // Exceptions use table indexes, not list positions: CenterHighPass 10 is position 9 and
        // replaces "65Hz". SurroundLowPass 17 equals the size of its 17 computed entries and is
        // appended. Any other position outside the list is ignored.
        const int at = e.index - r.first;
        if (at == texts.size())
            texts.append(QString::fromUtf8(e.text));
        else if (at >= 0 && at < texts.size())
            texts[at] = QString::fromUtf8(e.text);
    }
    return LabelTable(r.first, texts);
}

struct Store {
    LabelTable percent;
    std::array<LabelTable, LabelTables::BandRows> bands;
    LabelTable reverb;
    std::array<LabelTable, LabelTables::FilterListCount> lists;
    LabelTable none;

    Store()
    {
        QStringList texts;
        // Only positive values need an explicit sign; p = -50 lands at index 0 and "0%" at index
        // 50.
        for (int p = -50; p <= 50; ++p)
            texts.append((p > 0 ? QStringLiteral("+") : QString()) + QString::number(p) + QLatin1Char('%'));
        percent = LabelTable(0, texts);

        for (int row = 0; row < LabelTables::BandRows; ++row) {
            QStringList captions;
            for (const char* c : BandCaptions[row])
                captions.append(QString::fromUtf8(c));
            bands[row] = LabelTable(0, captions);
        }

        QStringList names;
        for (const char* n : ReverbNames)
            names.append(QString::fromUtf8(n));
        reverb = LabelTable(0, names);

        for (const ListRecipe& r : Recipes)
            lists[r.list] = buildList(r);
    }
};

const Store& store()
{
    // Built on first use; C++ guarantees one thread-safe construction.
    static const Store s;
    return s;
}

} // namespace

void LabelTables::ensureBuilt()
{
    store();
}

const LabelTable& LabelTables::PercentLabels()
{
    return store().percent;
}

const LabelTable& LabelTables::BandLabels(int channel)
{
    // Out-of-range channels get the empty table, whose at() returns the empty text for any index.
    if (channel < 0 || channel >= BandRows)
        return store().none;
    return store().bands[channel];
}

const LabelTable& LabelTables::ReverbTypeLabels()
{
    return store().reverb;
}

const LabelTable& LabelTables::filterList(FilterList list)
{
    if (list < 0 || list >= FilterListCount)
        return store().none;
    return store().lists[list];
}
