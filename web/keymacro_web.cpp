// The library's two directions for the browser and for Node: text to macro and
// macro to text, driven from JavaScript over a block in the module's memory,
// and the keyboard's picture and a record-by-record player for the replay.
// Nothing here converts or checks anything itself: it feeds the same streams
// as the commands, and hands what they produce to JavaScript as it comes.
// Every size JavaScript gives is checked here, not trusted.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include <emscripten/emscripten.h>

#include "decoding/input_mode.h"
#include "decoding/shell_word.h"
#include "decoding/utf8.h"
#include "dictionary/word_lists.h"
#include "keyboard/key_characters.h"
#include "drawing/keyboard_picture.h"
#include "macro/macro_format.h"
#include "unicode/characters.h"
#include "playback/macro_stream.h"
#include "session/text_session.h"
#include "unicode/romanizer.h"

using namespace t2m;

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

// The conversion as text2macro runs it, with its line about what the input
// looks like where JavaScript wants it and its summary; the places of the
// characters without a key go to JavaScript as they come.
TextSession session;
bool converting = false;
// UTF-16 pairs met among the units without a key: a pair is one character.
std::uint64_t pair_count = 0;
UnknownPlace last_place{~std::uint64_t{0}, 0, 0, 0, false};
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

bool macro_to_page(void*, std::span<const unsigned char> records)
{
    take_macro_in_js(records.data(), records.size());
    return true;
}

bool is_utf16(InputMode mode)
{
    return mode == InputMode::Utf16Le || mode == InputMode::Utf16Be;
}

// The lines (none with the summary but its own at the end) go to JavaScript
// with the places of their characters.
bool reports_to_page(void*, std::span<const unsigned char> lines, std::span<const UnknownPlace> taken)
{
    const bool utf16 = is_utf16(session.conversion.state.decoder.mode);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (utf16 && taken[i].unit == last_place.unit + 1 && last_place.code >= 0xD800 && last_place.code < 0xDC00 &&
            taken[i].code >= 0xDC00 && taken[i].code < 0xE000)
            ++pair_count;
        last_place = taken[i];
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

// The line about the input, as text2macro writes it of its standard input.
bool note_to_page(void*, InputLook look)
{
    char line[256];
    const std::size_t size = standard_input_note(line, look);
    take_reports_in_js(reinterpret_cast<const unsigned char*>(line), size, place_values, 0);
    return true;
}

bool text_to_page(void*, std::span<const unsigned char> text)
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

// Words for JavaScript: a key's name, a problem in plain words.
char words[512];

std::size_t put_words(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::size_t put_words(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int size = std::vsnprintf(words, sizeof words, format, arguments);
    va_end(arguments);
    return size < 0 ? 0 : static_cast<std::size_t>(size) < sizeof words ? static_cast<std::size_t>(size) : sizeof words - 1;
}

// A key as the page names it: "H (group 2, line 5)", "new line (group 1, line 13)".
struct KeyWords {
    char text[48];
};

KeyWords key_words(int number)
{
    KeyWords said{};
    const auto slot = static_cast<std::size_t>(number);  // a negative number is far beyond the slots
    if (slot >= KEY_SLOT_COUNT || KEY_CHARACTERS[slot].role == KeyRole::Absent) {
        std::snprintf(said.text, sizeof said.text, "a key");
        return said;
    }
    const KeyCharacters& key = KEY_CHARACTERS[slot];
    const char* name = key.role == KeyRole::Shift   ? "shift"
                       : key.role == KeyRole::CaseA ? "case A"
                       : key.role == KeyRole::CaseB ? "case B"
                       : key.alone == ' '           ? "space"
                       : key.alone == '\n'          ? "new line"
                                                    : key.name;
    std::snprintf(said.text, sizeof said.text, "%s (group %d, line %d)", name, number / 16, number % 16);
    return said;
}

const MacroProblem& problem_of(int which)
{
    return which == 0 ? reading.player.problem : replay.problem;
}

// A problem in plain words, for someone who has never read the format.
std::size_t put_problem_sentence(const MacroProblem& problem)
{
    const KeyWords key = key_words(problem.key);
    switch (problem.format) {
    case MacroFault::None:
        break;
    case MacroFault::ShortHeader:
        return put_words("This file is too short to be a key macro: it ends before its %zu-byte header is complete.",
                         MACRO_HEADER_SIZE);
    case MacroFault::WrongSignature:
        return put_words("This is not a key macro: it does not start with the signature \"%.*s\".",
                         static_cast<int>(sizeof MACRO_SIGNATURE), MACRO_SIGNATURE);
    case MacroFault::HeaderWordNotZero:
        return put_words("The macro's header is damaged: the word after the signature should be 0.");
    case MacroFault::WrongTag:
        return put_words("A record of the macro is damaged: it does not start with the tag every record has.");
    case MacroFault::PartialRecord:
        return put_words("The file was cut short: its last record is incomplete.");
    }
    if (problem.event != KeyEventFault::None)
        return put_words("A record names a key that the keyboard does not have.");
    switch (problem.playback) {
    case PlaybackFault::None:
        break;
    case PlaybackFault::PressWhileKeyDown:
        if (problem.other_key == problem.key)
            return put_words("A key is pressed twice: %s is pressed again before it is released.", key.text);
        return put_words("Two keys are down at once: %s is pressed while %s is still down.", key.text,
                         key_words(problem.other_key).text);
    case PlaybackFault::ReleaseOfKeyNotDown:
        return put_words("A key is released that is not down: %s.", key.text);
    case PlaybackFault::ShiftBeforeUnshiftable:
        return put_words("Shift is struck before %s, which has no character after shift.", key.text);
    case PlaybackFault::CaseToggleBroken:
        return put_words("The case toggle is broken: case A is followed by %s instead of case B.", key.text);
    case PlaybackFault::SecondCaseKeyAlone:
        return put_words("The case toggle is broken: case B is struck without case A just before it.");
    case PlaybackFault::EndsWithKeyDown:
        return put_words("The macro ends with a key still down: %s.", key.text);
    case PlaybackFault::EndsWithShiftPending:
        return put_words("The macro ends right after a stroke of shift, with nothing to shift.");
    case PlaybackFault::EndsWithinCaseToggle:
        return put_words("The macro ends in the middle of a case toggle: case A without case B.");
    case PlaybackFault::EndsInLowerCase:
        return put_words("The macro ends with the letters in lower case: it was most likely cut short, as text2macro "
                         "ends every macro in upper case.");
    }
    return put_words("The macro has a problem.");
}

// The last record the replay played: its key slot (NO_KEY for an event word
// that names none) and whether it was pressed.
std::uint8_t replayed_key = NO_KEY;
bool replayed_press = false;

// The UTF-8 scan's sequence left unfinished at the end of its block.
std::size_t utf8_unfinished = 0;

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

// The languages whose rules -l chooses and the page offers: how many, and
// the ISO 639-1 code of each, the name of its system and a word of it (at
// web_words(), of the returned length).
const RomanTransform* offered_language(std::size_t index)
{
    return index < ROMAN_TRANSFORM_COUNT ? &ROMAN_TRANSFORMS[index] : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t web_language_count()
{
    return ROMAN_TRANSFORM_COUNT;
}
// 1 where the language's script is cut into words first, which needs the
// word file (web_word_file_take).
EMSCRIPTEN_KEEPALIVE int web_language_cuts_words(std::size_t index)
{
    const RomanTransform* language = offered_language(index);
    return language != nullptr && language->cuts_words ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_language_code(std::size_t index)
{
    const RomanTransform* language = offered_language(index);
    return put_words("%s", language != nullptr ? language->language : "");
}
EMSCRIPTEN_KEEPALIVE std::size_t web_language_system(std::size_t index)
{
    const RomanTransform* language = offered_language(index);
    return put_words("%s", language != nullptr ? language->system : "");
}
// A word of the language, in UTF-8, that a page spells to show its rules.
EMSCRIPTEN_KEEPALIVE std::size_t web_language_example(std::size_t index)
{
    const RomanTransform* language = offered_language(index);
    return put_words("%s", language != nullptr ? reinterpret_cast<const char*>(language->example) : "");
}

// The languages of the next conversion, as -l takes them.
char chosen_languages[65];
std::size_t chosen_languages_size = 0;

// Takes the `size` bytes at web_input() as -l's value for the next
// conversion: 0 where it is good, or 1 for a language not known and 2 for
// two of one script, with the names concerned at web_words(), a line each
// (the returned value's length in web_words_size()).
std::size_t words_size = 0;
EMSCRIPTEN_KEEPALIVE int web_choose_languages(std::size_t size)
{
    chosen_languages_size = 0;
    const std::string_view list(reinterpret_cast<const char*>(input_block), std::min(size, sizeof chosen_languages - 1));
    RomanChoice choice = default_roman_choice();
    const RomanLanguagesProblem problem =
        size < sizeof chosen_languages ? choose_roman_languages(choice, list)
                                       : RomanLanguagesProblem{RomanLanguagesProblem::Kind::Unknown, list, {}};
    words_size = put_words("%.*s\n%.*s", static_cast<int>(problem.first.size()), problem.first.data(),
                           static_cast<int>(problem.second.size()), problem.second.data());
    if (problem.kind != RomanLanguagesProblem::Kind::None)
        return problem.kind == RomanLanguagesProblem::Kind::Unknown ? 1 : 2;
    std::memcpy(chosen_languages, list.data(), list.size());
    chosen_languages_size = list.size();
    return 0;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_words_size()
{
    return words_size;
}

// The word file that cuts Thai, Lao, Khmer and Burmese into words, once
// JavaScript has copied it to web_word_file_room and web_word_file_take
// has checked it whole: every conversion after that uses it.
unsigned char* word_file_bytes = nullptr;
WordFile word_file;
bool word_file_good = false;

// Room for a word file of `size` bytes, in place of any before; null where
// the memory cannot be had.
EMSCRIPTEN_KEEPALIVE unsigned char* web_word_file_room(std::size_t size)
{
    std::free(word_file_bytes);
    word_file_good = false;
    word_file_bytes = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    return word_file_bytes;
}

// Checks the `size` bytes at web_word_file_room, every list: 0 where they
// are a good word file, else 1 with what is wrong at web_words(), of the
// length web_words_size() gives ("is damaged").
EMSCRIPTEN_KEEPALIVE int web_word_file_take(std::size_t size)
{
    word_file_good = false;
    if (word_file_bytes == nullptr)
        return 1;
    WordFile file;
    WordFileProblem problem = open_word_file(std::span(word_file_bytes, size), file);
    if (problem == WordFileProblem::None)
        problem = check_every_word_list(file);
    if (problem != WordFileProblem::None) {
        const std::string_view problem_words = word_file_problem_words(problem);
        words_size = put_words("%.*s", static_cast<int>(problem_words.size()), problem_words.data());
        return 1;
    }
    word_file = file;
    word_file_good = true;
    return 0;
}

// Starts a conversion, with text2macro's -u, -n, -t and -s when `utf8`,
// `line_numbers`, `transliterate` and `summary_wanted` are not 0, and -l
// with the languages web_choose_languages took last when `languages` is not
// 0 (a list that chooses one implies -t): the header goes to takeMacro with
// the first records. Report lines go to takeReports with the places of
// their characters, and of the spelled ones too; with `notes`, so does the
// command's line about what the input looks like, as it writes it of its
// standard input. Gives 0 where the memory to spell in context cannot be had.
EMSCRIPTEN_KEEPALIVE int web_convert_start(int utf8, int line_numbers, int transliterate, int summary_wanted,
                                           int languages, int notes)
{
    const std::string_view language =
        languages != 0 ? std::string_view(chosen_languages, chosen_languages_size) : std::string_view();
    if (!start_text_session(session, {macro_block, MACRO_CAPACITY, 0}, {report_block, REPORT_CAPACITY, 0},
                            {places, PLACE_CAPACITY, 0},
                            {nullptr, macro_to_page, reports_to_page, notes != 0 ? note_to_page : nullptr},
                            {utf8 != 0, line_numbers != 0, transliterate != 0 || !language.empty(), language,
                             word_file_good ? &word_file : nullptr},
                            summary_wanted != 0))
        return 0;
    converting = true;
    pair_count = 0;
    last_place = UnknownPlace{~std::uint64_t{0}, 0, 0, 0, false};
    return 1;
}

// Reads the text about to be converted as UTF-16 little-endian although it
// has no byte-order mark: the page's choice for such a file, of which
// nothing more is said. Call it right after web_convert_start.
EMSCRIPTEN_KEEPALIVE void web_convert_as_utf16le()
{
    session.conversion.state.decoder.mode = InputMode::Utf16Le;
    session.conversion.state.decoder.mode_known = true;
    leave_input_unjudged(session);
}

// Reads the rest of a UTF-8 conversion as 8-bit text, where all it has met
// is ASCII, which both read alike: the page finds out that a text is not
// UTF-8 at its first byte beyond ASCII and goes on without starting again.
// Returns 0, changing nothing, when bytes of a sequence are still held.
EMSCRIPTEN_KEEPALIVE int web_convert_rest_as_8bit()
{
    TextDecoder& decoder = session.conversion.state.decoder;
    // Bytes kept while the start is judged are not decoded yet: ASCII among them reads alike either way.
    const bool kept_ascii = session.judging_start && std::all_of(session.input, session.input + session.carried,
                                                                 [](unsigned char byte) { return byte < 0x80; });
    if (!converting || decoder.held_size != 0 || (session.carried != 0 && !kept_ascii))
        return 0;
    decoder.utf8 = false;
    if (decoder.mode_known)
        decoder.mode = InputMode::Byte;
    return 1;
}

// Converts the first `size` bytes of the input block (no more than the
// block holds), through the session's blocks as the command reads them, and
// hands on all that they produced. Returns the bytes taken.
EMSCRIPTEN_KEEPALIVE std::size_t web_convert(std::size_t size)
{
    if (!converting)
        return 0;
    size = within_input(size);
    for (std::size_t done = 0; done < size;) {
        const std::span<unsigned char> room = text_session_room(session);
        const std::size_t count = size - done < room.size() ? size - done : room.size();
        std::memcpy(room.data(), input_block + done, count);
        (void)convert_text_session_block(session, count);
        done += count;
    }
    (void)hand_on_text_session(session);
    return size;
}

// Ends the conversion: converts what is held, closes the case, hands on the
// rest and the summary's lines.
EMSCRIPTEN_KEEPALIVE void web_convert_finish()
{
    if (converting)
        (void)finish_text_session(session);
    converting = false;
}

// 1 where the last conversion met a script cut into words without the word
// file (its letters were taken one by one).
EMSCRIPTEN_KEEPALIVE int web_convert_words_wanted()
{
    return words_needed(session.conversion).wanted_by != nullptr ? 1 : 0;
}

// The units converted so far, after any byte-order mark; the mode: 0 for
// 8-bit, 1 and 2 for UTF-16 little- and big-endian, 3 for UTF-8.
EMSCRIPTEN_KEEPALIVE double web_convert_unit_count()
{
    return static_cast<double>(session.conversion.state.unit_count);
}
EMSCRIPTEN_KEEPALIVE int web_convert_mode()
{
    return static_cast<int>(session.conversion.state.decoder.mode);
}
// The characters converted so far: the units, a UTF-16 pair counted once.
EMSCRIPTEN_KEEPALIVE double web_convert_character_count()
{
    return static_cast<double>(session.conversion.state.unit_count - pair_count);
}

// The spelling --translit types for a unit of a text read in `mode` (as
// web_convert_mode numbers them), of the returned length at web_words().
EMSCRIPTEN_KEEPALIVE std::size_t web_spelling(int mode, std::uint32_t unit)
{
    char spelling[LONGEST_UNIT_SPELLING];
    const std::size_t size = unit_spelling(static_cast<InputMode>(mode & 3), unit, spelling);
    std::memcpy(words, spelling, size < sizeof words ? size : sizeof words - 1);
    return size < sizeof words ? size : sizeof words - 1;
}

// The mode that the first `size` bytes of the input block (up to 4) select
// by their byte-order mark, as web_convert_mode numbers them, or -1 for none.
EMSCRIPTEN_KEEPALIVE int web_marked_mode(std::size_t size)
{
    const std::span start(input_block, size < LONGEST_MARK_SIZE ? size : LONGEST_MARK_SIZE);
    const DetectedInputMode detected = detect_input_mode(start, false);
    return detected.mark_size > 0 ? static_cast<int>(detected.mode) : -1;
}

// The first byte of the first `size` bytes of the input block that belongs
// to no valid UTF-8 sequence, or -1. A sequence that the block's end cuts
// short is bad only `at_end`; otherwise its bytes are counted in
// web_utf8_unfinished(), for the next block to start with.
EMSCRIPTEN_KEEPALIVE double web_utf8_scan(std::size_t size, int at_end)
{
    size = within_input(size);
    utf8_unfinished = 0;
    for (std::size_t at = 0; at < size;) {
        const Utf8Step step = decode_utf8(input_block + at, size - at, at_end != 0);
        if (step.size == 0) {
            utf8_unfinished = size - at;
            break;
        }
        if (is_invalid_byte(step.unit))
            return static_cast<double>(at);
        at += step.size;
    }
    return -1;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_utf8_unfinished()
{
    return utf8_unfinished;
}

// The character a byte of 8-bit text stands for, as browsers read it.
EMSCRIPTEN_KEEPALIVE std::uint32_t web_windows_1252(int byte)
{
    return windows_1252_character(static_cast<unsigned char>(byte));
}

// The format: the signature (at web_words(), of the returned length), the
// header's and a record's sizes.
EMSCRIPTEN_KEEPALIVE std::size_t web_macro_signature()
{
    std::memcpy(words, MACRO_SIGNATURE, sizeof MACRO_SIGNATURE);
    return sizeof MACRO_SIGNATURE;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_macro_header_size()
{
    return MACRO_HEADER_SIZE;
}
EMSCRIPTEN_KEEPALIVE std::size_t web_macro_record_size()
{
    return MACRO_RECORD_SIZE;
}

// Words for JavaScript, written by the calls that say they write there.
EMSCRIPTEN_KEEPALIVE char* web_words()
{
    return words;
}
// The page's name of the key in slot `slot`: "H (group 2, line 5)".
EMSCRIPTEN_KEEPALIVE std::size_t web_key_words(int slot)
{
    return put_words("%s", key_words(slot).text);
}

// Starts a playback: the text the macro types goes to takeText.
EMSCRIPTEN_KEEPALIVE void web_play_start()
{
    reading = start_macro_to_text(PlaybackOutput::Text, {text_block, TEXT_CAPACITY, 0}, {nullptr, text_to_page});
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
// Plays the record in the first 8 bytes of the input block, the one at the
// replay's offset, and moves past it. Returns the character typed,
// TYPED_NOTHING (-1) or PLAYBACK_STOPPED (-2); the record's key and whether
// it was pressed are web_replayed_key() and web_replayed_press().
EMSCRIPTEN_KEEPALIVE int web_replay_record()
{
    if (replay.has_problem)
        return PLAYBACK_STOPPED;
    const std::uint32_t event = read_word(input_block + RECORD_EVENT_OFFSET);
    const DecodedKeyEvent decoded = decode_key_event(event);
    const bool named = decoded.fault == KeyEventFault::None;
    replayed_key = named ? static_cast<std::uint8_t>(key_slot(decoded.group, decoded.line)) : NO_KEY;
    replayed_press = (event & KEY_DOWN) != 0;
    const int typed = play_record(replay, read_word(input_block), event);
    if (typed != PLAYBACK_STOPPED)
        replay.offset += MACRO_RECORD_SIZE;
    return typed;
}
EMSCRIPTEN_KEEPALIVE int web_replayed_key()
{
    return replayed_key;
}
EMSCRIPTEN_KEEPALIVE int web_replayed_press()
{
    return replayed_press ? 1 : 0;
}

// Plays the whole records of the first `size` bytes of the input block (the
// first at the replay's offset) without stopping at each, up to the record
// at `stop_offset` or a problem: a jump ahead. What they type goes to the
// text block; returns its length.
EMSCRIPTEN_KEEPALIVE std::size_t web_replay_records(std::size_t size, double stop_offset)
{
    size = within_input(size);
    if (replay.has_problem || stop_offset <= static_cast<double>(replay.offset))
        return 0;
    const double room = stop_offset - static_cast<double>(replay.offset);
    if (room < static_cast<double>(size))
        size = static_cast<std::size_t>(room);
    // One byte of text per record at most: the input block is no larger than the text block.
    static_assert(INPUT_CAPACITY / MACRO_RECORD_SIZE <= TEXT_CAPACITY);
    return static_cast<std::size_t>(play_records(replay, std::span(input_block, size), text_block) - text_block);
}
EMSCRIPTEN_KEEPALIVE unsigned char* web_replay_text()
{
    return text_block;
}
EMSCRIPTEN_KEEPALIVE double web_replay_offset()
{
    return static_cast<double>(replay.offset);
}
EMSCRIPTEN_KEEPALIVE int web_replay_stopped()
{
    return replay.has_problem ? 1 : 0;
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
// The problem in plain words, at web_words(), of the returned length.
EMSCRIPTEN_KEEPALIVE std::size_t web_problem_sentence(int which)
{
    return put_problem_sentence(problem_of(which));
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
