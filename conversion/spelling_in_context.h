// Spelling in context, with --translit: the units that wait for the
// characters their spelling depends on (the queue), the characters before
// them that the rules may look at (a ring), and the words typed lately with
// the context their rules looked at (the typed words), so that a word that
// comes again in such a context types at once. The conversion's loops in
// converter.cpp type what the rules give; this is what they keep between
// units and blocks. Made on the heap, and only when a conversion spells.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "conversion/unit_records.h"
#include "dictionary/word_lists.h"
#include "unicode/characters.h"
#include "unicode/romanizer.h"

namespace t2m {

// A unit whose spelling waits for the characters after it.
struct WaitingUnit {
    char32_t unit;
    char32_t character;   // what it stands for: in 8-bit text, Windows-1252's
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

// A word list of the conversion's word file, checked when a run first needs it.
struct WordListState {
    bool checked = false;
    bool good = false;
    ScriptWords words;
};

// With --translit, the units that wait, the characters before them that
// the rules may look at, and the words typed lately. Made on the heap when
// a conversion spells, and only then: it is four megabytes.
struct RomanQueue {
    RomanChoice choice;
    bool ascii_starts_runs;             // an ASCII character may start a run (German's a with a combining diaeresis)
    std::uint64_t ascii_run_starts[2];  // which ones, a bit for each
    WaitingUnit waiting[ROMAN_QUEUE_CAPACITY];
    std::size_t size = 0;
    // What is known of the run at the front: its rules (-2 before it is
    // looked at), how many of its units were found so far, and whether a
    // unit after them was found to end it.
    int front_transform = -2;
    std::size_t front_run_size = 0;
    bool front_run_ended = false;
    // The run at the front goes on the words of the run typed before it,
    // whose last word was left to be cut again with what follows.
    bool front_goes_on = false;
    // The word lists that cut the runs of the scripts written without spaces.
    const WordFile* word_file = nullptr;
    WordListState word_lists[ROMAN_TRANSFORM_COUNT];
    // The first transform whose run needed a word list the conversion has
    // not, and the first whose list was found damaged (-1: none).
    int words_wanted_by = -1;
    WordFileProblem words_problem = WordFileProblem::None;
    int words_problem_of = -1;
    // The last characters before the waiting units, as the rules left them:
    // a ring, the latest at before_count - 1 (modulo its size).
    char32_t before[ROMAN_CONTEXT_BEFORE];
    std::size_t before_count = 0;
    RomanRun run;
    TypedWord typed_words[TYPED_WORD_SLOTS];
};

// Whether every character of each spelling has a key, by spelling number;
// a spelling with one that has none types nothing, and its character is
// reported.
inline constexpr auto SPELLING_HAS_KEYS = [] {
    std::array<bool, TRANSLITERATION_COUNT + 1> has_keys{};
    for (std::size_t number = 1; number <= TRANSLITERATION_COUNT; ++number) {
        has_keys[number] = true;
        for (char c : spelling_text(number))
            has_keys[number] = has_keys[number] && UNIT_RECORDS[0][static_cast<unsigned char>(c)].known;
    }
    return has_keys;
}();

static_assert((ROMAN_CONTEXT_BEFORE & (ROMAN_CONTEXT_BEFORE - 1)) == 0, "the ring's index is taken by a mask");

[[gnu::always_inline]] inline void keep_before(RomanQueue& queue, char32_t code)
{
    queue.before[queue.before_count++ & (ROMAN_CONTEXT_BEFORE - 1)] = code;
}

// The units [from, to) that were typed as they came join the ring, as far as it reaches.
template <typename UnitAt> inline void keep_plain(RomanQueue& queue, std::size_t from, std::size_t to, UnitAt unit_at)
{
    if (to - from >= ROMAN_CONTEXT_BEFORE) {
        // They fill the ring, the oldest first at its start: a fixed copy.
        for (std::size_t k = 0; k < ROMAN_CONTEXT_BEFORE; ++k)
            queue.before[k] = static_cast<char32_t>(unit_at(to - ROMAN_CONTEXT_BEFORE + k));
        queue.before_count = (queue.before_count | (ROMAN_CONTEXT_BEFORE - 1)) + 1;
        return;
    }
    for (std::size_t i = from; i < to; ++i)
        keep_before(queue, static_cast<char32_t>(unit_at(i)));
}

// No unit waits, and no ASCII character may start a run: ASCII is typed as it comes.
inline bool ascii_plain(const RomanQueue& queue)
{
    return queue.size == 0 && !queue.ascii_starts_runs;
}

static_assert(std::all_of(std::begin(ROMAN_SEPARATORS), std::end(ROMAN_SEPARATORS),
                          [](const CodeRange& range) { return range.first >= 0x80; }),
              "no ASCII character keeps letters apart, so ASCII is typed before the separators are looked at");

// The context before, oldest first, into `codes`; gives its size.
std::size_t context_before(const RomanQueue& queue, char32_t* codes);

// The ASCII that a group of `units` units types, given the characters the
// rules gave it: each itself where it has a key, else its spelling, but
// nothing for the mark that keeps two letters apart (the letters stay apart
// in ASCII too: a full stop inside a word would read as the end of a
// sentence); false where one has neither, or the whole is longer than the
// room its units have.
bool group_text(std::span<const char32_t> codes, std::size_t units, char* text, std::size_t& size);

// The characters a run gave join the ring, as far as it reaches.
void keep_all_before(RomanQueue& queue, std::span<const char32_t> codes);

// What a run types as the rules spelled each of its groups: its ASCII,
// kept while it is short enough for a typed word.
struct SpelledRunText {
    bool whole;  // every group was typed as the rules spelled it, and all of it is here
    std::size_t size;
    char text[TYPED_WORD_ROOM];
};

// ---- Typed words ----

// The first of the pair of slots that may keep `run`.
inline std::size_t typed_word_pair(int transform, std::span<const char32_t> run)
{
    std::uint32_t hash = static_cast<std::uint32_t>(transform) * 0x9E3779B1u;
    for (const char32_t code : run)
        hash = (hash ^ code) * 0x9E3779B1u;
    return (hash >> (32 - TYPED_WORD_PAIR_BITS)) * 2;
}

// Whether the `size` characters the rules saw (`whole`: and no more) are
// those known, which are `known` in all.
template <typename KnownAt>
inline bool same_context(const char16_t* seen, std::size_t size, bool whole, std::size_t known, KnownAt known_at)
{
    if (whole ? known != size : known < size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (seen[i] != known_at(i))
            return false;
    return true;
}

static_assert(sizeof(TypedWord) == 64, "a slot is a cache line");

// Where a slot's text begins, after the codes it keeps.
inline std::size_t typed_word_codes(const TypedWord& word)
{
    return std::size_t{word.run_size} + word.before_size + word.after_size + (word.tail_in_text ? 0 : word.tail_size);
}

inline const char* typed_word_text(const TypedWord& word)
{
    return reinterpret_cast<const char*>(word.codes + typed_word_codes(word));
}

// The characters after a run, all known: the queue's.
struct KnownAfter {
    std::span<const char32_t> codes;
};

// Whether the first `count` characters after the run are known (`exactly`:
// and no more), giving how many are.
inline bool holds_after(KnownAfter& after, std::size_t count, bool exactly, std::size_t& known)
{
    known = after.codes.size();
    return exactly ? known == count : known >= count;
}

inline char32_t after_at(const KnownAfter& after, std::size_t i)
{
    return after.codes[i];
}

// Whether `word` is `run` in this context, where the queue's ring holds the
// context before and `after` (KnownAfter or AfterInBlock) the one after.
template <typename After>
inline bool is_typed_word(const TypedWord& word, const RomanQueue& queue, int transform, std::span<const char32_t> run,
                          After& after)
{
    if (word.transform != transform || word.run_size != run.size())
        return false;
    for (std::size_t i = 0; i < run.size(); ++i)
        if (word.codes[i] != run[i])
            return false;
    const std::size_t known_before = std::min(queue.before_count, ROMAN_CONTEXT_BEFORE);
    const std::size_t before_from = queue.before_count - word.before_size;
    const auto before_at = [&queue, before_from](std::size_t i) {
        return queue.before[(before_from + i) & (ROMAN_CONTEXT_BEFORE - 1)];
    };
    const char16_t* const seen_before = word.codes + word.run_size;
    if (!same_context(seen_before, word.before_size, word.before_whole, known_before, before_at))
        return false;
    std::size_t known_after = 0;
    if (!holds_after(after, word.after_size, word.after_whole, known_after))
        return false;
    return same_context(seen_before + word.before_size, word.after_size, word.after_whole, known_after,
                        [&after](std::size_t i) { return after_at(after, i); });
}

// Marks `word`, and not the other of its pair, as used lately.
inline void use_typed_word(TypedWord* pair, std::size_t way)
{
    pair[way].used_lately = true;
    pair[way ^ 1].used_lately = false;
}

// Asks for the pair of slots that may keep a run to be brought into the
// cache while the characters after it are read: the slots are scattered
// over megabytes, and a word is typed in less time than they take to come.
inline void fetch_typed_word_pair(const TypedWord* pair)
{
    __builtin_prefetch(pair);
    __builtin_prefetch(pair + 1);
}

// The word typed before that `run` is in this context, where `pair` is the
// pair of slots that may keep it; or null.
template <typename After>
inline const TypedWord* find_typed_word(RomanQueue& queue, TypedWord* pair, int transform,
                                        std::span<const char32_t> run, After& after)
{
    for (std::size_t way = 0; way < 2; ++way) {
        if (is_typed_word(pair[way], queue, transform, run, after)) {
            use_typed_word(pair, way);
            return &pair[way];
        }
    }
    return nullptr;
}

// Keeps a run that the rules spelled and that was typed whole, where a
// typed word can hold it; the ring still holds the context before it.
void keep_typed_word(RomanQueue& queue, int transform, std::span<const char32_t> run, std::span<const char32_t> after,
                     const RomanRun& spelled, const SpelledRunText& typed);

// The rules of the run that `character` starts, or -1.
inline int run_start(const RomanQueue& queue, char32_t character)
{
    if (character < 0x80 && (queue.ascii_run_starts[character >> 6] >> (character & 63) & 1) == 0)
        return -1;
    return roman_run_start(queue.choice, character);
}

// Notes the rules of a run about to wait at the queue's front.
inline void note_front_run(RomanQueue& queue, int transform)
{
    queue.front_transform = transform;
    queue.front_run_size = 0;  // the unit itself is counted as it joins
    queue.front_run_ended = false;
}

// Whether a unit must wait for its context: units wait already, or it
// starts a run of its script's rules (whose rules it then notes).
inline bool must_wait(RomanQueue& queue, char32_t character)
{
    if (queue.size > 0)
        return true;
    const int transform = run_start(queue, character);
    if (transform < 0)
        return false;
    note_front_run(queue, transform);
    return true;
}

}  // namespace t2m
