// Spelling in context as the loops type it, with --translit: the units
// that wait are typed run by run, each run as a word typed before where the
// typed words hold it in this context, or group by group as its language's
// rules spell it, and kept as a typed word. Private to the conversion:
// converter.cpp includes it; what is kept between units is in
// spelling_in_context.h.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>

#include "conversion/spelling_in_context.h"
#include "conversion/unit_typing.h"

namespace t2m {

// The places of the units without a key among `units`, typed as spelled.
template <bool LOCATE> void place_spelled(UnitWriter& writer, const WaitingUnit* units, std::size_t count)
{
    if constexpr (LOCATE) {
        if (writer.places == nullptr)
            return;
        for (std::size_t u = 0; u < count; ++u) {
            const WaitingUnit& waiting = units[u];
            if (!UNIT_RECORDS[0][unit_records_index(waiting.unit)].known)
                *writer.places++ = {waiting.index, waiting.line, waiting.column, waiting.unit, true};
        }
    }
}

// Types a group of waiting units as the rules spelled it, and adds its text
// to what the run types; where it cannot be typed, each unit on its own:
// its records, or a report line (and the run is not typed whole).
template <InputMode MODE, bool LOCATE>
void type_group(UnitWriter& writer, const WaitingUnit* units, std::size_t first, std::size_t count,
                std::span<const char32_t> codes, SpelledRunText& typed)
{
    char text[LONGEST_TRANSLITERATION * LONGEST_SPACED_RUN];
    std::size_t size = 0;
    if (group_text(codes, count, text, size)) {
        for (std::size_t i = 0; i < size; ++i)
            type_records(writer.macro, writer.lower_mode, static_cast<unsigned char>(text[i]));
        place_spelled<LOCATE>(writer, units + first, count);
        if (typed.whole && typed.size + size <= sizeof typed.text) {
            std::copy(text, text + size, typed.text + typed.size);
            typed.size += size;
        } else {
            typed.whole = false;
        }
        return;
    }
    typed.whole = false;
    for (std::size_t u = first; u < first + count; ++u) {
        const WaitingUnit& waiting = units[u];
        if (UNIT_RECORDS[0][unit_records_index(waiting.unit)].known)
            type_records(writer.macro, writer.lower_mode, unit_records_index(waiting.unit));
        else
            report_unit<MODE, LOCATE>(writer, waiting.unit, waiting.index, waiting.line, waiting.column);
    }
}

// Types a word typed before, and keeps what its rules gave for the context of the next.
[[gnu::always_inline]] inline void type_typed_word(UnitWriter& writer, RomanQueue& queue, const TypedWord& word)
{
    const char* const text = typed_word_text(word);
    for (std::size_t i = 0; i < word.text_size; ++i)
        type_records(writer.macro, writer.lower_mode, static_cast<unsigned char>(text[i]));
    if (word.tail_in_text) {
        for (std::size_t i = word.text_size - word.tail_size; i < word.text_size; ++i)
            keep_before(queue, static_cast<unsigned char>(text[i]));
    } else {
        const char16_t* const tail = word.codes + word.run_size + word.before_size + word.after_size;
        for (std::size_t i = 0; i < word.tail_size; ++i)
            keep_before(queue, tail[i]);
    }
}

// Types a run that is no typed word by the rules of `transform`, group by
// group, keeps it as a typed word where it can, and keeps what the rules
// gave for the context of the next.
template <InputMode MODE, bool LOCATE>
void type_new_run(UnitWriter& writer, int transform, const WaitingUnit* units, std::span<const char32_t> codes,
                  std::span<const char32_t> after)
{
    RomanQueue& queue = *writer.roman;
    RomanRun& run = queue.run;
    char32_t before[ROMAN_CONTEXT_BEFORE];
    romanize_run(transform, std::span(before, context_before(queue, before)), codes, after, run);
    SpelledRunText typed;
    typed.whole = true;
    typed.size = 0;
    // A group's characters follow one another, in the order of the groups.
    const std::size_t run_size = codes.size();
    std::size_t code_at = 0;
    for (std::size_t first = 0; first < run_size;) {
        std::size_t count = 1;
        while (first + count < run_size && run.group_of[first + count] == first)
            ++count;
        const std::size_t codes_from = code_at;
        while (code_at < run.size && run.unit_of[code_at] == first)
            ++code_at;
        type_group<MODE, LOCATE>(writer, units, first, count, std::span(run.codes + codes_from, code_at - codes_from),
                                 typed);
        first += count;
    }
    assert(code_at == run.size && "the groups' characters come in the order of the groups");
    keep_typed_word(queue, transform, codes, after, run, typed);
    keep_all_before(queue, std::span(run.codes, run.size));
}

// Types a run as a word typed before where the typed words hold it in this
// context, or else as its rules spell it.
template <InputMode MODE, bool LOCATE>
void type_word(UnitWriter& writer, int transform, const WaitingUnit* units, std::span<const char32_t> codes,
               std::span<const char32_t> after)
{
    RomanQueue& queue = *writer.roman;
    TypedWord* const pair = queue.typed_words + typed_word_pair(transform, codes);
    KnownAfter known_after{after};
    if (const TypedWord* word = find_typed_word(queue, pair, transform, codes, known_after)) {
        type_typed_word(writer, queue, *word);
        place_spelled<LOCATE>(writer, units, codes.size());
        return;
    }
    type_new_run<MODE, LOCATE>(writer, transform, units, codes, after);
}

// The word list that cuts the runs of `transform`, checked the first time
// a run needs it; null where the conversion has none, or it is damaged
// (which the queue keeps, for the caller to say).
inline const ScriptWords* words_of(RomanQueue& queue, int transform)
{
    WordListState& state = queue.word_lists[transform];
    if (state.checked)
        return state.good ? &state.words : nullptr;
    state.checked = true;
    const int entry =
        queue.word_file == nullptr ? -1 : find_word_list(*queue.word_file, ROMAN_TRANSFORMS[transform].language);
    if (entry < 0) {
        if (queue.words_wanted_by < 0)
            queue.words_wanted_by = transform;
        return nullptr;
    }
    const WordFileProblem problem = check_script_words(*queue.word_file, entry, state.words);
    if (problem != WordFileProblem::None) {
        if (queue.words_problem_of < 0) {
            queue.words_problem = problem;
            queue.words_problem_of = transform;
        }
        return nullptr;
    }
    state.good = true;
    return &state.words;
}

inline void type_space(UnitWriter& writer, RomanQueue& queue)
{
    type_records(writer.macro, writer.lower_mode, ' ');
    keep_before(queue, ' ');
}

// Whether the rules see a space before the word that starts at `k` of a cut
// run (`before`: the character before the run): not where the text has a
// space or a zero-width space there already.
inline bool space_before_word(std::span<const char32_t> codes, std::size_t k, char32_t before)
{
    return !separates_words(codes[k]) && !separates_words(k > 0 ? codes[k - 1] : before);
}

// What follows the cut run's words before `from`, as their rules see it:
// the next words with their spaces, then what follows the run. Gives its size.
inline std::size_t words_after(std::span<const char32_t> codes, const WordCut& cut, std::size_t from,
                               std::span<const char32_t> after, char32_t (&seen)[ROMAN_CONTEXT_AFTER])
{
    std::size_t size = 0;
    for (std::size_t k = from; k < codes.size() && size < ROMAN_CONTEXT_AFTER; ++k) {
        if ((cut.starts >> k & 1) != 0 && space_before_word(codes, k, U'\0'))
            seen[size++] = U' ';
        if (size < ROMAN_CONTEXT_AFTER)
            seen[size++] = codes[k];
    }
    for (std::size_t k = 0; k < after.size() && size < ROMAN_CONTEXT_AFTER; ++k)
        seen[size++] = after[k];
    return size;
}

// Types a run of a script written without spaces between words: cut into
// the words of its language's list, each typed as a run of its own with a
// space between each two, as the rules see them (`may_go_on`: the run may
// go on after its end, and its last words are cut again with what
// follows). Gives the units typed.
template <InputMode MODE, bool LOCATE>
std::size_t type_cut_run(UnitWriter& writer, int transform, const WaitingUnit* units, std::span<const char32_t> codes,
                         std::span<const char32_t> after, bool may_go_on)
{
    RomanQueue& queue = *writer.roman;
    const ScriptWords* list = words_of(queue, transform);
    if (list == nullptr) {
        // Without its words, each letter is typed alone, as with no rules.
        for (std::size_t u = 0; u < codes.size(); ++u) {
            type_unit<MODE, LOCATE>(writer, units[u].unit, units[u].index, units[u].line, units[u].column);
            keep_before(queue, units[u].character);
        }
        return codes.size();
    }
    const WordCut cut = cut_into_words(*list, codes, may_go_on);
    if (ROMAN_TRANSFORMS[transform].words_in_one_run) {
        // The words with a space before each but the first, which stands
        // where the word after it does, typed as one run; where the text
        // has a space already, it is the one.
        char32_t spaced[LONGEST_SPACED_RUN];
        WaitingUnit spaced_units[LONGEST_SPACED_RUN];
        std::size_t size = 0;
        const char32_t last_before =
            queue.before_count > 0 ? queue.before[(queue.before_count - 1) & (ROMAN_CONTEXT_BEFORE - 1)] : U'\0';
        for (std::size_t k = 0; k < cut.taken; ++k) {
            if ((cut.starts >> k & 1) != 0 && (k > 0 || queue.front_goes_on) &&
                space_before_word(codes, k, last_before)) {
                spaced_units[size] = {U' ', U' ', units[k].index, units[k].line, units[k].column};
                spaced[size++] = U' ';
            }
            spaced_units[size] = units[k];
            spaced[size++] = codes[k];
        }
        char32_t spaced_after[ROMAN_CONTEXT_AFTER];
        const std::size_t after_size = words_after(codes, cut, cut.taken, after, spaced_after);
        type_word<MODE, LOCATE>(writer, transform, spaced_units, std::span<const char32_t>(spaced, size),
                                std::span<const char32_t>(spaced_after, after_size));
        // Where the run goes on, the rules of its next words look back at
        // these as they were written, as they would in one run.
        if (cut.taken < codes.size())
            keep_all_before(queue, std::span<const char32_t>(spaced, size));
        return cut.taken;
    }
    for (std::size_t first = 0; first < cut.taken;) {
        std::size_t end = first + 1;
        while (end < codes.size() && (cut.starts >> end & 1) == 0)
            ++end;
        if (first > 0 || queue.front_goes_on)
            type_space(writer, queue);
        char32_t word_after[ROMAN_CONTEXT_AFTER];
        const std::size_t after_size = words_after(codes, cut, end, after, word_after);
        type_word<MODE, LOCATE>(writer, transform, units + first, codes.subspan(first, end - first),
                                std::span<const char32_t>(word_after, after_size));
        first = end;
    }
    return cut.taken;
}

// Types a run of units that is no typed word as a whole, by the rules of
// `transform`: cut into words first where its rules cut them. Gives the
// units typed.
template <InputMode MODE, bool LOCATE>
std::size_t type_run_units(UnitWriter& writer, int transform, const WaitingUnit* units,
                           std::span<const char32_t> codes, std::span<const char32_t> after, bool may_go_on)
{
    if (ROMAN_TRANSFORMS[transform].cuts_words)
        return type_cut_run<MODE, LOCATE>(writer, transform, units, codes, after, may_go_on);
    type_new_run<MODE, LOCATE>(writer, transform, units, codes, after);
    return codes.size();
}

// Whether a run may be a word typed before as a whole: not one that is cut
// into words, whose words are typed words each.
inline bool may_be_typed_word(int transform)
{
    return !ROMAN_TRANSFORMS[transform].cuts_words;
}

// Types a run of `run_size` units by the rules of `transform`, with the
// characters `after` it that they may look at, and keeps what they gave
// for the context of the next; gives the units typed.
template <InputMode MODE, bool LOCATE>
std::size_t type_run(UnitWriter& writer, int transform, const WaitingUnit* units, std::size_t run_size,
                     std::span<const char32_t> after, bool may_go_on)
{
    char32_t run_codes[LONGEST_ROMAN_RUN];
    for (std::size_t i = 0; i < run_size; ++i)
        run_codes[i] = units[i].character;
    const std::span<const char32_t> codes(run_codes, run_size);
    if (ROMAN_TRANSFORMS[transform].cuts_words)
        return type_cut_run<MODE, LOCATE>(writer, transform, units, codes, after, may_go_on);
    type_word<MODE, LOCATE>(writer, transform, units, codes, after);
    return run_size;
}

// Types the waiting units whose spelling is known by now: those that start
// no run, and a run once the characters after it are there, or the text has
// ended (`at_end`).
template <InputMode MODE, bool LOCATE> void type_waiting(UnitWriter& writer, bool at_end)
{
    RomanQueue& queue = *writer.roman;
    std::size_t done = 0;
    while (done < queue.size) {
        const WaitingUnit* const front = queue.waiting + done;
        const std::size_t left = queue.size - done;
        if (queue.front_transform == -2) {
            queue.front_transform = roman_run_start(queue.choice, front->character);
            queue.front_run_size = 1;
            queue.front_run_ended = false;
        }
        const int transform = queue.front_transform;
        if (transform < 0) {
            type_unit<MODE, LOCATE>(writer, front->unit, front->index, front->line, front->column);
            keep_before(queue, front->character);
            ++done;
            queue.front_transform = -2;
            queue.front_goes_on = false;
            continue;
        }
        // The units that came since the last look go on the run, or end it.
        std::size_t run_size = queue.front_run_size;
        const std::size_t limit = roman_run_limit(transform);
        if (!queue.front_run_ended) {
            while (run_size < left && run_size < limit &&
                   continues_roman_run(transform, front[run_size].character))
                ++run_size;
            queue.front_run_size = run_size;
            queue.front_run_ended = run_size < left || run_size == limit;
        }
        const bool run_ended = queue.front_run_ended;
        // The characters after the run that the rules may look at, and no more:
        // what they give is then the same however the text comes in.
        const std::size_t after_wanted = roman_context_after(transform);
        if (!at_end && (!run_ended || left - run_size < after_wanted))
            break;
        char32_t after[ROMAN_CONTEXT_AFTER];
        const std::size_t after_size = std::min({left - run_size, after_wanted, ROMAN_CONTEXT_AFTER});
        for (std::size_t i = 0; i < after_size; ++i)
            after[i] = front[run_size + i].character;
        // A run as long as runs get may go on: where its rules cut words,
        // the last word is cut again with what follows.
        const bool may_go_on = run_size == limit && left > run_size &&
                               continues_roman_run(transform, front[run_size].character);
        const std::size_t taken =
            type_run<MODE, LOCATE>(writer, transform, front, run_size, std::span(after, after_size), may_go_on);
        done += taken;
        queue.front_goes_on = taken < run_size;
        queue.front_transform = -2;
    }
    std::copy(queue.waiting + done, queue.waiting + queue.size, queue.waiting);
    queue.size -= done;
}

// A unit that starts a run, or comes while units wait: it waits too, and
// whatever is known by now is typed.
template <InputMode MODE, bool LOCATE>
[[gnu::noinline]] UnitWriter wait_for_context(UnitWriter writer, char32_t unit, char32_t character)
{
    RomanQueue& queue = *writer.roman;
    writer.ascii_plain = false;
    queue.waiting[queue.size++] = {unit, character, writer.unit, writer.line, writer.column};
    advance<LOCATE>(writer, unit);
    // The letter that starts a run (every letter that starts one goes on
    // one), or one that goes on the run at the front: nothing can be typed yet.
    if (queue.front_transform >= 0 && !queue.front_run_ended && queue.front_run_size + 1 == queue.size &&
        queue.size < roman_run_limit(queue.front_transform) && continues_roman_run(queue.front_transform, character)) {
        ++queue.front_run_size;
        return writer;
    }
    type_waiting<MODE, LOCATE>(writer, false);
    writer.ascii_plain = ascii_plain(queue);
    return writer;
}

}  // namespace t2m
