// The player: the checks that stop it and the words for what they find.
#include "playback/player.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "playback/stroke_batches.h"
#include "playback/stroke_table.h"

namespace t2m {

// Returns false with the problem recorded in the player. The problem keeps the fault's own offset,
// 0 or 12, apart from player.offset.
bool play_header(Player& player, std::span<const unsigned char> start)
{
    const MacroHeaderCheck check = check_macro_header(start);
    // Set before the fault is looked at, so that a listing can go on with the records at 16 after
    // a bad header.
    player.offset = MACRO_HEADER_SIZE;
    if (check.fault == MacroFault::None)
        return true;
    MacroProblem& problem = stop_playback(player, check.offset);
    problem.format = check.fault;
    problem.word = check.word;
    return false;
}

namespace {

// Eight bytes, least significant first, in one load.
std::uint64_t read_double_word(const unsigned char* in)
{
    // The tag lands in the low half and the event in the high half, so one compare covers both. A
    // press of H, event 0x01020020, reads as 0x0102002080000001. Both branches give the same
    // value.
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t value;
        std::memcpy(&value, in, sizeof value);
        return value;
    } else {
        return read_word(in) | static_cast<std::uint64_t>(read_word(in + 4)) << 32;
    }
}

// Plays whole good strokes from `record` on while the player is between
// strokes: in batches where it can, otherwise a stroke at a time through
// the stroke table. Stops before anything else: a stroke with a problem, a
// record that does not begin a stroke, the last record of a block.
template <bool KEEP_TEXT>
const unsigned char* play_strokes(Player& player, const unsigned char* record, const unsigned char* end,
                                  unsigned char*& text)
{
    using namespace stroke_table_detail;
    const unsigned char* const start = record;
    // Held in a local while the loop runs; the player's own fields are out of date until
    // set_stroke_state writes it back.
    std::uint8_t state = stroke_state(player);
    // Changes only with the state, which few strokes change: the lookups of
    // one stroke do not wait for those of the one before.
    const StrokeOutcome* outcomes = STROKE_OUTCOMES[state].data();
    unsigned char* out = text;
    // The press and the release of one key differ just in the down bit of the event, which is in
    // the high half here. Adding it to a good release gives the one press that matches.
    constexpr std::uint64_t PRESS_MINUS_RELEASE = std::uint64_t{KEY_DOWN} << 32;
    constexpr std::ptrdiff_t STROKE_SIZE = 2 * MACRO_RECORD_SIZE;
    bool stopped = false;
    while (!stopped && end - record >= STROKE_SIZE) {
        // The batches start from the current position and state, and leave in the same object how
        // far they got. They may take nothing, and then the loop below moves on or stops.
        StrokeBatches batches{record, out, state, KEEP_TEXT};
        play_stroke_batches(batches, end);
        record = batches.record;
        out = batches.text;
        // The outcome row belongs to one state, so it must be looked up again when a batch has
        // changed the state. Otherwise later strokes would be read by the old state's rules.
        if (batches.state != state) {
            state = batches.state;
            outcomes = STROKE_OUTCOMES[state].data();
        }
        // Up to a batch of strokes one at a time: the last few of a block,
        // or those from a stroke the batches did not take.
        const std::ptrdiff_t batch = static_cast<std::ptrdiff_t>(STROKE_BATCH_SIZE) * STROKE_SIZE;
        // Limits the slow loop to one batch of strokes, after which the batches get another try.
        // Near the end of the block the limit is the end itself.
        const unsigned char* const batch_end = end - record > batch ? record + batch : end;
        while (batch_end - record >= STROKE_SIZE) {
            const std::uint64_t press = read_double_word(record);
            const std::uint64_t release = read_double_word(record + MACRO_RECORD_SIZE);
            // The tag, a real key, then the press of the key released.
            const std::size_t slot = stroke_slot(release);
            const StrokeOutcome outcome = outcomes[slot];
            // The first test settles the release's tag and key, the second the press's tag and key
            // at once. The third leaves a well-formed stroke that is wrong in this state to
            // play_record, which names the fault.
            if (release != STROKE_RELEASES[slot] || press != release + PRESS_MINUS_RELEASE ||
                (outcome & STROKE_STOPS) != 0) {
                // `record` stays at the start of this stroke, so none of it counts as played and
                // play_records takes it up from the press.
                stopped = true;
                break;
            }
            // The low byte of an outcome is the character typed, 0 for a stroke that types
            // nothing. The next byte is the state that follows, used only with
            // STROKE_CHANGES_STATE.
            const auto typed = static_cast<unsigned char>(outcome);
            if constexpr (KEEP_TEXT) {
                *out = typed;
                // The byte is stored in any case, and the position moves only if it is a
                // character, which saves a branch. The store stays within a byte of room per
                // record, as a stroke is two records.
                out += typed != 0;
            }
            if ((outcome & STROKE_CHANGES_STATE) != 0) {
                state = static_cast<std::uint8_t>(outcome >> 8);
                outcomes = STROKE_OUTCOMES[state].data();
            }
            record += STROKE_SIZE;
        }
    }
    // Has to come before the return: play_record reads the player, not the local state, and would
    // judge the next record by the state before these strokes.
    set_stroke_state(player, state);
    // Counts just the strokes taken, so the offset is that of the record where this stopped.
    player.offset += static_cast<std::uint64_t>(record - start);
    text = out;
    return record;
}

}  // namespace

// Returns the position after the text, with no terminating zero. A null `text` plays and checks
// the same records but keeps nothing. `text` needs room for a byte per record.
unsigned char* play_records(Player& player, std::span<const unsigned char> records, unsigned char* text)
{
    // Whole records only, so that no read goes past the span.
    const unsigned char* record = records.data();
    // Rounds down to whole records: a span of 29 bytes is played up to byte 24.
    const unsigned char* const end = record + records.size() / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE;
    while (record != end && !player.has_problem) {
        // With a key down the next record should be its release, not the start of a stroke, so it
        // is played alone. Once the key is up, play_strokes can take over again.
        if (player.down_key == NO_KEY) {
            record = text != nullptr ? play_strokes<true>(player, record, end, text)
                                     : play_strokes<false>(player, record, end, text);
            if (record == end)
                break;
        }
        // One record on its own: half of a stroke split between blocks, or a problem.
        const int typed = play_record(player, read_word(record), read_word(record + RECORD_EVENT_OFFSET));
        // Leaves without moving the offset, so it stays at the record that caused the problem.
        if (typed == PLAYBACK_STOPPED)
            break;
        // A negative result means no character; 0 or more is the byte to keep.
        if (typed >= 0 && text != nullptr)
            *text++ = static_cast<unsigned char>(typed);
        player.offset += MACRO_RECORD_SIZE;
        record += MACRO_RECORD_SIZE;
    }
    return text;
}

// Call it once, after the last whole record. `trailing_bytes` is what is left over, fewer than the
// 8 bytes of a record.
void finish_playback(Player& player, std::size_t trailing_bytes)
{
    // The first problem is the one reported. What is unfinished after it may just be its result.
    if (player.has_problem)
        return;
    // A partial record comes before the state checks, since its missing bytes could have been the
    // release that the state waits for.
    if (trailing_bytes > 0) {
        MacroProblem& problem = stop_playback(player, player.offset);
        problem.format = MacroFault::PartialRecord;
        problem.word = static_cast<std::uint32_t>(trailing_bytes);
        return;
    }
    // One fault is reported even if several hold, and the order decides which. A macro that ends
    // in lower case with a key down reports the key.
    PlaybackFault fault = PlaybackFault::None;
    if (player.down_key != NO_KEY)
        fault = PlaybackFault::EndsWithKeyDown;
    else if (player.pending == PendingStroke::Shift)
        fault = PlaybackFault::EndsWithShiftPending;
    else if (player.pending == PendingStroke::CaseA)
        fault = PlaybackFault::EndsWithinCaseToggle;
    else if (player.lower_mode)
        fault = PlaybackFault::EndsInLowerCase;
    // The key passed on is the one still down. For the other faults down_key is NO_KEY, and their
    // texts name no key.
    if (fault != PlaybackFault::None)
        (void)player_detail::stop_at_playback_fault(player, fault, player.down_key, NO_KEY, 0);
}

// Plays a macro held whole in memory by the same steps as a streamed one: header, whole records,
// end. After a header fault nothing is played and `text` comes back unchanged.
unsigned char* play_macro(Player& player, std::span<const unsigned char> macro, unsigned char* text)
{
    const std::size_t header_size = macro.size() < MACRO_HEADER_SIZE ? macro.size() : MACRO_HEADER_SIZE;
    if (!play_header(player, macro.first(header_size)))
        return text;
    // A header that passed the check has all its 16 bytes, so this start lies within the macro.
    const std::span<const unsigned char> records = macro.subspan(MACRO_HEADER_SIZE);
    const std::size_t whole = records.size() / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE;
    text = play_records(player, records.first(whole), text);
    // A macro of 45 bytes has 29 after its header: 24 are played and 5 are reported as a partial
    // record.
    finish_playback(player, records.size() - whole);
    return text;
}

namespace {

// "H (group 2, line 5)"; the key is one the keyboard has.
struct KeyText {
    char text[32];
};

KeyText describe_key(std::uint8_t slot)
{
    KeyText described{};
    std::snprintf(described.text, sizeof described.text, "%s (group %d, line %d)", KEY_CHARACTERS[slot].name, slot / 16,
                  slot % 16);
    return described;
}

// `count` is the number the text holds, so that its noun agrees with it.
const char* format_fault_text(MacroFault fault, std::uint32_t count)
{
    switch (fault) {
    case MacroFault::None:
        return "no problem";
    case MacroFault::ShortHeader:
        return count == 1 ? "the file is %u byte long, shorter than the 16-byte header"
                          : "the file is %u bytes long, shorter than the 16-byte header";
    case MacroFault::WrongSignature:
        return "the file does not start with the signature \"Ixo-KeyMacro\"";
    case MacroFault::HeaderWordNotZero:
        return "the header word is 0x%08X, not 0";
    case MacroFault::WrongTag:
        return "the record's tag is 0x%08X, not 0x80000001";
    case MacroFault::PartialRecord:
        return count == 1 ? "the file ends within a record: %u of its 8 bytes is there"
                          : "the file ends within a record: %u of its 8 bytes are there";
    }
    return "";
}

}  // namespace

// Writes at most MAX_PROBLEM_TEXT_SIZE bytes with the terminating zero, and returns the length
// without it. A format fault is looked at first, then an event fault, then a playback fault.
std::size_t format_problem(const MacroProblem& problem, char* out)
{
    // Its meaning depends on the fault: a file size, a header word, a count of bytes left over or
    // an event word.
    const std::uint32_t word = problem.word;
    int size = 0;
    if (problem.format != MacroFault::None) {
        size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, format_fault_text(problem.format, word), word);
    } else if (problem.event != KeyEventFault::None) {
        // The problem keeps just the event word, so the group and the line for the message are
        // decoded from it again.
        const DecodedKeyEvent decoded = decode_key_event(word);
        switch (problem.event) {
        case KeyEventFault::None:
            break;
        case KeyEventFault::ReservedBitsSet:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "event 0x%08X has some of bits 25-31 set; they are always 0", word);
            break;
        case KeyEventFault::GroupOutOfRange:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "event 0x%08X names group %u; the groups are 0 to 3", word,
                                 static_cast<unsigned>(decoded.group));
            break;
        case KeyEventFault::LineMaskNotOneBit:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "event 0x%08X has the line mask 0x%04X; exactly one bit must be set", word,
                                 static_cast<unsigned>(word & KEY_LINE_BITS));
            break;
        case KeyEventFault::NoKeyThere:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "event 0x%08X names group %u, line %u, where the keyboard has no key", word,
                                 static_cast<unsigned>(decoded.group), static_cast<unsigned>(decoded.line));
            break;
        }
    } else {
        // NO_KEY is tested first because describe_key would use it as an index. The empty text
        // stands in for messages that name no such key.
        const KeyText key = problem.key != NO_KEY ? describe_key(problem.key) : KeyText{};
        const KeyText other = problem.other_key != NO_KEY ? describe_key(problem.other_key) : KeyText{};
        switch (problem.playback) {
        case PlaybackFault::None:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "no problem");
            break;
        case PlaybackFault::PressWhileKeyDown:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "%s is pressed while %s is down", key.text, other.text);
            break;
        case PlaybackFault::ReleaseOfKeyNotDown:
            // With no key down there is no second key to name, so this case has its own wording.
            if (problem.other_key == NO_KEY)
                size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "%s is released but no key is down", key.text);
            else
                size =
                    std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "%s is released while %s is down", key.text, other.text);
            break;
        case PlaybackFault::ShiftBeforeUnshiftable:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "a shift stroke is followed by %s, which has no shifted character", key.text);
            break;
        case PlaybackFault::CaseToggleBroken:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "broken case toggle: CASE_A is followed by %s, not at once by CASE_B", key.text);
            break;
        case PlaybackFault::SecondCaseKeyAlone:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "broken case toggle: CASE_B is struck without CASE_A just before it");
            break;
        case PlaybackFault::EndsWithKeyDown:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "the macro ends with %s down", key.text);
            break;
        case PlaybackFault::EndsWithShiftPending:
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "the macro ends after a shift stroke that shifts nothing");
            break;
        case PlaybackFault::EndsWithinCaseToggle:
            size =
                std::snprintf(out, MAX_PROBLEM_TEXT_SIZE, "the macro ends within a case toggle: CASE_A without CASE_B");
            break;
        case PlaybackFault::EndsInLowerCase:
            // text2macro ends every macro in upper case, so the likely cause
            // is a macro cut short on its way to the disk.
            size = std::snprintf(out, MAX_PROBLEM_TEXT_SIZE,
                                 "the macro ends in lower case: it was most likely cut short (a full disk, "
                                 "an interrupted redirection); text2macro ends every macro in upper case");
            break;
        }
    }
    if (size < 0)
        return 0;
    // snprintf returns the length the full text would have had. If it was cut, the bytes really
    // there are one fewer than the size, and returning more would make callers read past them.
    return static_cast<std::size_t>(size) < MAX_PROBLEM_TEXT_SIZE ? static_cast<std::size_t>(size)
                                                                  : MAX_PROBLEM_TEXT_SIZE - 1;
}

}  // namespace t2m
