#include "core/sound_size.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

// The C++ library's floating-point std::from_chars and std::to_chars, where
// it has them all; where it has not (libc++ before 20, as in Emscripten's
// toolchain, lacks from_chars), the C library's strtod and snprintf take
// both, each as correctly rounded, so that every build reads and writes
// every number alike. SOUNDSIZE_C_LIBRARY_CONVERSIONS takes the C library's
// on any library, so that the core's tests try them on this machine too.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(SOUNDSIZE_C_LIBRARY_CONVERSIONS)
#define SOUNDSIZE_FLOAT_CHARCONV 1
#else
#define SOUNDSIZE_FLOAT_CHARCONV 0
#endif

namespace core {

namespace {

constexpr std::string_view kilobytes = "КБ";
constexpr std::string_view megabytes = "МБ";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The decimal order of magnitude of a number written as digits and a power
// of ten: positive means at least 1. Used only to tell an overflow from an
// underflow when the number does not fit a double.
bool magnitudeIsLarge(std::string_view integerDigits, std::string_view fractionDigits,
                      bool exponentNegative, std::string_view exponentDigits)
{
    long long exponent = 0;
    for (char c : exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > 1'000'000'000)
            break; // far beyond any double; the sign alone decides now
    }
    if (exponentNegative)
        exponent = -exponent;

    const auto firstNonZero = integerDigits.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos)
        return exponent + static_cast<long long>(integerDigits.size() - firstNonZero) > 0;
    const auto leadingZeros = fractionDigits.find_first_not_of('0');
    if (leadingZeros == std::string_view::npos)
        return false; // a zero mantissa is zero whatever the exponent
    return exponent - static_cast<long long>(leadingZeros) > 0;
}

// A value's leading decimal digits and the power of ten of the first.
struct DecimalDigits {
    char digit[18];
    int exponent;
};

// Adds one in the last of the first `count` digits, carrying through nines.
// Returns true when the carry runs out of the first digit, which then
// becomes "1000…": the caller raises the exponent.
bool roundUp(char *digit, int count)
{
    int position = count - 1;
    while (position >= 0 && digit[position] == '9')
        digit[position--] = '0';
    if (position >= 0) {
        ++digit[position];
        return false;
    }
    digit[0] = '1';
    return true;
}

// The value's first 18 significant digits, correctly rounded with ties to
// even, from the library's scientific form "d.ddddddddddddddddde±x":
// std::to_chars's where the C++ library has it, snprintf's otherwise, whose
// point is the C library's locale's, of one byte or more. Either way the
// digits are read from the form's two ends, around whatever point it has.
void digits18(double value, DecimalDigits &digits)
{
    char scientific[48];
#if SOUNDSIZE_FLOAT_CHARCONV
    const char *end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific, 17).ptr;
#else
    const int length = std::snprintf(scientific, sizeof scientific, "%.17e", value);
    const char *end = scientific + std::clamp(length, 0, static_cast<int>(sizeof scientific) - 1);
#endif
    const char *exponentMark = std::find(static_cast<const char *>(scientific), end, 'e');
    digits.digit[0] = scientific[0];
    std::memcpy(digits.digit + 1, exponentMark - 17, 17);
    const char *exponentText = exponentMark + 1;
    if (*exponentText == '+')
        ++exponentText;
    std::from_chars(exponentText, end, digits.exponent);
}

// The number that `number` writes ("-12.5e-3": already checked, with "." as
// its separator), correctly rounded, a subnormal too; std::nullopt when it
// is too large or too small for any double, which the caller tells apart.
// strtod is given the same text with the C library's own decimal point, so
// that the program's locale cannot change the reading.
std::optional<double> readDecimal(const std::string &number)
{
#if SOUNDSIZE_FLOAT_CHARCONV
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return std::nullopt; // told apart from an underflow by the caller
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
#else
    std::string localNumber;
    const std::string_view point = std::localeconv()->decimal_point;
    for (char c : number) {
        if (c == '.')
            localNumber += point;
        else
            localNumber += c;
    }
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(localNumber.c_str(), &end);
    if (end != localNumber.c_str() + localNumber.size())
        return std::nullopt;
    if (errno == ERANGE && (value == 0 || std::isinf(value)))
        return std::nullopt; // told apart from an underflow by the caller
    return value;
#endif
}

} // namespace

std::optional<double> readFrequency(std::string_view text, std::string_view decimalSeparator)
{
    // Accepted: blanks, [sign] digits [separator digits] [(E|e) [sign] digits], blanks.
    // Only the space is a blank. The number is rebuilt in the form that
    // std::from_chars reads (no '+', '.' as separator), so the result does not
    // depend on the C library's locale.
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;

    std::string number;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            number += '-';
        ++at;
    }

    const std::size_t integerStart = at;
    at = skipDigits(text, at);
    if (at == integerStart)
        return std::nullopt;
    const std::string_view integerDigits = text.substr(integerStart, at - integerStart);
    number += integerDigits;

    std::string_view fractionDigits;
    if (!decimalSeparator.empty() && text.substr(at).starts_with(decimalSeparator)) {
        const std::size_t fractionStart = at + decimalSeparator.size();
        at = skipDigits(text, fractionStart);
        if (at == fractionStart)
            return std::nullopt;
        fractionDigits = text.substr(fractionStart, at - fractionStart);
        number += '.';
        number += fractionDigits;
    }

    bool exponentNegative = false;
    std::string_view exponentDigits;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        number += 'e';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            exponentNegative = text[at] == '-';
            if (exponentNegative)
                number += '-';
            ++at;
        }
        const std::size_t exponentStart = at;
        at = skipDigits(text, at);
        if (at == exponentStart)
            return std::nullopt;
        exponentDigits = text.substr(exponentStart, at - exponentStart);
        number += exponentDigits;
    }

    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at != text.size())
        return std::nullopt;

    const std::optional<double> value = readDecimal(number);
    if (!value) {
        if (magnitudeIsLarge(integerDigits, fractionDigits, exponentNegative, exponentDigits))
            return std::nullopt; // overflow
        return number.front() == '-' ? -0.0 : 0.0; // too small to tell from zero
    }
    if (!std::isfinite(*value))
        return std::nullopt;
    return value;
}

double sampleBytes(std::int32_t durationSeconds, double frequency, double channels, double bits)
{
    // Every product the inputs allow is a whole number below 2^53 and the
    // divisors are powers of two, so the result is exact.
    return durationSeconds * frequency * channels * bits / 8;
}

SizeResult computeSize(std::int32_t durationSeconds, double frequency, double channels, double bits)
{
    const double kilobyteCount = sampleBytes(durationSeconds, frequency, channels, bits) / 1024;
    if (kilobyteCount > 1024)
        return {kilobyteCount / 1024, megabytes};
    return {kilobyteCount, kilobytes};
}

std::string formatSize(double size, std::string_view decimalSeparator)
{
    if (size == 0)
        return "0";
    if (std::isnan(size))
        return "NAN";
    if (std::isinf(size))
        return size < 0 ? "-INF" : "INF";

    // First the value's digits rounded to 18 significant places.
    const bool negative = size < 0;
    DecimalDigits digits;
    digits18(std::fabs(size), digits);

    // Then cut to 15, the 16th digit rounding half upward and carrying
    // through nines; a carry out of the first digit gives one more place.
    constexpr int significant = 15;
    if (digits.digit[significant] >= '5' && roundUp(digits.digit, significant))
        ++digits.exponent;

    int count = significant;
    while (count > 1 && digits.digit[count - 1] == '0')
        --count;

    // Plain positional notation, never an exponent. The length is known
    // beforehand, so the text is sized once and filled in place.
    const char *digit = digits.digit;
    const bool fractionOnly = digits.exponent < 0;
    const int integerPlaces = fractionOnly ? 1 : digits.exponent + 1;
    const int leadingZeros = fractionOnly ? -digits.exponent - 1 : 0;
    const int fractionDigits = fractionOnly ? count : std::max(count - integerPlaces, 0);
    const bool hasFraction = fractionDigits > 0;
    std::string text(static_cast<std::size_t>((negative ? 1 : 0) + integerPlaces + leadingZeros + fractionDigits)
                         + (hasFraction ? decimalSeparator.size() : 0),
                     '0');
    char *out = text.data();
    if (negative)
        *out++ = '-';
    if (fractionOnly) {
        ++out; // the single integer zero
    } else {
        const int written = std::min(count, integerPlaces);
        out = std::copy(digit, digit + written, out);
        out += integerPlaces - written; // zeros up to the separator
    }
    if (hasFraction) {
        out = std::copy(decimalSeparator.begin(), decimalSeparator.end(), out);
        out += leadingZeros;
        std::copy(digit + count - fractionDigits, digit + count, out);
    }
    return text;
}

} // namespace core
