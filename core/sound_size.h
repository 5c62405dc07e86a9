#pragma once

// The calculator's core: the arithmetic of the storage that raw sample data
// takes and the text its result is shown in, and the reading of a typed
// frequency. Plain C++ with no Qt, shared by the desktop program (ui/) and
// the web page, which runs it compiled to WebAssembly (web/).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct SizeResult {
    double size;            // in the unit below
    std::string_view unit;  // "КБ" or "МБ", UTF-8
};

// The number that the free entry's text writes: spaces, an optional sign,
// digits, optionally the separator and more digits, optionally an exponent
// (E or e, an optional sign, digits), spaces. Correctly rounded; zero (of
// the text's sign) when too small for any double. std::nullopt when the
// text is not such a number or too large for a double.
std::optional<double> readFrequency(std::string_view text, std::string_view decimalSeparator);

// The size of the sample data of so many seconds of sound at a frequency in
// hertz, channels and bits per sample: in kilobytes (1024 bytes) up to and
// including 1024 of them, in megabytes (1024 kilobytes) above.
SizeResult computeSize(std::int32_t durationSeconds, double frequency, double channels, double bits);

// The bytes of sample data the same sound fills, exactly: a whole number,
// or a half where 4-bit samples leave one over.
double sampleBytes(std::int32_t durationSeconds, double frequency, double channels, double bits);

// The text of a size: 15 significant digits (its 18 correctly rounded digits
// then cut to 15, half up), without trailing zeros, in plain notation (never
// an exponent; a minus first below zero) with the given separator (one
// character, UTF-8); "0" for zero, and "NAN", "INF" or "-INF" for what no
// size is.
std::string formatSize(double size, std::string_view decimalSeparator);

} // namespace core
