#pragma once

// An independent reference for the size text, for the tests alone: it
// shares no code with the program. Every size is N / 2^k for a whole number
// N (the bit count) and k = 13 (kilobytes) or 23 (megabytes), so its exact
// decimal expansion is N × 5^k with k fraction places. The rounding rules
// (to 18 significant digits, ties to even, then to 15, half up) are applied
// to those exact digits, and the unit comes from comparing whole numbers.

#include <cstdint>
#include <string>

namespace exact {

struct ExactSize {
    std::string text;
    std::string unit;
};

inline std::string multiplyDecimal(std::string digits, int factor)
{
    int carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int product = (*it - '0') * factor + carry;
        *it = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    while (carry > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return digits;
}

// Adds one unit in the last place of a digit string; returns true when the
// carry runs out of the first digit ("999" becomes "000").
inline bool incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

inline ExactSize exactSize(std::int64_t seconds, std::int64_t frequency, std::int64_t channels, std::int64_t bits,
                             const std::string &separator = ".")
{
    const std::uint64_t bitCount = static_cast<std::uint64_t>(seconds * frequency * channels * bits);
    if (bitCount == 0)
        return {"0", "КБ"};
    // More than 1024 KB, that is more than 2^23 bits, is shown in megabytes.
    const bool inMegabytes = bitCount > (std::uint64_t{1} << 23);
    const int fractionPlaces = inMegabytes ? 23 : 13;

    std::string expansion = std::to_string(bitCount);
    for (int i = 0; i < fractionPlaces; ++i)
        expansion = multiplyDecimal(expansion, 5);
    if (static_cast<int>(expansion.size()) <= fractionPlaces)
        expansion.insert(0, static_cast<std::size_t>(fractionPlaces + 1) - expansion.size(), '0');

    // Significant digits and the place of the decimal point among them.
    const auto first = expansion.find_first_not_of('0');
    std::string significant = expansion.substr(first);
    int integerPlaces = static_cast<int>(expansion.size()) - fractionPlaces - static_cast<int>(first);

    const auto roundTo = [&](std::size_t places, bool halfToEven) {
        if (significant.size() <= places)
            return;
        const char next = significant[places];
        const bool restIsZero = significant.find_first_not_of('0', places + 1) == std::string::npos;
        std::string kept = significant.substr(0, places);
        bool up = next > '5' || (next == '5' && !restIsZero);
        if (next == '5' && restIsZero)
            up = !halfToEven || (kept.back() - '0') % 2 == 1;
        if (up && incrementDigits(kept)) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++integerPlaces;
        }
        significant = kept;
    };
    roundTo(18, true);
    roundTo(15, false);
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();

    std::string text;
    if (integerPlaces <= 0) {
        text = "0" + separator + std::string(static_cast<std::size_t>(-integerPlaces), '0') + significant;
    } else {
        const auto whole = static_cast<std::size_t>(integerPlaces);
        if (significant.size() <= whole)
            text = significant + std::string(whole - significant.size(), '0');
        else
            text = significant.substr(0, whole) + separator + significant.substr(whole);
    }
    return {text, inMegabytes ? "МБ" : "КБ"};
}

} // namespace exact
