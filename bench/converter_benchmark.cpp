// Throughput of the conversion core alone, without system calls: input in
// memory, output buffers emptied by resetting them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "conversion/converter.h"
#include "corpus.h"

using namespace t2m;

namespace {

constexpr std::size_t TEXT_SIZE = 16 << 20;

// The text as its mode has it, with the byte-order mark of a UTF-16 mode.
std::vector<unsigned char> make_text(bool unknown_heavy, InputMode mode)
{
    std::string text;
    while (text.size() < TEXT_SIZE)
        unknown_heavy ? corpus::append_unknown(text) : corpus::append_paragraph(text);
    std::vector<unsigned char> bytes;
    if (mode == InputMode::Utf16Le)
        bytes = {0xFF, 0xFE};
    else if (mode == InputMode::Utf16Be)
        bytes = {0xFE, 0xFF};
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

// Keeps the output from being optimised away, and drops it.
bool take_macro(void*, std::span<const unsigned char> records)
{
    benchmark::DoNotOptimize(records.data());
    return true;
}

bool take_reports(void*, std::span<const unsigned char> lines, std::span<const UnknownPlace>)
{
    benchmark::DoNotOptimize(lines.data());
    return true;
}

void converter_throughput(benchmark::State& state, bool unknown_heavy, InputMode mode)
{
    const std::vector<unsigned char> text = make_text(unknown_heavy, mode);
    // The same buffer sizes as the program uses.
    std::vector<unsigned char> macro_block(256 * 1024);
    std::vector<unsigned char> message_block(64 * 1024);
    for (auto _ : state) {
        TextToMacro conversion;
        if (!start_text_to_macro(conversion, {macro_block.data(), macro_block.size(), 0},
                                 {message_block.data(), message_block.size(), 0}, {nullptr, 0, 0},
                                 {nullptr, take_macro, take_reports}))
            return;
        convert_text(conversion, text);
        finish_text(conversion);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(converter_throughput, prose_8bit, false, InputMode::Byte)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(converter_throughput, prose_utf16le, false, InputMode::Utf16Le)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(converter_throughput, prose_utf16be, false, InputMode::Utf16Be)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(converter_throughput, unknown_8bit, true, InputMode::Byte)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
