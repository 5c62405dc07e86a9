// libFuzzer target: formatSize on every result computeSize can produce.
// Ten bytes choose the seconds, the frequency, the channels, the bits and
// the separator. The text must have at most 15 significant digits, no
// exponent, no separator but the given one, and read back it must lie
// within half a unit of its 15th digit of the value.
#include "core/sound_size.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 9)
        return 0;
    std::uint32_t secondsBits = 0;
    std::uint32_t frequencyBits = 0;
    std::memcpy(&secondsBits, data, 4);
    std::memcpy(&frequencyBits, data + 4, 4);
    const std::uint8_t choices = data[8];

    const auto seconds = static_cast<std::int32_t>(secondsBits % 60000);
    const double frequency = frequencyBits % 100000;
    const double channels = (choices & 1) ? 2 : 1;
    const double depths[] = {24, 16, 8, 4};
    const double bits = depths[(choices >> 1) & 3];
    const char separator = (choices & 8) ? ',' : '.';

    const core::SizeResult result = core::computeSize(seconds, frequency, channels, bits);
    const double kilobytes = seconds * frequency * channels * bits / 8192;
    const bool inMegabytes = kilobytes > 1024;
    if (result.unit != (inMegabytes ? "МБ" : "КБ") || result.size != (inMegabytes ? kilobytes / 1024 : kilobytes))
        std::abort();

    const std::string text = core::formatSize(result.size, std::string_view(&separator, 1));
    if (result.size == 0) {
        if (text != "0")
            std::abort();
        return 0;
    }

    int separators = 0;
    int significant = 0;
    bool leading = true;
    std::string readable = text;
    for (char &c : readable) {
        if (c == separator) {
            ++separators;
            c = '.';
        } else if (c >= '0' && c <= '9') {
            leading = leading && c == '0';
            if (!leading)
                ++significant;
        } else {
            std::abort(); // a sign, an exponent or a stray character
        }
    }
    if (separators > 1 || significant > 15 || readable.front() == '.' || readable.back() == '.')
        std::abort();

    // Half a unit of the 15th digit, plus what rounding first to 18 digits
    // and reading the text back into a double may add.
    int exponent = static_cast<int>(std::floor(std::log10(result.size)));
    if (std::pow(10.0, exponent) > result.size)
        --exponent;
    else if (std::pow(10.0, exponent + 1) <= result.size)
        ++exponent;
    const double unit15 = std::pow(10.0, exponent - 14);
    const double allowed = unit15 / 2 + unit15 / 2000 + result.size * 0x1p-52;
    if (std::fabs(std::strtod(readable.c_str(), nullptr) - result.size) > allowed)
        std::abort();
    return 0;
}
