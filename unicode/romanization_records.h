// The records of the compiled romanization rules that
// unicode/romanization_tables.h holds and unicode/romanizer.cpp runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace t2m {

// A string of a set, `size` code points from ROMAN_STRING_CODES[first].
struct RomanString {
    std::uint16_t first;
    std::uint8_t size;
};

// A set of characters: ROMAN_RANGES[first_range..] and ROMAN_STRINGS[first_string..].
struct RomanSet {
    std::uint16_t first_range;
    std::uint16_t range_count;
    std::uint16_t first_string;
    std::uint16_t string_count;
    bool ether;  // matches where the text ends, as a set that leaves characters out does
};

// A set matched from `min` to `max` times (255: no bound), greedily and
// never given back; `segment` is the number of the segment it is, or 0.
struct RomanItem {
    std::uint16_t set;
    std::uint8_t min;
    std::uint8_t max;
    std::uint8_t segment;
};

inline constexpr std::uint8_t ROMAN_UNBOUNDED = 255;

// before{key}after > output: ROMAN_ITEMS ranges for each part.
struct RomanRule {
    std::uint16_t ante_first;
    std::uint8_t ante_count;
    std::uint16_t key_first;
    std::uint8_t key_count;
    std::uint16_t post_first;
    std::uint8_t post_count;
    std::uint16_t output_first;
    std::uint8_t output_count;
    std::int8_t cursor;  // where the cursor goes within the output; -1 after it
    bool anchor_start;   // the context before reaches the start of the text
    bool anchor_end;     // the context after reaches the end of the text
};

// A character replaced by `count` code points from ROMAN_REPLACEMENT_CODES[first].
struct RomanReplacement {
    char32_t code;
    std::uint16_t first;
    std::uint8_t count;
};

// Two characters that canonical composition joins into `joined`.
struct RomanPair {
    char32_t first;
    char32_t second;
    char32_t joined;
};

enum class RomanPassKind : std::uint8_t {
    Rules,      // ROMAN_RULES[first..], tried in order at each place
    Decompose,  // ROMAN_REPLACEMENTS[first..]: a character becomes its decomposition
    Compose,    // ROMAN_PAIRS[first..]: two characters become one
    Map,        // ROMAN_REPLACEMENTS[first..]: a character becomes what a named step makes of it
};

struct RomanPass {
    RomanPassKind kind;
    std::uint16_t first;
    std::uint16_t count;
    // Rules: ROMAN_INDEX[index_first..], by the character at the cursor,
    // ascending; a character not there tries the rules whose key may start
    // with many characters, ROMAN_CANDIDATES[others_first..].
    std::uint16_t index_first;
    std::uint16_t index_count;
    std::uint16_t others_first;
    std::uint16_t others_count;
};

// The rules of a pass that may match where `code` is at the cursor, in
// their order: ROMAN_CANDIDATES[first..first + count] (indices in ROMAN_RULES).
struct RomanIndexEntry {
    char32_t code;
    std::uint16_t first;
    std::uint16_t count;
};

// A language's romanization by the system named `system`, for text of `script`;
// `filter` holds what a run of its text is made of, `trigger` the letters
// that start one; ROMAN_PASSES[first_pass..] in order.
struct RomanTransform {
    const char* language;  // ISO 639-1
    const char* name;      // in English, as ICU names it: "Ukrainian"
    const char* system;  // as readers know it: "ELOT 743 (2001)"
    std::uint8_t script;
    std::uint16_t filter;
    std::uint16_t trigger;
    std::uint16_t first_pass;
    std::uint16_t pass_count;
    std::uint8_t after;  // the most characters after a run that a rule looks at (an unbounded item: 8)
    const char8_t* example;  // a word of it in UTF-8, which the page spells to show the rules: "Київ"
    bool cuts_words;         // its runs are cut into the words of its language's word list before the rules run
    bool words_in_one_run;   // the rules see a run's words with a space between each two; else each word alone
};

struct RomanScriptRange {
    char32_t first;
    char32_t last;
    std::uint8_t script;
};

// A letter and the same letter in the other case.
struct RomanCasePair {
    char32_t from;
    char32_t to;
};

}  // namespace t2m
