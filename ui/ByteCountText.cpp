#include "ui/ByteCountText.h"

#include <QLocale>

#include <cmath>

QString byteCountText(double bytes, const QLocale &locale)
{
    QLocale grouping = locale;
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);

    const bool whole = bytes == std::floor(bytes);
    const QString digits = grouping.toString(bytes, 'f', whole ? 0 : 1);
    // After a fraction Russian takes the genitive singular, as after 2 to 4
    // (but not 12 to 14); otherwise the genitive plural, which for this word
    // is the same as the nominative singular after 1 (but not 11).
    const auto lastTwo = static_cast<long long>(std::fmod(std::floor(bytes), 100));
    const long long last = lastTwo % 10;
    const bool fewForm = !whole || (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14));
    return digits + (fewForm ? QStringLiteral(" байта") : QStringLiteral(" байт"));
}
