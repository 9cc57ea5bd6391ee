/*
 * Looks up, by numeric code, how a value is written and read back. Each group in the table joins a
 * suffix, a pattern for typed text and a pair of functions: one turns the stored integer into
 * text, the other turns typed text and its match back into the integer. Some readers return no
 * value when the input holds nothing to take yet; the others fall back to a default. The table is
 * built on the first find(), and the pointers that returns lead into it.
 */
#include "MultTypeTable.h"

#include "LabelTables.h"
#include "NumberText.h"

#include <vector>

namespace {

using Read = std::optional<int>;

QString onOffText(int v) { return v == 0 ? QStringLiteral("OFF") : QStringLiteral("ON"); }
Read onOffRead(const QString& t, const QRegularExpressionMatch&)
{
    // Only these two spellings read as 1; "On" or a half-typed word reads as 0.
    return t == QLatin1String("ON") || t == QLatin1String("on") ? 1 : 0;
}

// Half decibels, 0 dB at 60; zero itself is written "0".
QString levelText(int v) { return v == 60 ? QStringLiteral("0") : NumberText::fixed((v - 60) * 0.5, 1); }
// Inverse of levelText(): "-3.5" gives 2 * -3.5 + 60 = 53, and 53 is written "-3.5" again.
Read levelRead(const QString&, const QRegularExpressionMatch& m)
{
    if (!m.hasMatch())
        return std::nullopt;
    const auto x = NumberText::parse(m.captured(1));
    if (!x)
        return std::nullopt;   // a lone "-" or no digits yet
    return NumberText::trunc(2.0 * *x + 60);
}

QString phaseText(int v) { return v == 0 ? QStringLiteral("+") : QStringLiteral("-"); }
Read phaseRead(const QString& t, const QRegularExpressionMatch&) { return t == QLatin1String("+") ? 0 : 1; }

QString integerText(int v) { return QString::number(v); }
// Shared by the percent and "0ms" groups. With no digits captured toInt() fails and the value is
// 0. For "120ms" the pattern leaves "12" in group 1, so 12 is stored.
Read integerRead(const QString&, const QRegularExpressionMatch& m)
{
    bool ok = false;
    const int v = m.captured(1).toInt(&ok);
    return ok ? v : 0;
}

constexpr int HzStepCount = 20;
QString hzText(int v) { return v == 0 ? QStringLiteral("OFF") : QString::number(50 * v) + QStringLiteral("Hz"); }
QString hzPattern()
{
    // Each spelling is its own optional group, 2 + 3 * 20 in all, and even the empty text matches;
    // hzRead() therefore compares the text itself instead of asking which group matched.
    QString p = QStringLiteral("(OFF)?(off)?");
    for (const char* unit : {"Hz", "hz", ""}) {
        for (int j = 1; j <= HzStepCount; ++j)
            p += QLatin1Char('(') + QString::number(50 * j) + QLatin1String(unit) + QStringLiteral(")?");
    }
    return p;
}
// "150", "150Hz" and "150hz" all give step 3; "OFF" and text that names no step give 0.
Read hzRead(const QString& t, const QRegularExpressionMatch&)
{
    for (int j = 1; j <= HzStepCount; ++j) {
        const QString n = QString::number(50 * j);
        if (t == n || t == n + QLatin1String("Hz") || t == n + QLatin1String("hz"))
            return j;
    }
    return 0;
}

QString khzText(int v) { return QString::number(8 + v) + QStringLiteral("KHz"); }
Read khzRead(const QString& t, const QRegularExpressionMatch&)
{
    // The value counts up from 8 KHz, so "12KHz" gives 4 and unknown text falls back to 0, which
    // is 8 KHz.
    for (int n = 8; n <= 16; ++n) {
        const QString s = QString::number(n);
        if (t == s || t == s + QLatin1String("KHz") || t == s + QLatin1String("khz"))
            return n - 8;
    }
    return 0;
}

// Tens of milliseconds: the suffix "0ms" supplies the last digit.
QString tensText(int v) { return v == 0 ? QString() : QString::number(v); }

QString filtersText(int v) { return v == 0 ? QStringLiteral("4 FILTERS") : QStringLiteral("2 FILTERS"); }
Read filtersRead(const QString& t, const QRegularExpressionMatch&)
{
    // Value 1 stands for two filters and 0 for four, so any other text means four.
    return t == QLatin1String("2 FILTERS") || t == QLatin1String("2 filters") ? 1 : 0;
}

QString reverbText(int v)
{
    const LabelTable& names = LabelTables::ReverbTypeLabels();
    return names.contains(v) ? names.at(v) : QStringLiteral("off");
}
QString reverbPattern()
{
    QString p;
    for (const QString& name : LabelTables::ReverbTypeLabels().texts())
        p += QLatin1Char('(') + QRegularExpression::escape(name) + QStringLiteral(")?");
    return p;
}
Read reverbRead(const QString& t, const QRegularExpressionMatch&)
{
    // The list position is the value because the reverb table starts at index 0; the name must
    // match exactly, otherwise the result is 0.
    const int i = int(LabelTables::ReverbTypeLabels().texts().indexOf(t));
    return i < 0 ? 0 : i;
}

// Tenths of a second.
QString secondsText(int v) { return NumberText::fixed(v / 10.0, 1) + QLatin1Char('s'); }
Read secondsRead(const QString&, const QRegularExpressionMatch& m)
{
    if (!m.hasMatch())
        return std::nullopt;
    const auto x = NumberText::parse(m.captured(1));
    if (!x)
        return std::nullopt;   // only a blank typed
    // "2.5s" captures "2.5" and gives 25 tenths.
    return NumberText::trunc(10.0 * *x);
}

// Half milliseconds; zero is written "0".
QString halfMsText(int v) { return v == 0 ? QStringLiteral("0") : NumberText::fixed(v * 0.5, 1); }
Read halfMsRead(const QString&, const QRegularExpressionMatch& m)
{
    if (!m.hasMatch())
        return std::nullopt;
    // Unlike in secondsRead(), a match without a readable number counts as 0 rather than as no
    // value; "2.5" gives 5.
    return NumberText::trunc(2.0 * NumberText::parse(m.captured(1)).value_or(0.0));
}

QString dbuText(int v) { return QString::number(v - 20); }
Read dbuRead(const QString&, const QRegularExpressionMatch& m)
{
    if (!m.hasMatch())
        return std::nullopt;
    // "-5" gives 15. The pattern demands a digit, so toInt() has a number whenever there is a
    // match.
    return m.captured(1).toInt() + 20;
}

struct CodeGroup {
    // Codes that share one Type; find() takes the first group listing a code, so a code belongs in
    // one group only.
    std::vector<int> codes;
    MultTypeTable::Type type;
};

const std::vector<CodeGroup>& groups()
{
    // Alternatives that share a beginning list the longest first: the first
    // one that matches is the one read ("2.5s" is 2.5, not 2).
    static const std::vector<CodeGroup> table = {
        {{0, 40}, {QString(), 1, QStringLiteral("(off)?(OFF)?(ON)?(on)?"), onOffText, onOffRead}},
        {{1, 54, 57, 58, 59, 60, 61, 87},
         {QStringLiteral("dB"), 60, QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)"), levelText, levelRead}},
        {{2, 55, 88}, {QString(), 1, QStringLiteral("([+-])?"), phaseText, phaseRead}},
        {{41, 42, 45, 47, 48, 49, 50, 51, 52, 53, 62, 84, 85, 86},
         {QStringLiteral("%"), 100, QStringLiteral("([0-9]{0,3})(\\s*)(%)?"), integerText, integerRead}},
        {{43, 83}, {QString(), HzStepCount, hzPattern(), hzText, hzRead}},
        {{44},
         {QString(), 8, QStringLiteral("(8)?(9)?(10)?(11)?(12)?(13)?(14)?(15)?(16)?(KHz)?(khz)?"), khzText, khzRead}},
        {{46}, {QStringLiteral("0ms"), 64, QStringLiteral("([0-9]{0,2})(\\s*)(0ms)?"), tensText, integerRead}},
        {{81}, {QStringLiteral("0ms"), 25, QStringLiteral("([0-9]{0,2})(\\s*)(0ms)?"), tensText, integerRead}},
        {{56},
         {QString(), 1, QStringLiteral("(4 FILTERS)?(2 FILTERS)?(4 filters)?(2 filters)?"), filtersText,
          filtersRead}},
        {{80}, {QString(), 18, reverbPattern(), reverbText, reverbRead}},
        {{82}, {QString(), 60, QStringLiteral("(([0-9]\\.[0-9])|([0-9]\\.)|([0-9])|( ))(s)?"), secondsText, secondsRead}},
        {{89}, {QStringLiteral("毫秒"), 10, QStringLiteral("(([0-9]+(\\.))?[0-9]*)(毫秒)"), halfMsText, halfMsRead}},
        {{90}, {QStringLiteral("毫秒"), 60, QStringLiteral("(([0-9]+(\\.))?[0-9]*)(毫秒)"), halfMsText, halfMsRead}},
        {{160}, {QStringLiteral("dBu"), 40, QStringLiteral("((\\-)?[0-9]{1,2})(\\s*)(dBu)"), dbuText, dbuRead}},
    };
    return table;
}

} // namespace

const MultTypeTable::Type* MultTypeTable::find(int code)
{
    for (const CodeGroup& g : groups()) {
        for (int c : g.codes) {
            if (c == code)
                return &g.type;
        }
    }
    // Unknown codes give nullptr, which callers must check before use.
    return nullptr;
}
