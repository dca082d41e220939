// The library's two directions for the browser and for Node: text to macro and
// macro to text, driven from JavaScript over a block in the module's memory,
// and the keyboard's picture and a record-by-record player for the replay.
// Nothing here converts or checks anything itself: it feeds the same streams
// as the commands, and hands what they produce to JavaScript as it comes.
// Every size JavaScript gives is checked here, not trusted.
#include <cstddef>
#include <cstdint>
#include <span>

#include <emscripten/emscripten.h>

#include "conversion/converter.h"
#include "decoding/shell_word.h"
#include "keyboard/keyboard_picture.h"
#include "playback/macro_stream.h"

namespace {

constexpr std::size_t INPUT_CAPACITY = 256 * 1024;
constexpr std::size_t MACRO_CAPACITY = 2 * 1024 * 1024;
constexpr std::size_t REPORT_CAPACITY = 64 * 1024;
constexpr std::size_t PLACE_CAPACITY = 4 * 1024;
constexpr std::size_t TEXT_CAPACITY = 256 * 1024;
constexpr std::size_t PLACE_VALUES = 5;  // unit, line, column, code and spelled, for JavaScript

unsigned char input_block[INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char report_block[REPORT_CAPACITY];
UnknownPlace places[PLACE_CAPACITY];
double place_values[PLACE_VALUES * PLACE_CAPACITY];
unsigned char text_block[TEXT_CAPACITY];
char problem_text[MAX_PROBLEM_TEXT_SIZE];
char picture[KEYBOARD_PICTURE_CAPACITY];

TextToMacro conversion{};
bool converting = false;
MacroToText reading{};
bool reading_started = false;
Player replay{};

// Handed to the functions that JavaScript sets on the module. The macro and
// the text are views of the module's memory, valid until the call returns:
// whoever keeps them copies them.
EM_JS(void, take_macro_in_js, (const unsigned char* data, std::size_t size),
      { Module['takeMacro'](HEAPU8.subarray(data, data + size)); });
EM_JS(void, take_reports_in_js, (const unsigned char* data, std::size_t size, const double* values, std::size_t count),
      {
          Module['takeReports'](HEAPU8.slice(data, data + size),
                                HEAPF64.slice(values >> 3, (values >> 3) + 5 * count));
      });
EM_JS(void, take_text_in_js, (const unsigned char* data, std::size_t size),
      { Module['takeText'](HEAPU8.subarray(data, data + size)); });

bool take_macro(void*, std::span<const unsigned char> records)
{
    take_macro_in_js(records.data(), records.size());
    return true;
}

bool take_reports(void*, std::span<const unsigned char> lines, std::span<const UnknownPlace> taken)
{
    for (std::size_t i = 0; i < taken.size(); ++i) {
        double* values = place_values + PLACE_VALUES * i;
        values[0] = static_cast<double>(taken[i].unit);
        values[1] = static_cast<double>(taken[i].line);
        values[2] = static_cast<double>(taken[i].column);
        values[3] = static_cast<double>(taken[i].code);
        values[4] = taken[i].spelled ? 1 : 0;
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

// The longest name shown; a longer one is cut, as the commands cut it.
constexpr std::size_t MAX_NAME_SIZE = 4096;
char shown_name[max_shell_word_size(MAX_NAME_SIZE)];

const MacroProblem& problem_of(int which)
{
    return which == 0 ? reading.player.problem : replay.problem;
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

// The keyboard's picture, as SVG text of web_keyboard_picture_size() bytes.
EMSCRIPTEN_KEEPALIVE char* web_keyboard_picture()
{
    return picture;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_keyboard_picture_size()
{
    return write_keyboard_picture(picture);
}

// Starts a conversion, with text2macro's -u, -n and -t when `utf8`,
// `line_numbers` and `transliterate` are not 0: the header goes to takeMacro
// with the first records. Report lines go to takeReports with the places of
// their characters, and of the spelled ones too.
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

// The replay: one record at a time, for showing each key as it goes.
// Checks the header in the first `size` bytes (up to 16) of the input block;
// returns 1 when it is good.
EMSCRIPTEN_KEEPALIVE int web_replay_header(std::size_t size)
{
    replay = Player{};
    const std::size_t start = size < MACRO_HEADER_SIZE ? size : MACRO_HEADER_SIZE;
    return play_header(replay, std::span(input_block, start)) ? 1 : 0;
}
// Plays the record at the replay's offset and moves past it. Returns the
// character typed, TYPED_NOTHING (-1) or PLAYBACK_STOPPED (-2).
EMSCRIPTEN_KEEPALIVE int web_replay_record(std::uint32_t tag, std::uint32_t event)
{
    if (replay.has_problem)
        return PLAYBACK_STOPPED;
    const int typed = play_record(replay, tag, event);
    if (typed != PLAYBACK_STOPPED)
        replay.offset += MACRO_RECORD_SIZE;
    return typed;
}
// Ends the replay with `trailing_bytes` after the last whole record; returns 1 when all is well.
EMSCRIPTEN_KEEPALIVE int web_replay_finish(std::size_t trailing_bytes)
{
    if (!replay.has_problem)
        finish_playback(replay, trailing_bytes % MACRO_RECORD_SIZE);
    return replay.has_problem ? 0 : 1;
}
// The keyboard as the replay left it: the key down (a slot, group * 16 + line,
// or 255 for none), what is pending (0 nothing, 1 shift, 2 the first case
// key), and 1 when the letters are in lower case.
EMSCRIPTEN_KEEPALIVE int web_replay_down_key()
{
    return replay.down_key;
}
EMSCRIPTEN_KEEPALIVE int web_replay_pending()
{
    return static_cast<int>(replay.pending);
}
EMSCRIPTEN_KEEPALIVE int web_replay_lower_case()
{
    return replay.lower_mode ? 1 : 0;
}

// The first problem of the playback (`which` 0) or of the replay (1): its
// offset, its kind (one of the three faults, the others 0), the word
// concerned, the key slots concerned, and the problem in words as macro2text
// words it, in web_problem_text(), of the returned length.
EMSCRIPTEN_KEEPALIVE double web_problem_offset(int which)
{
    return static_cast<double>(problem_of(which).offset);
}
EMSCRIPTEN_KEEPALIVE int web_problem_format(int which)
{
    return static_cast<int>(problem_of(which).format);
}
EMSCRIPTEN_KEEPALIVE int web_problem_event(int which)
{
    return static_cast<int>(problem_of(which).event);
}
EMSCRIPTEN_KEEPALIVE int web_problem_playback(int which)
{
    return static_cast<int>(problem_of(which).playback);
}
EMSCRIPTEN_KEEPALIVE double web_problem_word(int which)
{
    return static_cast<double>(problem_of(which).word);
}
EMSCRIPTEN_KEEPALIVE int web_problem_key(int which)
{
    return problem_of(which).key;
}
EMSCRIPTEN_KEEPALIVE int web_problem_other_key(int which)
{
    return problem_of(which).other_key;
}
EMSCRIPTEN_KEEPALIVE char* web_problem_text()
{
    return problem_text;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_format_problem(int which)
{
    return format_problem(problem_of(which), problem_text);
}

// A file's name, `size` UTF-8 bytes in the input block, as macro2text's
// messages show it: the word a POSIX shell reads back, of web_show_name()
// bytes at web_shown_name().
EMSCRIPTEN_KEEPALIVE char* web_shown_name()
{
    return shown_name;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_show_name(std::size_t size)
{
    return write_shell_word(reinterpret_cast<const char*>(input_block), size < MAX_NAME_SIZE ? size : MAX_NAME_SIZE,
                            shown_name);
}

}  // extern "C"
