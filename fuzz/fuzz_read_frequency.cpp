// libFuzzer target: readFrequency on arbitrary bytes. The first byte picks
// the separator ("." or ","), the rest is the text. What is accepted must
// be finite, match the grammar, and equal the C library's reading of the
// same number; what matches the grammar may be refused only for overflow.
#include "core/sound_size.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

bool matchesGrammar(const std::string &text, char separator)
{
    static const std::regex withDot(R"(^ *[+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)? *$)");
    static const std::regex withComma(R"(^ *[+-]?[0-9]+(,[0-9]+)?([eE][+-]?[0-9]+)? *$)");
    return std::regex_match(text, separator == ',' ? withComma : withDot);
}

double libraryReading(std::string text, char separator)
{
    for (char &c : text)
        if (c == separator)
            c = '.';
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    const auto value = core::readFrequency(text, std::string_view(&separator, 1));
    const bool grammatical = matchesGrammar(text, separator);
    if (value) {
        if (!std::isfinite(*value) || !grammatical)
            std::abort();
        if (*value != libraryReading(text, separator))
            std::abort();
    } else if (grammatical && std::isfinite(libraryReading(text, separator))) {
        std::abort();
    }
    return 0;
}
