// The conversion core: text bytes in, macro records and report lines out, as
// a stream that takes blocks of any size. It never touches the process
// streams and allocates only as it starts, and only to spell in context;
// the caller owns the buffers and a sink that moves their contents on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "decoding/text_decoder.h"
#include "keyboard/case_mode.h"
#include "macro/output_buffer.h"
#include "unicode/romanizer.h"
#include "unicode/unicode_tables.h"

namespace t2m {

// Where a unit without a key stands in the text, and what it is.
struct UnknownPlace {
    std::uint64_t unit;    // its index among the text's units, from 0, after any byte-order mark
    std::uint64_t line;    // from 1; a line ends with each line feed unit
    std::uint64_t column;  // from 1, in units
    char32_t code;         // the unit; in UTF-8, INVALID_BYTE_FLAG | the byte for a byte of no valid sequence
    bool spelled;          // typed as its spelling, with no report line
};

// The places of the units without a key, in order: those reported, kept in
// step with the report lines, and with spellings on those spelled too.
struct PlaceBuffer {
    UnknownPlace* data;  // null: the places are not kept
    std::size_t capacity;
    std::size_t size;
};

// Report lines, with the places of the characters they are about.
using TakeReports = bool (*)(void* context, std::span<const unsigned char> lines,
                             std::span<const UnknownPlace> places);

// What the stream produces goes on through these, whenever a buffer may not
// hold the next unit's share and at the end; each returns false to stop the
// conversion (a macro that cannot be written). `places` holds one entry per
// report line when places are kept, and is empty otherwise.
struct ConversionSink {
    void* context;
    TakeBytes take_macro;
    TakeReports take_reports;
};

// A unit whose spelling waits for the characters after it.
struct WaitingUnit {
    char32_t unit;
    char32_t character;  // what it stands for: in 8-bit text, Windows-1252's
    std::uint64_t index;  // where it stands, as in UnknownPlace, when places are kept
    std::uint64_t line;
    std::uint64_t column;
};

// The most units that wait at once: a run of a script's letters that its
// language's rules spell together, and the characters after it that they
// may look at.
inline constexpr std::size_t ROMAN_QUEUE_CAPACITY = LONGEST_ROMAN_RUN + ROMAN_CONTEXT_AFTER;

// A run typed before, kept with the context its rules looked at (as
// RomanRun says it), and typed again as it comes again in such a context:
// most words of a text come many times. Kept where the run, its contexts
// and the last characters it gave are below U+10000 and all of it fits in
// a slot of 64 bytes, a cache line, as it does for nearly every word. A
// run may be kept in either slot of a pair; a new one takes the place of
// the one of the two used less lately, so that a rare word seldom pushes
// out a common one.
inline constexpr std::size_t TYPED_WORD_ROOM = 56;  // bytes for what a slot keeps beside its sizes
inline constexpr std::size_t TYPED_WORD_PAIR_BITS = 15;
inline constexpr std::size_t TYPED_WORD_SLOTS = std::size_t{2} << TYPED_WORD_PAIR_BITS;

struct alignas(64) TypedWord {
    std::int8_t transform;  // -1: the slot is empty
    std::uint8_t run_size;
    std::uint8_t before_size;
    std::uint8_t after_size;
    std::uint8_t tail_size;  // the last characters the rules gave: what the next run sees before it
    std::uint8_t text_size;  // the ASCII it typed
    bool before_whole : 1;
    bool after_whole : 1;
    bool used_lately : 1;   // of the pair, the one typed or kept last
    bool tail_in_text : 1;  // the tail is the text's end, and is not kept apart
    // The run, the context before, the one after and the tail (unless it is
    // the text's end), one after the other; then the text, a byte a character.
    char16_t codes[TYPED_WORD_ROOM / 2];
};

// With --translit, the units that wait, the characters before them that
// the rules may look at, and the words typed lately. Made on the heap when
// a conversion spells, and only then: it is four megabytes.
struct RomanQueue {
    RomanChoice choice;
    bool ascii_starts_runs;  // an ASCII character may start a run (German's a with a combining diaeresis)
    std::uint64_t ascii_run_starts[2];  // which ones, a bit for each
    WaitingUnit waiting[ROMAN_QUEUE_CAPACITY];
    std::size_t size = 0;
    // What is known of the run at the front: its rules (-2 before it is
    // looked at), how many of its units were found so far, and whether a
    // unit after them was found to end it.
    int front_transform = -2;
    std::size_t front_run_size = 0;
    bool front_run_ended = false;
    // The last characters before the waiting units, as the rules left them:
    // a ring, the latest at before_count - 1 (modulo its size).
    char32_t before[ROMAN_CONTEXT_BEFORE];
    std::size_t before_count = 0;
    RomanRun run;
    TypedWord typed_words[TYPED_WORD_SLOTS];
};

// Everything a run carries from one block of input to the next.
struct ConversionState {
    TextDecoder decoder;
    CaseMode case_mode;
    std::uint64_t unit_count = 0;  // units converted so far
    std::uint64_t line = 1;        // where the next unit stands, when places are kept
    std::uint64_t column = 1;
    std::unique_ptr<RomanQueue> roman;  // with --translit
};

struct TextToMacro {
    ConversionState state;
    OutputBuffer macro;
    OutputBuffer reports;
    PlaceBuffer places;
    ConversionSink sink;
    bool line_numbers;       // each report line begins with "LINE:COLUMN: "
    bool transliterate;      // a character without a key types its ASCII spelling where it has one
    std::size_t macro_room;  // the most bytes of macro one unit may need with these options
    std::size_t report_room; // the most bytes of report one unit may need with these options
    std::size_t waiting_room; // units that may wait, whose share is kept free: ROMAN_QUEUE_CAPACITY with --translit
};

// The choices of a run; the defaults convert as the converter always has.
struct ConversionOptions {
    bool utf8 = false;          // the text is UTF-8 where it would be 8-bit (a UTF-16 mark still rules)
    bool line_numbers = false;  // each report line begins with "LINE:COLUMN: ", as the places count
    bool transliterate = false; // a character without a key types the nearest characters that have
                                // one, where it has such a spelling; in 8-bit text the bytes from
                                // 0x80 stand for the characters of Windows-1252
    std::string_view language = {};  // with transliterate: the languages whose rules spell their scripts'
                                // text, as -l names them (a list that choose_roman_languages takes);
                                // empty for each script's default
};

// The converter takes in a unit only while the macro buffer has the room
// that a unit's records need with the run's options (MACRO_ROOM_PER_UNIT
// without any; with --translit, for the unit and the units that may wait
// for their context too, MAX_MACRO_ROOM_PER_UNIT), the report buffer the
// room that report lines need (MESSAGE_ROOM_PER_UNIT without any options,
// MAX_MESSAGE_ROOM_PER_UNIT with all), and the place buffer room for places
// (1 without --translit, MAX_PLACE_ROOM with it); buffers at least this
// large are enough for any input.
extern const std::size_t MACRO_ROOM_PER_UNIT;
extern const std::size_t MAX_MACRO_ROOM_PER_UNIT;
extern const std::size_t MESSAGE_ROOM_PER_UNIT;
extern const std::size_t MAX_MESSAGE_ROOM_PER_UNIT;
extern const std::size_t MAX_PLACE_ROOM;

// Starts a conversion in place into the given buffers and writes the file
// header into `macro`. Pass a PlaceBuffer with null data to keep no places.
// Returns false, having written nothing, where the memory that spelling
// in context keeps cannot be had; nothing else is allocated, then or later.
[[nodiscard]] bool start_text_to_macro(TextToMacro& conversion, OutputBuffer macro, OutputBuffer reports,
                                       PlaceBuffer places, ConversionSink sink, ConversionOptions options = {});

// The longest spelling of one unit alone.
inline constexpr std::size_t LONGEST_UNIT_SPELLING = LONGEST_TRANSLITERATION * LONGEST_ROMAN_OUTPUT;

// The spelling that a unit without a key of a text read in `mode` has when
// it stands alone, as --translit types it (a letter that its script's rules
// spell, by those rules with nothing around it: Cyrillic Zhe as ZH), into
// `spelling`: printable ASCII; gives its size, 0 when it has none.
std::size_t unit_spelling(InputMode mode, char32_t unit, char (&spelling)[LONGEST_UNIT_SPELLING]);

// Converts all of `block`, each unit finished before the next, and hands a
// buffer on whenever it may not hold the next unit's share. The first bytes
// of the input decide the mode; bytes that cannot be taken apart yet (the
// start of a mark, half a UTF-16 unit) are kept for the next block. Returns
// false once the sink has refused; the conversion is over then.
bool convert_text(TextToMacro& conversion, std::span<const unsigned char> block);

// Hands on everything converted so far, the report lines first, so that
// where both streams reach one terminal a line shows before the rest of the
// macro. Returns false if the sink refused.
bool hand_on_converted(TextToMacro& conversion);

// Ends the input: decides the mode if the input was shorter than a mark,
// converts what is held, drops an odd final UTF-16 byte without a report,
// writes the case toggle if the keyboard is in lower case, and hands
// everything on. Returns false if the sink refused.
bool finish_text(TextToMacro& conversion);

}  // namespace t2m
