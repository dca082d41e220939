// Throughput of the conversion core alone, without system calls: input in
// memory, output buffers emptied by resetting them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "conversion/converter.h"
#include "corpus.h"

namespace {

constexpr std::size_t TEXT_SIZE = 16 << 20;

std::vector<unsigned char> make_text(bool unknown_heavy, InputMode mode)
{
    std::string text;
    while (text.size() < TEXT_SIZE)
        unknown_heavy ? corpus::append_unknown(text) : corpus::append_paragraph(text);
    std::vector<unsigned char> bytes;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (mode == InputMode::Byte)
            bytes.push_back(byte);
        else if (mode == InputMode::Utf16Le)
            bytes.insert(bytes.end(), {byte, 0});
        else
            bytes.insert(bytes.end(), {0, byte});
    }
    return bytes;
}

void convert_text(benchmark::State& state, bool unknown_heavy, InputMode mode)
{
    const std::vector<unsigned char> text = make_text(unknown_heavy, mode);
    // The same buffer sizes as the program uses.
    std::vector<unsigned char> macro_block(256 * 1024);
    std::vector<unsigned char> message_block(64 * 1024);
    for (auto _ : state) {
        ConversionState conversion;
        conversion.mode = mode;
        OutputBuffer macro{macro_block.data(), macro_block.size(), 0};
        OutputBuffer messages{message_block.data(), message_block.size(), 0};
        std::span<const unsigned char> input(text);
        while (!input.empty()) {
            input = input.subspan(convert_input(conversion, input, macro, messages));
            benchmark::DoNotOptimize(macro_block.data());
            benchmark::DoNotOptimize(message_block.data());
            macro.size = 0;
            messages.size = 0;
        }
        finish_conversion(conversion, macro);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(convert_text, prose_8bit, false, InputMode::Byte)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_text, prose_utf16le, false, InputMode::Utf16Le)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_text, prose_utf16be, false, InputMode::Utf16Be)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_text, unknown_8bit, true, InputMode::Byte)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
