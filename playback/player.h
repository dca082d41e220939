// The player: types a key macro back on the keyboard, checking it as it goes.
// It never touches the process streams and never allocates; the caller hands
// it whole records and room for what they type.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/key_characters.h"
#include "keyboard/key_event.h"
#include "macro/macro_reader.h"

namespace t2m {

// What is wrong with the order of the key events.
enum class PlaybackFault : std::uint8_t {
    None = 0,
    PressWhileKeyDown = 1,       // `key` pressed while `other_key` is down
    ReleaseOfKeyNotDown = 2,     // `key` released while it is not down
    ShiftBeforeUnshiftable = 3,  // a shift stroke, then `key`, which has no shifted character
    CaseToggleBroken = 4,        // the first case key, then `key` instead of the second
    SecondCaseKeyAlone = 5,      // the second case key without the first just before it
    EndsWithKeyDown = 6,         // the macro ends with `key` down
    EndsWithShiftPending = 7,    // the macro ends after a shift stroke
    EndsWithinCaseToggle = 8,    // the macro ends after the first case key
    EndsInLowerCase = 9,         // the macro leaves the letter keys in lower case
};

// The first problem of a macro: where it is and what. At most one of the
// three faults is set; `word` is the header word, tag or event word concerned.
struct MacroProblem {
    std::uint64_t offset = 0;
    MacroFault format = MacroFault::None;
    KeyEventFault event = KeyEventFault::None;
    PlaybackFault playback = PlaybackFault::None;
    std::uint32_t word = 0;
    std::uint8_t key = 0;  // key slots, for the playback faults
    std::uint8_t other_key = 0;
};

enum class PendingStroke : std::uint8_t {
    None = 0,
    Shift = 1,  // the next key types its shifted character
    CaseA = 2,  // the next key must be the second case key
};

inline constexpr std::uint8_t NO_KEY = 0xFF;

// Everything the player carries from one record to the next.
struct Player {
    std::uint64_t offset = 0;  // the file offset of the next record
    std::uint8_t down_key = NO_KEY;
    PendingStroke pending = PendingStroke::None;
    bool lower_mode = false;  // the keyboard starts in upper case
    bool has_problem = false;
    MacroProblem problem;
};

// What one record did, besides a problem.
inline constexpr int TYPED_NOTHING = -1;
inline constexpr int PLAYBACK_STOPPED = -2;

// Stops the player at a problem found at `offset`, to be filled in by the caller.
constexpr MacroProblem& stop_playback(Player& player, std::uint64_t offset)
{
    player.has_problem = true;
    player.problem = MacroProblem{};
    player.problem.offset = offset;
    return player.problem;
}

namespace player_detail {

constexpr int stop_at_event_fault(Player& player, std::uint32_t tag, std::uint32_t event)
{
    (void)stop_playback(player, player.offset);
    if (tag != EVENT_TAG) {
        player.problem.format = MacroFault::WrongTag;
        player.problem.word = tag;
    } else {
        player.problem.event = decode_key_event(event).fault;
        player.problem.word = event;
    }
    return PLAYBACK_STOPPED;
}

constexpr int stop_at_playback_fault(Player& player, PlaybackFault fault, std::uint8_t key, std::uint8_t other_key,
                                     std::uint32_t event)
{
    MacroProblem& problem = stop_playback(player, player.offset);
    problem.playback = fault;
    problem.word = event;
    problem.key = key;
    problem.other_key = other_key;
    return PLAYBACK_STOPPED;
}

}  // namespace player_detail

// Plays one record (its tag and event word) at `player.offset`, without
// moving the offset. Returns the character the record types (on the release
// that completes a character's stroke), TYPED_NOTHING, or PLAYBACK_STOPPED
// with the problem in `player`.
constexpr int play_record(Player& player, std::uint32_t tag, std::uint32_t event)
{
    using namespace player_detail;
    const std::uint32_t mask = event & KEY_LINE_BITS;
    // Bits 25-31 and group bits above 3 must be 0, and the line mask one bit.
    if (tag != EVENT_TAG || (event & KEY_BITS_NEVER_SET) != 0 || !std::has_single_bit(mask)) [[unlikely]]
        return stop_at_event_fault(player, tag, event);
    const auto slot =
        static_cast<std::uint8_t>((event >> KEY_GROUP_SHIFT) * 16 + static_cast<unsigned>(std::countr_zero(mask)));
    const KeyCharacters& key = KEY_CHARACTERS[slot];
    if (key.role == KeyRole::Absent) [[unlikely]]
        return stop_at_event_fault(player, tag, event);

    if ((event & KEY_DOWN) != 0) {
        if (player.down_key != NO_KEY) [[unlikely]]
            return stop_at_playback_fault(player, PlaybackFault::PressWhileKeyDown, slot, player.down_key, event);
        switch (player.pending) {
        case PendingStroke::None:
            if (key.role == KeyRole::CaseB) [[unlikely]]
                return stop_at_playback_fault(player, PlaybackFault::SecondCaseKeyAlone, slot, NO_KEY, event);
            break;
        case PendingStroke::Shift:
            if (key.shifted == 0) [[unlikely]]
                return stop_at_playback_fault(player, PlaybackFault::ShiftBeforeUnshiftable, slot, NO_KEY, event);
            break;
        case PendingStroke::CaseA:
            if (key.role != KeyRole::CaseB) [[unlikely]]
                return stop_at_playback_fault(player, PlaybackFault::CaseToggleBroken, slot, NO_KEY, event);
            break;
        }
        player.down_key = slot;
        return TYPED_NOTHING;
    }

    if (player.down_key != slot) [[unlikely]]
        return stop_at_playback_fault(player, PlaybackFault::ReleaseOfKeyNotDown, slot, player.down_key, event);
    player.down_key = NO_KEY;
    // The key has been struck; its press was checked against what was pending.
    switch (key.role) {
    case KeyRole::Character: {
        const char typed = player.pending == PendingStroke::Shift ? key.shifted
                           : player.lower_mode                    ? key.lower
                                                                  : key.alone;
        player.pending = PendingStroke::None;
        return static_cast<unsigned char>(typed);
    }
    case KeyRole::Shift:
        player.pending = PendingStroke::Shift;
        return TYPED_NOTHING;
    case KeyRole::CaseA:
        player.pending = PendingStroke::CaseA;
        return TYPED_NOTHING;
    case KeyRole::CaseB:
        player.pending = PendingStroke::None;
        player.lower_mode = !player.lower_mode;
        return TYPED_NOTHING;
    case KeyRole::Absent:
        break;
    }
    return TYPED_NOTHING;
}

// Checks the header and moves the player to the first record. `start` holds
// the first MACRO_HEADER_SIZE bytes of the file, or the whole file when it
// is shorter. Returns false, with the problem in `player`, on a bad header.
bool play_header(Player& player, std::span<const unsigned char> start);

// Plays the whole records of `records` (the first at `player.offset`; bytes
// after the last whole record are left alone), writing each typed character
// to `text`, which has room for one byte per record, or is null where only
// the verdict is wanted (a check, which then skips typing). Stops at the
// first problem, with `player.offset` at its record. Returns the position
// after the text written.
unsigned char* play_records(Player& player, std::span<const unsigned char> records, unsigned char* text);

// Ends the playback after the last whole record: `trailing_bytes` (0 to 7)
// follow it in the file. Finds a partial record, or a key left down, a
// shift or a case toggle left unfinished, or the keyboard left in lower case.
void finish_playback(Player& player, std::size_t trailing_bytes);

// Plays a whole macro held in memory, as the three steps above do in turn.
// `text` has room for one byte per record. Returns the position after the
// text written.
unsigned char* play_macro(Player& player, std::span<const unsigned char> macro, unsigned char* text);

// The largest text that format_problem writes.
inline constexpr std::size_t MAX_PROBLEM_TEXT_SIZE = 160;

// Writes what is wrong, in words, without the offset and with no line end;
// returns its length. `out` has room for MAX_PROBLEM_TEXT_SIZE bytes.
std::size_t format_problem(const MacroProblem& problem, char* out);

}  // namespace t2m
