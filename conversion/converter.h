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
#include "conversion/spelling_in_context.h"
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
    const WordFile* words = nullptr;  // with transliterate: the word lists that cut Thai, Lao, Khmer and
                                // Burmese into words, or null (their letters are then taken one by one)
};

// What the word lists did for a conversion with transliterate: a run needed
// one the conversion has not (`wanted_by`: its letters were taken one by
// one), or one was found damaged as it was first needed (`problem_of`: its
// letters were taken one by one too; the conversion should fail, naming the file).
struct WordsNeeded {
    const char* wanted_by;  // the language (as ICU names it: "Thai") whose list was not there, or null
    WordFileProblem problem;
    const char* problem_of;  // the language whose list was found damaged, or null
};
WordsNeeded words_needed(const TextToMacro& conversion);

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
