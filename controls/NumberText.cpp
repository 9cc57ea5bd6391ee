#include "NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

QString NumberText::fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero from below must not show a sign.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

std::optional<double> NumberText::parse(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("\\A[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)\\z"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    // QString::toDouble reads the C locale, never the user's.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int NumberText::trunc(double value)
{
    constexpr double slack = 1e-9;
    const double nudged = value >= 0 ? value + slack : value - slack;
    // Typed numbers can be any size; keep the result representable.
    const double cut = std::trunc(nudged);
    if (!(cut > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(cut < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(cut);
}
