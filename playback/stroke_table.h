// Whole strokes at a time: what a press and the release of the same key do
// in each state of the player, found at compile time by playing the two
// records with play_record. The player takes this path while the macro is
// good and falls back to single records for anything else, so both ways
// agree by construction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "playback/player.h"

// A player's state between strokes: what is pending, and the letter case.
inline constexpr std::size_t STROKE_STATE_COUNT = 6;

constexpr std::uint8_t stroke_state(const Player& player)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(player.pending) * 2 + (player.lower_mode ? 1 : 0));
}

constexpr void set_stroke_state(Player& player, std::uint8_t state)
{
    player.pending = static_cast<PendingStroke>(state / 2);
    player.lower_mode = state % 2 != 0;
}

// The slot of a key code whose line mask has one bit below 16; any other
// word lands on a slot whose code differs from it.
constexpr std::size_t stroke_slot(std::uint32_t code)
{
    return ((code >> 12) & 0x30) | (static_cast<std::size_t>(std::countr_zero(code | 0x10000)) & 0xF);
}

// One word per stroke and state, so that a lookup is one load: bits 0-7 the
// character typed (0 for none), bits 8-15 the state after the stroke, and
// two flags.
using StrokeOutcome = std::uint32_t;
inline constexpr StrokeOutcome STROKE_CHANGES_STATE = 1u << 16;
inline constexpr StrokeOutcome STROKE_STOPS = 1u << 17;  // a problem: play the records one by one

namespace stroke_table_detail {

// The code of each slot's key, or a word no code equals where there is none.
inline constexpr auto STROKE_CODES = [] {
    std::array<std::uint32_t, KEY_SLOT_COUNT> codes{};
    for (std::size_t slot = 0; slot < KEY_SLOT_COUNT; ++slot)
        codes[slot] = KEY_CHARACTERS[slot].role == KeyRole::Absent
                          ? 0xFFFFFFFF
                          : key_code(static_cast<int>(slot / 16), static_cast<int>(slot % 16));
    return codes;
}();

inline constexpr auto STROKE_OUTCOMES = [] {
    std::array<std::array<StrokeOutcome, KEY_SLOT_COUNT>, STROKE_STATE_COUNT> outcomes{};
    for (std::uint8_t state = 0; state < STROKE_STATE_COUNT; ++state) {
        for (std::size_t slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
            StrokeOutcome& outcome = outcomes[state][slot];
            outcome = STROKE_STOPS;
            if (STROKE_CODES[slot] == 0xFFFFFFFF)
                continue;
            Player player;
            set_stroke_state(player, state);
            const int pressed = play_record(player, EVENT_TAG, STROKE_CODES[slot] | KEY_DOWN);
            const int typed = pressed == PLAYBACK_STOPPED ? PLAYBACK_STOPPED
                                                          : play_record(player, EVENT_TAG, STROKE_CODES[slot]);
            if (typed == PLAYBACK_STOPPED)
                continue;
            const std::uint8_t next_state = stroke_state(player);
            outcome = static_cast<std::uint32_t>(typed >= 0 ? typed : 0) | static_cast<std::uint32_t>(next_state) << 8 |
                      (next_state != state ? STROKE_CHANGES_STATE : 0);
        }
    }
    return outcomes;
}();

static_assert(stroke_slot(key_code(3, 13)) == 3 * 16 + 13 && stroke_slot(KEY_SHIFT) == 2);
static_assert(STROKE_OUTCOMES[0][stroke_slot(key_code(2, 0))] == 'A');
static_assert(STROKE_OUTCOMES[0][stroke_slot(KEY_SHIFT)] == (2u << 8 | STROKE_CHANGES_STATE), "shift leaves its state pending");

}  // namespace stroke_table_detail
