// The library's two directions for the browser and for Node: text to macro and
// macro to text, driven from JavaScript over a block in the module's memory.
// Nothing here converts or checks anything itself: it feeds the same streams
// as the commands, and hands what they produce to JavaScript as it comes.
// Every size JavaScript gives is checked here, not trusted.
#include <cstddef>
#include <cstdint>
#include <span>

#include <emscripten/emscripten.h>

#include "conversion/converter.h"
#include "playback/macro_stream.h"

namespace {

constexpr std::size_t INPUT_CAPACITY = 64 * 1024;
constexpr std::size_t MACRO_CAPACITY = 256 * 1024;
constexpr std::size_t REPORT_CAPACITY = 64 * 1024;
constexpr std::size_t PLACE_CAPACITY = 4 * 1024;
constexpr std::size_t TEXT_CAPACITY = 64 * 1024;

unsigned char input_block[INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char report_block[REPORT_CAPACITY];
UnknownPlace places[PLACE_CAPACITY];
double place_values[4 * PLACE_CAPACITY];  // unit, line, column, code of each place, for JavaScript
unsigned char text_block[TEXT_CAPACITY];
char problem_text[MAX_PROBLEM_TEXT_SIZE];

TextToMacro conversion{};
bool converting = false;
MacroToText reading{};
bool reading_started = false;

// Handed to the functions that JavaScript sets on the module.
EM_JS(void, take_macro_in_js, (const unsigned char* data, std::size_t size),
      { Module['takeMacro'](HEAPU8.slice(data, data + size)); });
EM_JS(void, take_reports_in_js, (const unsigned char* data, std::size_t size, const double* values, std::size_t count),
      {
          Module['takeReports'](HEAPU8.slice(data, data + size),
                                HEAPF64.slice(values >> 3, (values >> 3) + 4 * count));
      });
EM_JS(void, take_text_in_js, (const unsigned char* data, std::size_t size),
      { Module['takeText'](HEAPU8.slice(data, data + size)); });

bool take_macro(void*, std::span<const unsigned char> records)
{
    take_macro_in_js(records.data(), records.size());
    return true;
}

bool take_reports(void*, std::span<const unsigned char> lines, std::span<const UnknownPlace> taken)
{
    for (std::size_t i = 0; i < taken.size(); ++i) {
        place_values[4 * i] = static_cast<double>(taken[i].unit);
        place_values[4 * i + 1] = static_cast<double>(taken[i].line);
        place_values[4 * i + 2] = static_cast<double>(taken[i].column);
        place_values[4 * i + 3] = static_cast<double>(taken[i].code);
    }
    take_reports_in_js(lines.data(), lines.size(), place_values, taken.size());
    return true;
}

bool take_text(void*, std::span<const unsigned char> text)
{
    take_text_in_js(text.data(), text.size());
    return true;
}

// A size from JavaScript, kept within the input block.
std::size_t within_input(std::size_t size)
{
    return size < INPUT_CAPACITY ? size : INPUT_CAPACITY;
}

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

// Starts a conversion, with text2macro's -u, -n and -t when `utf8`,
// `line_numbers` and `transliterate` are not 0: the header goes to takeMacro
// with the first records. Report lines go to takeReports with the places of
// their characters.
EMSCRIPTEN_KEEPALIVE void web_convert_start(int utf8, int line_numbers, int transliterate)
{
    conversion = start_text_to_macro({macro_block, MACRO_CAPACITY, 0}, {report_block, REPORT_CAPACITY, 0},
                                     {places, PLACE_CAPACITY, 0}, {nullptr, take_macro, take_reports},
                                     {utf8 != 0, line_numbers != 0, transliterate != 0});
    converting = true;
}

// Converts the first `size` bytes of the input block (no more than the
// block holds) and hands on all that they produced. Returns the bytes taken.
EMSCRIPTEN_KEEPALIVE std::size_t web_convert(std::size_t size)
{
    if (!converting)
        return 0;
    size = within_input(size);
    (void)convert_text(conversion, std::span(input_block, size));
    (void)hand_on_converted(conversion);
    return size;
}

// Ends the conversion: converts what is held, closes the case, hands on the rest.
EMSCRIPTEN_KEEPALIVE void web_convert_finish()
{
    if (converting)
        (void)finish_text(conversion);
    converting = false;
}

// The units converted so far, after any byte-order mark; the mode: 0 for
// 8-bit, 1 and 2 for UTF-16 little- and big-endian, 3 for UTF-8.
EMSCRIPTEN_KEEPALIVE double web_convert_unit_count()
{
    return static_cast<double>(conversion.state.unit_count);
}
EMSCRIPTEN_KEEPALIVE int web_convert_mode()
{
    return static_cast<int>(conversion.state.decoder.mode);
}

// Starts a playback: the text the macro types goes to takeText.
EMSCRIPTEN_KEEPALIVE void web_play_start()
{
    reading = start_macro_to_text(PlaybackOutput::Text, {text_block, TEXT_CAPACITY, 0}, {nullptr, take_text});
    reading_started = true;
}

// Reads the first `size` bytes of the input block (no more than it holds),
// of any length: a record split between two calls is kept. Returns 1 once a
// problem has stopped the playback, 0 while it goes on.
EMSCRIPTEN_KEEPALIVE int web_play(std::size_t size)
{
    if (!reading_started)
        return 1;
    (void)read_macro_block(reading, std::span(input_block, within_input(size)));
    return macro_reading_stopped(reading) ? 1 : 0;
}

// Ends the playback: a short header, a partial record, a key left down...
EMSCRIPTEN_KEEPALIVE void web_play_finish()
{
    if (reading_started && !macro_reading_stopped(reading))
        (void)finish_macro_to_text(reading);
    reading_started = false;
}
EMSCRIPTEN_KEEPALIVE int web_play_has_problem()
{
    return reading.player.has_problem ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double web_play_problem_offset()
{
    return static_cast<double>(reading.player.problem.offset);
}

// The problem in words, as macro2text words it; returns its length.
EMSCRIPTEN_KEEPALIVE char* web_play_problem_text()
{
    return problem_text;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_play_format_problem()
{
    return format_problem(reading.player.problem, problem_text);
}

}  // extern "C"
