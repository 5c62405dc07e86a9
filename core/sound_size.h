#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct SizeResult {
    double size;            // in the unit below
    std::string_view unit;  // "КБ" or "МБ", UTF-8
};

// The free-entry frequency; std::nullopt when the text is unreadable.
std::optional<double> readFrequency(std::string_view text, std::string_view decimalSeparator);

SizeResult computeSize(std::int32_t durationSeconds, double frequency, double channels, double bits);

// The bytes of sample data the same sound fills, exactly: a whole number,
// or a half where 4-bit samples leave one over.
double sampleBytes(std::int32_t durationSeconds, double frequency, double channels, double bits);

// 15 significant digits, plain notation, the given separator (one character, UTF-8).
std::string formatSize(double size, std::string_view decimalSeparator);

} // namespace core
