// The conversion core: one table lookup and one copy per unit, and the
// stream around it that takes blocks of any size.
#include "conversion/converter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <iterator>

#include "conversion/case_steps.h"
#include "conversion/run_typing.h"
#include "conversion/unit_records.h"
#include "conversion/unit_typing.h"
#include "conversion/unknown_code.h"
#include "decoding/utf8.h"
#include "macro/macro_writer.h"
#include "unicode/characters.h"

namespace t2m {

// A spelled character types up to LONGEST_TRANSLITERATION characters, and
// so does each unit of a group that a language's rules spell together.
constexpr std::size_t SPELLED_MACRO_ROOM = MAX_UNIT_MACRO_SIZE * LONGEST_TRANSLITERATION;
const std::size_t MACRO_ROOM_PER_UNIT = MAX_UNIT_MACRO_SIZE;
const std::size_t MAX_MACRO_ROOM_PER_UNIT = SPELLED_MACRO_ROOM * (ROMAN_QUEUE_CAPACITY + 1);
const std::size_t MESSAGE_ROOM_PER_UNIT = max_unknown_code_line_size(false, false);
const std::size_t MAX_MESSAGE_ROOM_PER_UNIT = MAX_UNKNOWN_CODE_LINE_SIZE * (ROMAN_QUEUE_CAPACITY + 1);
const std::size_t MAX_PLACE_ROOM = ROMAN_QUEUE_CAPACITY + 1;

namespace {

static_assert(MAX_UNIT_MACRO_SIZE >= MACRO_HEADER_SIZE && MAX_UNIT_MACRO_SIZE >= CASE_TOGGLE_SIZE,
              "room for a unit is room for the header and for the closing toggle");
static_assert(LONGEST_MARK_SIZE - 2 < 2, "after a UTF-16 mark at most one byte of a unit stays held");
static_assert(MAX_HELD_SIZE >= 4, "a UTF-8 sequence split between blocks is completed where it is held");

// Inlined into every loop whatever its size, or the loops' cursors would go
// through memory at every unit. ROMAN: with --translit, where a unit may
// have to wait for the characters its spelling depends on.
template <InputMode MODE, bool LOCATE, bool ROMAN>
[[gnu::always_inline]] inline void convert_unit(UnitWriter& writer, char32_t unit)
{
    if constexpr (ROMAN) {
        const char32_t character = spelled_character<MODE>(unit);
        if (must_wait(*writer.roman, character)) {
            writer = wait_for_context<MODE, LOCATE>(writer, unit, character);
            return;
        }
        keep_before(*writer.roman, character);
    }
    type_unit<MODE, LOCATE>(writer, unit, writer.unit, writer.line, writer.column);
    advance<LOCATE>(writer, unit);
}

// Converts `count` units, the i-th given by `unit_at(i)`. The cursors are a
// copy that only this loop sees: the records are stored through an unsigned
// char pointer, which may alias anything whose address has escaped, and would
// otherwise send the cursors back to memory at every unit.
template <InputMode MODE, bool LOCATE, bool ROMAN, typename UnitAt>
UnitWriter convert_run(UnitWriter writer, std::size_t count, UnitAt unit_at)
{
    if constexpr (!ROMAN) {
        for (std::size_t i = 0; i < count; ++i)
            convert_unit<MODE, LOCATE, false>(writer, unit_at(i));
    } else {
        std::size_t plain_from = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char32_t unit = unit_at(i);
            if (unit < 0x80 && writer.ascii_plain) {
                convert_unit<MODE, LOCATE, false>(writer, unit);
                continue;
            }
            keep_plain(*writer.roman, plain_from, i, unit_at);
            convert_unit<MODE, LOCATE, true>(writer, unit);
            plain_from = i + 1;
        }
        keep_plain(*writer.roman, plain_from, count, unit_at);
    }
    return writer;
}

struct Converted {
    std::size_t bytes;  // taken from the input
    std::size_t units;  // converted, held bytes included
};

template <bool LOCATE, bool ROMAN>
Converted convert_bytes(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                        UnitWriter& writer)
{
    // The bytes looked at for a mark come first.
    std::size_t held_done = 0;
    while (held_done < decoder.held_size && held_done < unit_budget)
        convert_unit<InputMode::Byte, LOCATE, ROMAN>(writer, decoder.held[held_done++]);
    decoder.held_size = static_cast<std::uint8_t>(decoder.held_size - held_done);
    std::memmove(decoder.held, decoder.held + held_done, decoder.held_size);
    if (decoder.held_size > 0)
        return {0, held_done};
    const std::size_t count = std::min(input.size(), unit_budget - held_done);
    writer = convert_run<InputMode::Byte, LOCATE, ROMAN>(
        writer, count, [bytes = input.data()](std::size_t i) { return static_cast<char32_t>(bytes[i]); });
    return {count, held_done + count};
}

template <InputMode MODE, bool LOCATE, bool ROMAN>
Converted convert_utf16(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                        UnitWriter& writer)
{
    Converted done{0, 0};
    if (decoder.held_size == 1 && !input.empty() && unit_budget > 0) {
        convert_unit<MODE, LOCATE, ROMAN>(writer, combine_utf16_unit(MODE, decoder.held[0], input[0]));
        decoder.held_size = 0;
        done = {1, 1};
    }
    if (decoder.held_size > 0)
        return done;
    const std::size_t pairs_available = (input.size() - done.bytes) / 2;
    const std::size_t pairs = std::min(pairs_available, unit_budget - done.units);
    writer = convert_run<MODE, LOCATE, ROMAN>(writer, pairs, [bytes = input.data() + done.bytes](std::size_t i) {
        return combine_utf16_unit(MODE, bytes[2 * i], bytes[2 * i + 1]);
    });
    done.bytes += 2 * pairs;
    done.units += pairs;
    if (pairs == pairs_available && done.bytes + 1 == input.size()) {
        decoder.held[0] = input[done.bytes];
        decoder.held_size = 1;
        ++done.bytes;
    }
    return done;
}

// Converts what the decoder holds, completed from the input a byte at a
// time, until it holds nothing or the input or the budget ends. `take(bytes,
// available, at_end)` gives the next character of whole characters read as
// UTF-8 text's are (its unit, and its size; 0 where more bytes must tell).
template <bool LOCATE, bool ROMAN, typename Take>
Converted convert_held(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                       UnitWriter& writer, Take take)
{
    Converted done{0, 0};
    while (decoder.held_size > 0 && done.units < unit_budget) {
        const auto step = take(decoder.held, decoder.held_size, decoder.input_ended);
        if (step.size == 0) {
            if (done.bytes == input.size())
                return done;
            decoder.held[decoder.held_size++] = input[done.bytes++];
            continue;
        }
        convert_unit<InputMode::Utf8, LOCATE, ROMAN>(writer, step.unit);
        ++done.units;
        decoder.held_size = static_cast<std::uint8_t>(decoder.held_size - step.size);
        std::memmove(decoder.held, decoder.held + step.size, decoder.held_size);
    }
    return done;
}

// Keeps the bytes from `at` to `end` for the next block, which completes
// the character they begin; gives where the block is taken to.
std::size_t hold_rest(TextDecoder& decoder, const unsigned char* bytes, std::size_t at, std::size_t end)
{
    decoder.held_size = static_cast<std::uint8_t>(end - at);
    std::memcpy(decoder.held, bytes + at, end - at);
    return end;
}

// A character of UTF-16 as -u reads it: a surrogate pair is one character,
// and half of one on its own is a unit of its own.
struct Utf16Step {
    char32_t unit;
    std::size_t size;  // bytes taken; 0 when more bytes must tell
};

template <InputMode MODE>
constexpr Utf16Step take_utf16_character(const unsigned char* bytes, std::size_t available, bool at_end)
{
    if (available < 2)
        return {0, 0};  // an odd final byte types nothing
    const char32_t first = combine_utf16_unit(MODE, bytes[0], bytes[1]);
    if (first < 0xD800 || first >= 0xDC00)
        return {first, 2};
    if (available < 4)
        return at_end ? Utf16Step{first, 2} : Utf16Step{0, 0};
    const char32_t second = combine_utf16_unit(MODE, bytes[2], bytes[3]);
    if (second < 0xDC00 || second >= 0xE000)
        return {first, 2};
    return {0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00), 4};
}

// UTF-16 with -u: whole characters, reported and spelled as in UTF-8 text.
template <InputMode MODE, bool LOCATE, bool ROMAN>
Converted convert_utf16_characters(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                                   UnitWriter& writer)
{
    // What is held first: half a unit, the first half of a pair.
    const Converted done = convert_held<LOCATE, ROMAN>(decoder, input, unit_budget, writer, take_utf16_character<MODE>);
    if (decoder.held_size > 0)
        return done;
    UnitWriter local = writer;
    const unsigned char* const bytes = input.data();
    const std::size_t end = input.size();
    std::size_t at = done.bytes;
    std::size_t units = done.units;
    while (at < end && units < unit_budget) {
        const Utf16Step step = take_utf16_character<MODE>(bytes + at, end - at, false);
        if (step.size == 0) {
            // Half a unit, or the first half of a pair: the next block tells.
            at = hold_rest(decoder, bytes, at, end);
            break;
        }
        convert_unit<InputMode::Utf8, LOCATE, ROMAN>(local, step.unit);
        at += step.size;
        ++units;
    }
    writer = local;
    return {at, units};
}

// A character of UTF-8 text, ASCII first.
[[gnu::always_inline]] inline Utf8Step utf8_step_at(const unsigned char* bytes, std::size_t at, std::size_t end)
{
    return bytes[at] < 0x80 ? Utf8Step{bytes[at], 1} : decode_utf8_within(bytes + at, end - at);
}

struct RunInBlock {
    UnitWriter writer;
    Converted taken;
    bool typed;  // false: nothing was taken, and the run waits in the queue
};

constexpr bool NO_LINE_FEED_ON_RUNS = [] {
    for (std::size_t t = 0; t < ROMAN_TRANSFORM_COUNT; ++t) {
        if ((ROMAN_LOW_FILTERS[t]['\n' >> 6] >> ('\n' & 63) & 1) != 0)
            return false;
        const RomanSet& trigger = ROMAN_SETS[ROMAN_TRANSFORMS[t].trigger];
        for (std::size_t r = 0; r < trigger.range_count; ++r)
            if (ROMAN_RANGES[trigger.first_range + r].first <= '\n' &&
                '\n' <= ROMAN_RANGES[trigger.first_range + r].last)
                return false;
    }
    return true;
}();
static_assert(NO_LINE_FEED_ON_RUNS, "a run's units stand on one line");

// The characters after a run in the block, read as far as they are looked
// at: at most `wanted`, as the rules of the run may look at.
struct AfterInBlock {
    const unsigned char* bytes;
    std::size_t at;  // where the next one begins
    std::size_t end;
    std::size_t wanted;
    std::size_t size;
    char32_t codes[ROMAN_CONTEXT_AFTER];
};

// Reads the characters after the run until `count` are known; false where
// the block ends first (the text may go on in the next one).
bool read_after(AfterInBlock& after, std::size_t count)
{
    while (after.size < count) {
        if (after.at == after.end)
            return false;
        const Utf8Step step = utf8_step_at(after.bytes, after.at, after.end);
        if (step.size == 0)
            return false;
        after.codes[after.size++] = step.unit;
        after.at += step.size;
    }
    return true;
}

// Whether the first `count` characters after the run are in the block
// (`exactly`: and no more are wanted, as where the rules looked to the end
// of what they were given), giving how many were read.
bool holds_after(AfterInBlock& after, std::size_t count, bool exactly, std::size_t& known)
{
    const bool read = read_after(after, exactly ? after.wanted : count);
    known = after.size;
    return read && (exactly ? known == count : known >= count);
}

char32_t after_at(const AfterInBlock& after, std::size_t i)
{
    return after.codes[i];
}

// A run typed from the block: whether it was, and where the block goes on.
struct RunTaken {
    bool typed;  // false: nothing was taken, and the run waits in the queue
    std::size_t next;
    std::size_t units;
};

// Types the run of the rules of `transform` that the queue's waiting units
// begin (all of them, `waiting` in number, maybe none) and that goes on at
// `at`, where the block holds its rest and the characters after it that
// the rules may look at, and that fits in `units_left`: the common case,
// which the queue then leaves.
template <bool LOCATE>
[[gnu::always_inline]] inline RunTaken type_run_from_block(UnitWriter& writer, RomanQueue& queue, int transform,
                                                           std::size_t waiting, const unsigned char* bytes,
                                                           std::size_t at, std::size_t end, std::size_t units_left)
{
    // No line feed goes on a run: its units stand on one line.
    char32_t codes[LONGEST_ROMAN_RUN];
    for (std::size_t i = 0; i < waiting; ++i)
        codes[i] = queue.waiting[i].character;
    std::size_t size = waiting;
    std::size_t next = at;
    Utf8Step step = utf8_step_at(bytes, next, end);
    if (step.size == 0)
        return {false, at, 0};
    // The units that waited may be the whole run.
    const std::size_t limit = roman_run_limit(transform);
    bool goes_on = waiting == 0 || (size < limit && continues_roman_run(transform, step.unit));
    while (goes_on) {
        if (size - waiting == units_left)
            return {false, at, 0};
        codes[size++] = step.unit;
        next += step.size;
        if (next == end)
            return {false, at, 0};
        step = utf8_step_at(bytes, next, end);
        if (step.size == 0)
            return {false, at, 0};
        goes_on = size < limit && continues_roman_run(transform, step.unit);
    }
    const std::span<const char32_t> run(codes, size);
    const bool may_be_typed = may_be_typed_word(transform);
    TypedWord* const pair = may_be_typed ? queue.typed_words + typed_word_pair(transform, run) : nullptr;
    if (may_be_typed)
        fetch_typed_word_pair(pair);
    // A word typed before needs no more of the text after it than its rules looked at.
    AfterInBlock after{bytes, next, end, roman_context_after(transform), 0, {}};
    const TypedWord* word = may_be_typed ? find_typed_word(queue, pair, transform, run, after) : nullptr;
    if (word == nullptr && !read_after(after, after.wanted))
        return {false, at, 0};
    const std::span<const char32_t> after_run(after.codes, after.size);
    std::size_t taken = size;
    if (word != nullptr && !(LOCATE && writer.places != nullptr)) {
        type_typed_word(writer, queue, *word);
    } else {
        // The units that waited stand where they were found, the others from where the writer is.
        WaitingUnit units[LONGEST_ROMAN_RUN];
        std::copy(queue.waiting, queue.waiting + waiting, units);
        for (std::size_t i = waiting; i < size; ++i)
            units[i] = {codes[i], codes[i], writer.unit + (i - waiting), writer.line, writer.column + (i - waiting)};
        if (word != nullptr) {
            type_typed_word(writer, queue, *word);
            place_spelled<LOCATE>(writer, units, size);
        } else {
            // A run as long as runs get, whose rules cut words, may go on after the block's next unit.
            const bool may_go_on = size == limit && continues_roman_run(transform, step.unit);
            taken = type_run_units<InputMode::Utf8, LOCATE>(writer, transform, units, run, after_run, may_go_on);
        }
        // The words left to be cut again wait, where they were found.
        std::copy(units + taken, units + size, queue.waiting);
    }
    if constexpr (LOCATE) {
        writer.unit += size - waiting;
        writer.column += size - waiting;
    }
    queue.size = size - taken;
    queue.front_goes_on = taken < size;
    queue.front_transform = -2;
    return {true, next, size - waiting};
}

// Types the run that starts at `at`, or that the waiting units start, as
// type_run_from_block does; then, without places to keep, the text that
// follows as long as it is ASCII with keys and runs the block holds whole
// (the words and spaces of a text in one script), so that the loop of
// convert_utf8 is left once for many words. Gives what it took of the
// block, or nothing where the first run must wait in the queue after all.
// The writer goes in and out by value, as for wait_for_context.
template <bool LOCATE>
[[gnu::noinline]] RunInBlock type_runs_in_block(UnitWriter writer, int transform, std::size_t waiting,
                                                const unsigned char* bytes, std::size_t at, std::size_t end,
                                                std::size_t units_left)
{
    RomanQueue& queue = *writer.roman;
    std::size_t next = at;
    std::size_t units = 0;
    bool typed = false;
    for (;;) {
        const RunTaken run =
            type_run_from_block<LOCATE>(writer, queue, transform, waiting, bytes, next, end, units_left - units);
        if (!run.typed)
            break;
        typed = true;
        next = run.next;
        units += run.units;
        waiting = 0;
        if (LOCATE || queue.ascii_starts_runs || queue.size > 0)
            break;
        // ASCII that has keys is typed as it comes, and kept for the context.
        while (next < end && units < units_left && bytes[next] < 0x80 && UNIT_RECORDS[0][bytes[next]].known) {
            type_records(writer.macro, writer.lower_mode, bytes[next]);
            keep_before(queue, bytes[next]);
            ++next;
            ++units;
        }
        if (next == end || units == units_left || bytes[next] < 0x80)
            break;
        const Utf8Step step = utf8_step_at(bytes, next, end);
        if (step.size == 0)
            break;
        transform = run_start(queue, step.unit);
        if (transform < 0)
            break;
    }
    writer.ascii_plain = ascii_plain(queue);
    return {writer, {next - at, units}, typed};
}

template <bool LOCATE, bool ROMAN>
Converted convert_utf8(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                       UnitWriter& writer)
{
    // What is held first: the start of a sequence that the last block cut short.
    const Converted done = convert_held<LOCATE, ROMAN>(decoder, input, unit_budget, writer, decode_utf8);
    if (decoder.held_size > 0)
        return done;
    // The cursors in a local, as in convert_run. A byte at a time, ASCII
    // first: in typeset text the runs of ASCII are short, and a loop that
    // looked for their ends would cost more than it saves.
    UnitWriter local = writer;
    const unsigned char* const bytes = input.data();
    const std::size_t end = input.size();
    std::size_t at = done.bytes;
    std::size_t units = done.units;
    std::size_t plain_from = at;  // with ROMAN, where the ASCII typed as it came begins
    const auto byte_at = [bytes](std::size_t i) { return bytes[i]; };
    while (at < end && units < unit_budget) {
        if (!ROMAN || local.ascii_plain) {
            // ASCII is a unit a byte: the end and the budget are one bound.
            const std::size_t from = at;
            const std::size_t bound = at + std::min(end - at, unit_budget - units);
            while (at < bound && bytes[at] < 0x80) {
                convert_unit<InputMode::Utf8, LOCATE, false>(local, bytes[at]);
                ++at;
            }
            units += at - from;
            if (at == bound)
                continue;
        }
        const Utf8Step step = utf8_step_at(bytes, at, end);
        if (step.size == 0) {
            // The start of a sequence that the next block completes.
            if constexpr (ROMAN)
                keep_plain(*local.roman, plain_from, at, byte_at);
            at = hold_rest(decoder, bytes, at, end);
            plain_from = at;
            break;
        }
        if constexpr (ROMAN) {
            keep_plain(*local.roman, plain_from, at, byte_at);
            RomanQueue& queue = *local.roman;
            const int transform = queue.size == 0 ? run_start(queue, step.unit) : -2;
            // A run that starts here, or that the units that wait start
            // (a block or a step ended within it), is typed at once where
            // the block holds its rest: nothing waits after it.
            const bool run_waits = queue.size > 0 && queue.front_transform >= 0 && !queue.front_run_ended &&
                                   queue.front_run_size == queue.size;
            if (transform >= 0 || run_waits) {
                const RunInBlock run = type_runs_in_block<LOCATE>(local, run_waits ? queue.front_transform : transform,
                                                                  queue.size, bytes, at, end, unit_budget - units);
                if (run.typed) {
                    local = run.writer;
                    at += run.taken.bytes;
                    units += run.taken.units;
                    plain_from = at;
                    continue;
                }
                if (transform >= 0)
                    note_front_run(queue, transform);
            }
            if (transform == -1) {
                // As convert_unit does, without a second look for a run.
                keep_before(queue, step.unit);
                if (step.unit >= 0x80)
                    spell_unit<InputMode::Utf8, LOCATE>(local, step.unit, local.unit, local.line, local.column);
                else
                    type_unit<InputMode::Utf8, LOCATE>(local, step.unit, local.unit, local.line, local.column);
                advance<LOCATE>(local, step.unit);
            } else {
                local = wait_for_context<InputMode::Utf8, LOCATE>(local, step.unit, step.unit);
            }
        } else {
            convert_unit<InputMode::Utf8, LOCATE, ROMAN>(local, step.unit);
        }
        at += step.size;
        plain_from = at;
        ++units;
    }
    if constexpr (ROMAN)
        keep_plain(*local.roman, plain_from, at, byte_at);
    writer = local;
    return {at, units};
}

template <bool LOCATE, bool ROMAN>
Converted convert_units(TextDecoder& decoder, std::span<const unsigned char> input, std::size_t unit_budget,
                        UnitWriter& writer)
{
    switch (decoder.mode) {
    case InputMode::Byte:
        return convert_bytes<LOCATE, ROMAN>(decoder, input, unit_budget, writer);
    case InputMode::Utf16Le:
        return decoder.utf8
                   ? convert_utf16_characters<InputMode::Utf16Le, LOCATE, ROMAN>(decoder, input, unit_budget, writer)
                   : convert_utf16<InputMode::Utf16Le, LOCATE, ROMAN>(decoder, input, unit_budget, writer);
    case InputMode::Utf16Be:
        return decoder.utf8
                   ? convert_utf16_characters<InputMode::Utf16Be, LOCATE, ROMAN>(decoder, input, unit_budget, writer)
                   : convert_utf16<InputMode::Utf16Be, LOCATE, ROMAN>(decoder, input, unit_budget, writer);
    case InputMode::Utf8:
        return convert_utf8<LOCATE, ROMAN>(decoder, input, unit_budget, writer);
    }
    return {0, 0};
}

// How many units' share the buffers have room for.
std::size_t units_with_room(const TextToMacro& conversion)
{
    std::size_t units = std::min(buffer_room(conversion.macro) / conversion.macro_room,
                                 buffer_room(conversion.reports) / conversion.report_room);
    if (conversion.places.data != nullptr)
        units = std::min(units, conversion.places.capacity - conversion.places.size);
    return units;
}

// The cursors of the buffers and the places, for a loop to keep in registers.
UnitWriter start_writer(TextToMacro& conversion)
{
    ConversionState& state = conversion.state;
    return {conversion.macro.data + conversion.macro.size,
            conversion.reports.data + conversion.reports.size,
            state.case_mode.lower_mode,
            conversion.line_numbers,
            conversion.transliterate,
            conversion.places.data != nullptr ? conversion.places.data + conversion.places.size : nullptr,
            state.unit_count,
            state.line,
            state.column,
            state.roman.get(),
            state.roman != nullptr && ascii_plain(*state.roman)};
}

void end_writer(TextToMacro& conversion, const UnitWriter& writer, std::size_t units_taken)
{
    ConversionState& state = conversion.state;
    conversion.macro.size = static_cast<std::size_t>(writer.macro - conversion.macro.data);
    conversion.reports.size = static_cast<std::size_t>(writer.messages - conversion.reports.data);
    state.case_mode.lower_mode = writer.lower_mode;
    state.unit_count += units_taken;
    if (conversion.places.data != nullptr)
        conversion.places.size = static_cast<std::size_t>(writer.places - conversion.places.data);
    if (conversion.places.data != nullptr || conversion.line_numbers) {
        state.line = writer.line;
        state.column = writer.column;
    }
}

// Converts units from the front of `input` while the buffers have room for
// one more; returns the input bytes taken.
std::size_t convert_step(TextToMacro& conversion, std::span<const unsigned char> input)
{
    ConversionState& state = conversion.state;
    std::size_t taken = 0;
    if (!state.decoder.mode_known) {
        taken = take_mode_bytes(state.decoder, input);
        if (!state.decoder.mode_known)
            return taken;
        input = input.subspan(taken);
    }
    assert(conversion.macro.size <= conversion.macro.capacity &&
           conversion.reports.size <= conversion.reports.capacity && "buffer overrun");
    const bool locate = conversion.places.data != nullptr || conversion.line_numbers;
    // Units that wait may all be typed with the next one: their share stays free.
    const std::size_t units_room = units_with_room(conversion);
    const std::size_t unit_budget = units_room > conversion.waiting_room ? units_room - conversion.waiting_room : 0;
    UnitWriter writer = start_writer(conversion);
    // Each choice of places and of spelling in context has loops of its own,
    // so that the default mode's tests no more than it did before either.
    const Converted done =
        locate ? (conversion.transliterate ? convert_units<true, true>(state.decoder, input, unit_budget, writer)
                                           : convert_units<true, false>(state.decoder, input, unit_budget, writer))
               : (conversion.transliterate ? convert_units<false, true>(state.decoder, input, unit_budget, writer)
                                           : convert_units<false, false>(state.decoder, input, unit_budget, writer));
    end_writer(conversion, writer, done.units);
    return taken + done.bytes;
}

// Types the units that still wait, the text having ended.
void type_all_waiting(TextToMacro& conversion)
{
    if (conversion.state.roman == nullptr || conversion.state.roman->size == 0)
        return;
    UnitWriter writer = start_writer(conversion);
    const bool locate = conversion.places.data != nullptr || conversion.line_numbers;
    const InputMode mode = conversion.state.decoder.mode;
    // UTF-16 read as -u reads it spells and reports as UTF-8 does.
    const bool as_utf8 = mode == InputMode::Utf8 || (mode != InputMode::Byte && conversion.state.decoder.utf8);
    if (mode == InputMode::Byte)
        locate ? type_waiting<InputMode::Byte, true>(writer, true) : type_waiting<InputMode::Byte, false>(writer, true);
    else if (as_utf8)
        locate ? type_waiting<InputMode::Utf8, true>(writer, true) : type_waiting<InputMode::Utf8, false>(writer, true);
    else if (mode == InputMode::Utf16Le)
        locate ? type_waiting<InputMode::Utf16Le, true>(writer, true)
               : type_waiting<InputMode::Utf16Le, false>(writer, true);
    else
        locate ? type_waiting<InputMode::Utf16Be, true>(writer, true)
               : type_waiting<InputMode::Utf16Be, false>(writer, true);
    end_writer(conversion, writer, 0);
}

bool hand_on_reports(TextToMacro& conversion)
{
    OutputBuffer& reports = conversion.reports;
    PlaceBuffer& places = conversion.places;
    // Spelled units have places and no report line.
    if (reports.size == 0 && places.size == 0)
        return true;
    const ConversionSink& sink = conversion.sink;
    const bool taken = sink.take_reports(sink.context, std::span(reports.data, reports.size),
                                         std::span<const UnknownPlace>(places.data, places.size));
    reports.size = 0;
    places.size = 0;
    return taken;
}

bool hand_on_macro(TextToMacro& conversion)
{
    return hand_on_buffer(conversion.macro, conversion.sink.take_macro, conversion.sink.context);
}

// Whether `buffer` is to be handed on before the next step: it may not hold
// `share`, or it is more than half full. A step takes as many units as the
// worst case of each leaves room for, which with spellings is many times
// what a unit types: handed on only once nearly full, the buffers would
// leave the last steps before it a few units each.
constexpr bool low_on_room(const OutputBuffer& buffer, std::size_t share)
{
    return buffer_room(buffer) < std::max(share, buffer.capacity / 2);
}

// Hands on each buffer that may not hold the next unit's share, with the
// share of the units that wait, or that is more than half full.
bool make_room(TextToMacro& conversion)
{
    const std::size_t units = conversion.waiting_room + 1;
    const bool places_full =
        conversion.places.data != nullptr && conversion.places.capacity - conversion.places.size < units;
    if ((low_on_room(conversion.reports, conversion.report_room * units) || places_full) &&
        !hand_on_reports(conversion))
        return false;
    return !low_on_room(conversion.macro, conversion.macro_room * units) || hand_on_macro(conversion);
}

// Whether what the decoder holds can be converted without more input: bytes
// that were looked at for a mark and are units, or in UTF-8 a sequence that
// is whole, or cut short for good at the end, or with -u in UTF-16 a whole
// unit that is no first half of a pair, or one at the end. Half a UTF-16
// unit never is.
bool holds_units(const TextDecoder& decoder)
{
    if (!decoder.mode_known || decoder.held_size == 0)
        return false;
    switch (decoder.mode) {
    case InputMode::Byte:
        return true;
    case InputMode::Utf16Le:
        return decoder.utf8 &&
               take_utf16_character<InputMode::Utf16Le>(decoder.held, decoder.held_size, decoder.input_ended).size != 0;
    case InputMode::Utf16Be:
        return decoder.utf8 &&
               take_utf16_character<InputMode::Utf16Be>(decoder.held, decoder.held_size, decoder.input_ended).size != 0;
    case InputMode::Utf8:
        return decoder.input_ended || decode_utf8(decoder.held, decoder.held_size, false).size != 0;
    }
    return false;
}

}  // namespace

bool start_text_to_macro(TextToMacro& conversion, OutputBuffer macro, OutputBuffer reports, PlaceBuffer places,
                         ConversionSink sink, ConversionOptions options)
{
    const std::size_t macro_room = options.transliterate ? SPELLED_MACRO_ROOM : MACRO_ROOM_PER_UNIT;
    const std::size_t report_room = max_unknown_code_line_size(options.utf8, options.line_numbers);
    const std::size_t waiting_room = options.transliterate ? ROMAN_QUEUE_CAPACITY : 0;
    assert(macro.capacity - macro.size >= macro_room * (waiting_room + 1) &&
           reports.capacity - reports.size >= report_room * (waiting_room + 1) &&
           (places.data == nullptr || places.capacity - places.size > waiting_room) &&
           "room for one unit in each buffer, and for the units that may wait");
    std::unique_ptr<RomanQueue> roman;
    if (options.transliterate) {
        roman.reset(new (std::nothrow) RomanQueue);
        if (roman == nullptr)
            return false;
        for (TypedWord& word : roman->typed_words)
            word = {-1, 0, 0, 0, 0, 0, false, false, false, false, {}};
        roman->choice = default_roman_choice();
        const bool known =
            choose_roman_languages(roman->choice, options.language).kind == RomanLanguagesProblem::Kind::None;
        assert(known && "a language the rules know");
        (void)known;
        roman->ascii_run_starts[0] = 0;
        roman->ascii_run_starts[1] = 0;
        for (char32_t code = 0; code < 0x80; ++code)
            roman->ascii_run_starts[code >> 6] |= std::uint64_t{roman_run_start(roman->choice, code) >= 0}
                                                  << (code & 63);
        roman->ascii_starts_runs = (roman->ascii_run_starts[0] | roman->ascii_run_starts[1]) != 0;
        roman->word_file = options.words;
    }
    conversion.state = {};
    conversion.state.decoder.utf8 = options.utf8;
    conversion.state.roman = std::move(roman);
    conversion.macro = macro;
    conversion.reports = reports;
    conversion.places = places;
    conversion.sink = sink;
    conversion.line_numbers = options.line_numbers;
    conversion.transliterate = options.transliterate;
    conversion.macro_room = macro_room;
    conversion.report_room = report_room;
    conversion.waiting_room = waiting_room;
    conversion.macro.size = static_cast<std::size_t>(write_header(macro.data + macro.size) - macro.data);
    return true;
}

std::size_t unit_spelling(InputMode mode, char32_t unit, char (&spelling)[LONGEST_UNIT_SPELLING])
{
    const char32_t character = mode == InputMode::Byte ? spelled_character<InputMode::Byte>(unit) : unit;
    static const RomanChoice choice = default_roman_choice();  // made once: it fills a table
    const int transform = roman_run_start(choice, character);
    if (transform < 0) {
        const std::string_view alone = spelling_text(find_spelling_number(character));
        std::copy(alone.begin(), alone.end(), spelling);
        return alone.size();
    }
    RomanRun run;
    romanize_run(transform, {}, std::span(&character, 1), {}, run);
    char text[LONGEST_TRANSLITERATION * LONGEST_ROMAN_RUN];
    std::size_t size = 0;
    if (!group_text(std::span(run.codes, run.size), 1, text, size))
        return 0;
    std::copy(text, text + size, spelling);
    return size;
}

WordsNeeded words_needed(const TextToMacro& conversion)
{
    const RomanQueue* queue = conversion.state.roman.get();
    if (queue == nullptr)
        return {nullptr, WordFileProblem::None, nullptr};
    const auto name = [](int transform) { return transform < 0 ? nullptr : ROMAN_TRANSFORMS[transform].name; };
    return {name(queue->words_wanted_by), queue->words_problem, name(queue->words_problem_of)};
}

bool convert_text(TextToMacro& conversion, std::span<const unsigned char> block)
{
    for (;;) {
        block = block.subspan(convert_step(conversion, block));
        if (!make_room(conversion))
            return false;
        if (block.empty() && !holds_units(conversion.state.decoder))
            return true;
    }
}

bool hand_on_converted(TextToMacro& conversion)
{
    const bool reports_taken = hand_on_reports(conversion);
    return hand_on_macro(conversion) && reports_taken;
}

bool finish_text(TextToMacro& conversion)
{
    end_input(conversion.state.decoder);
    if (!convert_text(conversion, {}))
        return false;
    type_all_waiting(conversion);
    // An odd final UTF-16 byte types nothing.
    conversion.state.decoder.held_size = 0;
    OutputBuffer& macro = conversion.macro;
    macro.size =
        static_cast<std::size_t>(finish_case_mode(conversion.state.case_mode, macro.data + macro.size) - macro.data);
    return hand_on_converted(conversion);
}

}  // namespace t2m
