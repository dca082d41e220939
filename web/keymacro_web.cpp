// The library's two directions for the browser and for Node: text to macro and
// macro to text, driven from JavaScript over buffers in the module's memory.
// Nothing here converts or checks anything itself; it calls the same core as
// the commands, in the steps their drivers take.
#include <cstddef>
#include <cstdint>
#include <span>

#include <emscripten/emscripten.h>

#include "conversion/converter.h"
#include "conversion/input_mode.h"
#include "conversion/unit_records.h"
#include "macro/macro_writer.h"
#include "playback/player.h"

namespace {

constexpr std::size_t INPUT_CAPACITY = 64 * 1024;
// Room for what one input block may write, so that a block is converted in one call.
constexpr std::size_t MACRO_CAPACITY = MACRO_HEADER_SIZE + INPUT_CAPACITY * 64 + 64;
constexpr std::size_t REPORT_CAPACITY = INPUT_CAPACITY * 32;
constexpr std::size_t UNKNOWN_CAPACITY = INPUT_CAPACITY;

unsigned char input_block[INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char report_block[REPORT_CAPACITY];
std::uint32_t unknown_units[UNKNOWN_CAPACITY];  // indices in the block of the units without a key

ConversionState conversion;
OutputBuffer macro{macro_block, MACRO_CAPACITY, 0};
OutputBuffer reports{report_block, REPORT_CAPACITY, 0};
std::size_t unknown_count = 0;

Player player;
char problem_text[MAX_PROBLEM_TEXT_SIZE];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE unsigned char* web_input()
{
    return input_block;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_input_capacity()
{
    return INPUT_CAPACITY;
}
EMSCRIPTEN_KEEPALIVE unsigned char* web_macro()
{
    return macro_block;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_macro_size()
{
    return macro.size;
}
EMSCRIPTEN_KEEPALIVE unsigned char* web_reports()
{
    return report_block;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_reports_size()
{
    return reports.size;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t* web_unknown_units()
{
    return unknown_units;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_unknown_count()
{
    return unknown_count;
}

// Starts a conversion on the first `size` bytes of the input, in the input
// block (two or more, or the whole input if shorter): decides the mode and
// writes the header. Returns the bytes of the byte-order mark to skip (0 or 2);
// the units then are 16 bits wide when it is 2.
EMSCRIPTEN_KEEPALIVE std::size_t web_convert_start(std::size_t size)
{
    conversion = ConversionState{};
    macro.size = 0;
    reports.size = 0;
    const DetectedInputMode detected = detect_input_mode(std::span(input_block, size));
    conversion.mode = detected.mode;
    macro.size = static_cast<std::size_t>(write_header(macro_block) - macro_block);
    return detected.mark_size;
}

// Converts the `size` bytes in the input block, appending to the macro and
// report blocks (the caller empties them after each call), and lists the
// units without a key by their index in the block. In UTF-16, `size` is even.
EMSCRIPTEN_KEEPALIVE void web_convert(std::size_t size)
{
    const InputMode mode = conversion.mode;
    const std::size_t unit_size = mode == InputMode::Byte ? 1 : 2;
    unknown_count = 0;
    for (std::size_t at = 0; at + unit_size <= size; at += unit_size) {
        const std::uint16_t unit =
            unit_size == 1 ? input_block[at] : combine_utf16_unit(mode, input_block[at], input_block[at + 1]);
        // The converter's own per-unit records say whether the unit has a key.
        if (!UNIT_RECORDS[0][unit_records_index(unit)].known)
            unknown_units[unknown_count++] = static_cast<std::uint32_t>(at / unit_size);
    }
    std::span<const unsigned char> block(input_block, size);
    while (!block.empty())
        block = block.subspan(convert_input(conversion, block, macro, reports));
}

EMSCRIPTEN_KEEPALIVE void web_convert_emptied()
{
    macro.size = 0;
    reports.size = 0;
}

// Ends the conversion: drops an odd final byte, closes the case.
EMSCRIPTEN_KEEPALIVE void web_convert_finish()
{
    finish_conversion(conversion, macro);
}

// Starts a playback on the first `size` bytes of a macro in the input block
// (16, or the whole macro if shorter). Returns 0 when the header is bad.
EMSCRIPTEN_KEEPALIVE int web_play_start(std::size_t size)
{
    player = Player{};
    return play_header(player, std::span(input_block, size)) ? 1 : 0;
}

// Plays the `size` bytes of whole records in the input block; the text they
// type goes to the report block. Returns its length.
EMSCRIPTEN_KEEPALIVE std::size_t web_play(std::size_t size)
{
    const unsigned char* end = play_records(player, std::span(input_block, size), report_block);
    return static_cast<std::size_t>(end - report_block);
}

EMSCRIPTEN_KEEPALIVE void web_play_finish(std::size_t trailing_bytes)
{
    finish_playback(player, trailing_bytes);
}
EMSCRIPTEN_KEEPALIVE int web_play_has_problem()
{
    return player.has_problem ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double web_play_problem_offset()
{
    return static_cast<double>(player.problem.offset);
}

// The problem in words, as macro2text words it; returns its length.
EMSCRIPTEN_KEEPALIVE char* web_play_problem_text()
{
    return problem_text;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_play_format_problem()
{
    return format_problem(player.problem, problem_text);
}

}  // extern "C"
