// Whole strokes at a time: what a press and the release of the same key do
// in each state of the player, found at compile time by playing the two
// records with play_record. The player takes this path while the macro is
// good and falls back to single records for anything else, so both ways
// agree by construction.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "playback/player.h"

namespace t2m {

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

// A stroke's release record, as one little-endian 64-bit load sees it: the
// tag in the low half, the key's code in the high half.
constexpr std::uint64_t release_record(KeyEvent code)
{
    return EVENT_TAG | static_cast<std::uint64_t>(code) << 32;
}

// Sends the release records of the keyboard's keys to distinct slots of 64
// by the top six bits of a product: one multiplication instead of decoding
// the group and the line. Found by a search; the assertion below proves it.
inline constexpr std::uint64_t STROKE_HASH = 0x732B7AB0F0BD4005;
inline constexpr std::size_t STROKE_SLOT_COUNT = 64;

constexpr std::size_t stroke_slot(std::uint64_t release)
{
    return static_cast<std::size_t>((release * STROKE_HASH) >> 58);
}

// One word per stroke and state, so that a lookup is one load: bits 0-7 the
// character typed (0 for none), bits 8-15 the state after the stroke, and
// two flags.
using StrokeOutcome = std::uint32_t;
inline constexpr StrokeOutcome STROKE_CHANGES_STATE = 1u << 16;
inline constexpr StrokeOutcome STROKE_STOPS = 1u << 17;  // a problem: play the records one by one

namespace stroke_table_detail {

// The release record of the key at each slot, or 0, which no record is.
inline constexpr auto STROKE_RELEASES = [] {
    std::array<std::uint64_t, STROKE_SLOT_COUNT> releases{};
    for (std::size_t key = 0; key < KEY_SLOT_COUNT; ++key) {
        if (KEY_CHARACTERS[key].role == KeyRole::Absent)
            continue;
        const std::uint64_t release = release_record(key_code(static_cast<int>(key / 16), static_cast<int>(key % 16)));
        releases[stroke_slot(release)] = releases[stroke_slot(release)] == 0 ? release : ~std::uint64_t{0};
    }
    return releases;
}();

constexpr bool every_key_has_its_own_slot()
{
    std::size_t keys = 0;
    std::size_t slots = 0;
    for (const KeyCharacters& key : KEY_CHARACTERS)
        keys += key.role != KeyRole::Absent ? 1 : 0;
    for (std::uint64_t release : STROKE_RELEASES) {
        if (release == ~std::uint64_t{0})
            return false;
        slots += release != 0 ? 1 : 0;
    }
    return keys == slots;
}

static_assert(every_key_has_its_own_slot(), "STROKE_HASH sends two keys to one slot");

inline constexpr auto STROKE_OUTCOMES = [] {
    std::array<std::array<StrokeOutcome, STROKE_SLOT_COUNT>, STROKE_STATE_COUNT> outcomes{};
    for (std::uint8_t state = 0; state < STROKE_STATE_COUNT; ++state) {
        for (std::size_t slot = 0; slot < STROKE_SLOT_COUNT; ++slot) {
            StrokeOutcome& outcome = outcomes[state][slot];
            outcome = STROKE_STOPS;
            if (STROKE_RELEASES[slot] == 0)
                continue;
            const auto code = static_cast<KeyEvent>(STROKE_RELEASES[slot] >> 32);
            Player player;
            set_stroke_state(player, state);
            const int pressed = play_record(player, EVENT_TAG, code | KEY_DOWN);
            const int typed = pressed == PLAYBACK_STOPPED ? PLAYBACK_STOPPED : play_record(player, EVENT_TAG, code);
            if (typed == PLAYBACK_STOPPED)
                continue;
            const std::uint8_t next_state = stroke_state(player);
            outcome = static_cast<std::uint32_t>(typed >= 0 ? typed : 0) | static_cast<std::uint32_t>(next_state) << 8 |
                      (next_state != state ? STROKE_CHANGES_STATE : 0);
        }
    }
    return outcomes;
}();

static_assert(STROKE_OUTCOMES[0][stroke_slot(release_record(key_code(2, 0)))] == 'A');
static_assert(STROKE_OUTCOMES[0][stroke_slot(release_record(KEY_SHIFT))] == (2u << 8 | STROKE_CHANGES_STATE),
              "shift leaves its state pending");

}  // namespace stroke_table_detail

}  // namespace t2m
