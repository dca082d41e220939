// Romanization in context: a language's rules, compiled by the generator
// from ICU's transforms and our rule files, run over one run of its
// script's text at a time (a word, as a rule), with a few characters before
// and after it as context, as ICU runs them over a whole line; then each
// spelling takes the case of the letters around it. Fixed buffers; no
// allocation.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "unicode/romanization_tables.h"

namespace t2m {

// Characters of context the rules see before a run and after it, and the
// longest run romanized at once; a longer run goes on in the next one.
inline constexpr std::size_t ROMAN_CONTEXT_BEFORE = 32;
inline constexpr std::size_t ROMAN_CONTEXT_AFTER = 32;
inline constexpr std::size_t LONGEST_ROMAN_RUN = 64;
// A run of a script whose words are spelled one by one goes on as far as
// LONGEST_SPELLED_RUN; one whose rules cut it into words first as far as
// LONGEST_ROMAN_RUN, so that the words it is cut into are seen whole.
inline constexpr std::size_t LONGEST_SPELLED_RUN = 32;
// Room for a run with its context while the rules rewrite it.
inline constexpr std::size_t ROMAN_TEXT_CAPACITY = 512;
// A run's words with a space before each but the first, as the rules of a
// script cut into words see them in one run.
inline constexpr std::size_t LONGEST_SPACED_RUN = 2 * LONGEST_ROMAN_RUN;

inline constexpr char32_t ROMAN_LOW_CODES = 0x800;

// How far after a run its spelling's case may look: a capital that is a
// word alone (Я иду, Я ИДУ) takes its case from the next word, seen as far
// as its first two letters after a space and a stop.
inline constexpr std::size_t ROMAN_CASE_CONTEXT_AFTER = 4;

// The most characters a run of the rules of `transform` goes on.
inline std::size_t roman_run_limit(int transform)
{
    return ROMAN_TRANSFORMS[transform].cuts_words ? LONGEST_ROMAN_RUN : LONGEST_SPELLED_RUN;
}

// The characters after a run that its spelling may depend on: what the
// rules of `transform` look at, and what its case does.
inline std::size_t roman_context_after(int transform)
{
    const std::size_t rules = ROMAN_TRANSFORMS[transform].after;
    return std::min(ROMAN_CONTEXT_AFTER, rules > ROMAN_CASE_CONTEXT_AFTER ? rules : ROMAN_CASE_CONTEXT_AFTER);
}

// A language chosen for each script, by index in ROMAN_TRANSFORMS; -1 for
// a script with none (its characters are spelled alone).
struct RomanChoice {
    std::int8_t transform[ROMAN_SCRIPT_COUNT];
    // For each block of 256 code points below U+10000, whether a letter of
    // it may start a run: most characters are turned away by this alone.
    std::uint64_t blocks_with_runs[4];
    bool runs_beyond_blocks;  // from U+10000 on
    // Below U+0800, where Latin, Greek and Cyrillic letters stand beside
    // punctuation of typeset text, the rules each character starts a run
    // of, as roman_run_start gives them.
    std::int8_t low_run_starts[ROMAN_LOW_CODES];
};

// Each script's default: the first language of it in the table, but none for
// Latin, whose letters are spelled alone.
RomanChoice default_roman_choice();

// What is wrong with a list of languages, as -l takes it: one not known, or
// two for one script (`first` and `second`, as the list gives them).
struct RomanLanguagesProblem {
    enum class Kind { None, Unknown, SameScript } kind = Kind::None;
    std::string_view first;
    std::string_view second;
};

// Chooses each language of `list` for its script, as people name them:
// codes or English names separated by commas, in either case, each with a
// region, a character set or a modifier after it or not (uk, UK, uk-UA,
// uk_UA.UTF-8, Ukrainian, "uk,de"). Empty names choose nothing: "" leaves each script's default.
RomanLanguagesProblem choose_roman_languages(RomanChoice& choice, std::string_view list);

// The index in ROMAN_TRANSFORMS of the rules that a run starting with `code`
// takes, or -1 where it starts none.
int roman_run_start_in_block(const RomanChoice& choice, char32_t code);
inline int roman_run_start(const RomanChoice& choice, char32_t code)
{
    // Inline, as most characters are answered by a table or turned away by their block alone.
    if (code < ROMAN_LOW_CODES)
        return choice.low_run_starts[code];
    if (code > 0xFFFF ? !choice.runs_beyond_blocks
                      : (choice.blocks_with_runs[code >> 14] >> ((code >> 8) & 63) & 1) == 0)
        return -1;
    return roman_run_start_in_block(choice, code);
}

// Whether `code` is punctuation that the rules write between two letters to
// keep them apart (BGN's middle dot), which the spelling leaves out.
bool is_roman_separator(char32_t code);

// For each language's rules, a bit for each character below
// ROMAN_LOW_CODES that goes on its runs: the letters of a run are looked
// up at every step, and Greek's are among hundreds of ranges.
inline constexpr auto ROMAN_LOW_FILTERS = [] {
    std::array<std::array<std::uint64_t, ROMAN_LOW_CODES / 64>, ROMAN_TRANSFORM_COUNT> bits{};
    for (std::size_t t = 0; t < ROMAN_TRANSFORM_COUNT; ++t) {
        const RomanSet& filter = ROMAN_SETS[ROMAN_TRANSFORMS[t].filter];
        for (std::size_t r = 0; r < filter.range_count; ++r) {
            const CodeRange& range = ROMAN_RANGES[filter.first_range + r];
            for (char32_t code = range.first; code <= range.last && code < ROMAN_LOW_CODES; ++code)
                bits[t][code >> 6] |= std::uint64_t{1} << (code & 63);
        }
    }
    return bits;
}();

// Whether `code` goes on a run of the rules of `transform`.
inline bool continues_roman_run(int transform, char32_t code)
{
    if (code < ROMAN_LOW_CODES)
        return (ROMAN_LOW_FILTERS[static_cast<std::size_t>(transform)][code >> 6] >> (code & 63) & 1) != 0;
    const RomanSet& filter = ROMAN_SETS[ROMAN_TRANSFORMS[transform].filter];
    return in_ranges(std::span(ROMAN_RANGES + filter.first_range, filter.range_count), code);
}

// The romanized run: its characters, each with the run's unit that begins
// the group it comes from, and for each unit of the run the first unit of
// its group. A group is units that one rule took together (ТС as T·S): what
// the group gives is written under its first unit, and the others give
// nothing of their own. The groups' characters come in the order of the
// groups (a rule replaces what it takes by characters of one group).
//
// What the run gives depends on no more of its context than the rules
// looked at: the last `before_seen` characters before it and the first
// `after_seen` after it, and where they looked past a context's end, on
// that context being no longer (`before_whole`, `after_whole`). The same
// run with a context that agrees on these gives the same, which lets a
// caller keep what it gave (where `repeatable`).
struct RomanRun {
    char32_t codes[ROMAN_TEXT_CAPACITY];
    std::uint8_t unit_of[ROMAN_TEXT_CAPACITY];
    std::size_t size;
    std::uint8_t group_of[LONGEST_SPACED_RUN];
    std::uint8_t before_seen;
    std::uint8_t after_seen;
    bool before_whole;
    bool after_whole;
    bool repeatable;  // false where the rules outgrew the buffer, or might have with longer contexts
};

// Romanizes `run` (at most roman_run_limit(transform) characters) by the rules of
// `transform`, with `before` and `after` as context (the text's start and
// end where they are shorter than the context sizes). Where the rules would
// outgrow the buffer, the run is given back as it is, each unit on its own.
void romanize_run(int transform, std::span<const char32_t> before, std::span<const char32_t> run,
                  std::span<const char32_t> after, RomanRun& result);

}  // namespace t2m
