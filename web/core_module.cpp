// The core's operations as the page calls them from JavaScript: plain C
// functions over numbers and UTF-8 strings, so that the module needs no
// binding library. The arithmetic is all in core/; this only passes it on.
#include "core/sound_size.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Returned texts live here until the next call: the page copies each at once.
std::string returnedText;

} // namespace

extern "C" {

// The free entry's frequency, or NaN when the text is unreadable (the core
// never accepts a NaN, so nothing else reads as one). The texts come as
// bytes with their lengths: any byte, a NUL too, is the core's to judge.
EMSCRIPTEN_KEEPALIVE double soundsize_read_frequency(const char *text, int textLength, const char *decimalSeparator,
                                                     int separatorLength)
{
    const auto frequency = core::readFrequency(std::string_view(text, static_cast<std::size_t>(textLength)),
                                               std::string_view(decimalSeparator,
                                                                static_cast<std::size_t>(separatorLength)));
    return frequency ? *frequency : std::nan("");
}

EMSCRIPTEN_KEEPALIVE const char *soundsize_size_text(std::int32_t durationSeconds, double frequency, double channels,
                                                     double bits, const char *decimalSeparator)
{
    returnedText = core::formatSize(core::computeSize(durationSeconds, frequency, channels, bits).size, decimalSeparator);
    return returnedText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *soundsize_size_unit(std::int32_t durationSeconds, double frequency, double channels,
                                                     double bits)
{
    returnedText = std::string(core::computeSize(durationSeconds, frequency, channels, bits).unit);
    return returnedText.c_str();
}

EMSCRIPTEN_KEEPALIVE double soundsize_sample_bytes(std::int32_t durationSeconds, double frequency, double channels,
                                                   double bits)
{
    return core::sampleBytes(durationSeconds, frequency, channels, bits);
}

// formatSize alone, for the core's table of cases.
EMSCRIPTEN_KEEPALIVE const char *soundsize_format_size(double size, const char *decimalSeparator)
{
    returnedText = core::formatSize(size, decimalSeparator);
    return returnedText.c_str();
}

} // extern "C"
