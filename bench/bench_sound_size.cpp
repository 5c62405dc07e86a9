// Cost of the size text beside the standard library's own formatters, on a
// mix of results a user would see: common presets and durations with a
// share of free-entry frequencies. Prints the time per value and the ratios.
#include "core/sound_size.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Inputs {
    std::int32_t seconds;
    double frequency;
    double channels;
    double bits;
};

// The fixed seed gives repeated runs of one build the same inputs. There are 4096 of them, a power
// of two, so the benchmarks can wrap their index with & 4095 instead of a division.
const std::vector<Inputs> &inputMix()
{
    static const std::vector<Inputs> mix = [] {
        std::mt19937 random(12345);
        const std::array<double, 6> presets = {48000, 44100, 32000, 22000, 11000, 8000};
        const std::array<double, 4> depths = {24, 16, 8, 4};
        std::uniform_int_distribution<int> minutes(0, 999), seconds(0, 59), freeEntry(0, 99999);
        std::uniform_int_distribution<int> pick(0, 9);
        std::vector<Inputs> inputs;
        for (int i = 0; i < 4096; ++i) {
            const int choice = pick(random);
            // Choices 0 to 7 take a preset and 8 or 9 a free entry, about one in five. Since 6 and
            // 7 wrap round to the first two presets, 48000 and 44100 come up twice as often as the
            // others.
            const double frequency = choice < 8 ? presets[static_cast<std::size_t>(choice % 6)] : freeEntry(random);
            // Short clips are the common case: most durations stay under ten minutes.
            const int wholeMinutes = pick(random) < 7 ? minutes(random) % 10 : minutes(random);
            // Braces evaluate their items from left to right, so the random draws keep a fixed
            // order. Of the ten picks, three each give 24 and 16 bits, two each give 8 and 4.
            inputs.push_back({wholeMinutes * 60 + seconds(random), frequency, pick(random) < 7 ? 2.0 : 1.0,
                              depths[static_cast<std::size_t>(pick(random) % 4)]});
        }
        return inputs;
    }();
    return mix;
}

const std::vector<double> &sizeMix()
{
    // Sizes are worked out once beforehand, so the formatting benchmarks don't time computeSize.
    static const std::vector<double> sizes = [] {
        std::vector<double> values;
        for (const Inputs &in : inputMix())
            values.push_back(core::computeSize(in.seconds, in.frequency, in.channels, in.bits).size);
        return values;
    }();
    return sizes;
}

void formatSize(benchmark::State &state)
{
    // Fetched before the loop, because the first call builds the whole mix and must not be timed.
    const auto &sizes = sizeMix();
    std::size_t i = 0;
    for (auto _ : state) {
        // The core:: prefix is needed: the bare name is this benchmark. The time includes creating
        // and destroying the returned string, whereas the two library formatters below fill a
        // stack buffer.
        std::string text = core::formatSize(sizes[i++ & 4095], ".");
        benchmark::DoNotOptimize(text.data());
    }
}

void toCharsGeneral15(benchmark::State &state)
{
    const auto &sizes = sizeMix();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, sizes[i++ & 4095], std::chars_format::general, 15);
        benchmark::DoNotOptimize(result.ptr);
        // Makes the compiler treat the buffer as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
}

void snprintfG15(benchmark::State &state)
{
    const auto &sizes = sizeMix();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        int length = std::snprintf(buffer, sizeof buffer, "%.15g", sizes[i++ & 4095]);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
}

void computeSize(benchmark::State &state)
{
    const auto &inputs = inputMix();
    std::size_t i = 0;
    for (auto _ : state) {
        const Inputs &in = inputs[i++ & 4095];
        auto result = core::computeSize(in.seconds, in.frequency, in.channels, in.bits);
        benchmark::DoNotOptimize(result);
    }
}

// Each function's name becomes its benchmark's name, which main() uses as a key to look up the
// times; rename both together.
BENCHMARK(formatSize);
BENCHMARK(toCharsGeneral15);
BENCHMARK(snprintfG15);
BENCHMARK(computeSize);

// Keeps each benchmark's time per value so that the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto &ns = reporter.nanoseconds;
    // A command-line filter can leave a benchmark out, and at() would then throw. Times of 30 and
    // 20 would print 1.50.
    if (ns.count("formatSize") && ns.count("toCharsGeneral15") && ns.count("snprintfG15")) {
        std::printf("\nformatSize / to_chars(general, 15): %.2f (target at most 1.50)\n",
                    ns.at("formatSize") / ns.at("toCharsGeneral15"));
        std::printf("formatSize / snprintf(%%.15g):       %.2f\n", ns.at("formatSize") / ns.at("snprintfG15"));
    }
    benchmark::Shutdown();
    return 0;
}
