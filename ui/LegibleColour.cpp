#include "ui/LegibleColour.h"

#include <algorithm>
#include <cmath>

namespace {

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

QColor mixedColour(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double one = relativeLuminance(first);
    const double other = relativeLuminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor legibleColour(const QColor &wanted, const QColor &background, std::initializer_list<QColor> standIns)
{
    if (contrastRatio(wanted, background) >= legibleContrast)
        return wanted;
    QColor best = wanted;
    for (const QColor &standIn : standIns) {
        if (contrastRatio(standIn, background) >= legibleContrast)
            return standIn;
        if (contrastRatio(standIn, background) > contrastRatio(best, background))
            best = standIn;
    }
    // Away from the background's lightness, a step at a time, so that the
    // colour keeps as much of its hue as legibility allows.
    const QColor extreme = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background)
                               ? QColor(Qt::white)
                               : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mixedColour(best, extreme, step / 20.0);
        if (contrastRatio(candidate, background) >= legibleContrast)
            return candidate;
    }
    return extreme;
}

QColor contrastingColour(const QColor &wanted, const QColor &towards, std::initializer_list<QColor> backgrounds,
                         double ratio)
{
    const auto standsOut = [&](const QColor &colour) {
        return std::all_of(backgrounds.begin(), backgrounds.end(),
                           [&](const QColor &background) { return contrastRatio(colour, background) >= ratio; });
    };
    constexpr int steps = 64;
    for (int step = 0; step <= steps; ++step) {
        const QColor candidate = QColor(mixedColour(wanted, towards, double(step) / steps).rgb());
        if (standsOut(candidate))
            return candidate;
    }
    return QColor(towards.rgb());
}
