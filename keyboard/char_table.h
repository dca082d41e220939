// The character table: which key strokes type each character the keyboard knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/key_event.h"

namespace t2m {

// One row of the character table. `events` points to `event_count` events to
// emit for the character, in order; it is null for the row with no events.
struct CharKeyEntry {
    std::uint8_t narrow_code;  // matched in byte mode
    std::uint16_t wide_code;   // matched in the UTF-16 modes
    const KeyEvent* events;
    std::int32_t event_count;  // 0, 2 or 4; 0 or less emits nothing
};

inline constexpr std::size_t CHAR_KEY_ROW_COUNT = 92;

// How a row's character is typed, written against KEYBOARD_LAYOUT.
enum class Typing : std::uint8_t {
    Nothing = 0,  // found in the table, but no key is struck
    Alone = 1,    // one stroke of the key that types `base`
    Shifted = 2,  // a stroke of shift, then a stroke of the key that types `base`
};

struct CharTyping {
    char code;
    Typing typing;
    char base;  // what the struck key types on its own
};

// The rows, in ascending order of code. A lower-case letter is typed with the
// key of its upper-case letter: which case comes out is the case mode's business.
// clang-format off
inline constexpr CharTyping CHAR_TYPINGS[CHAR_KEY_ROW_COUNT] = {
    {'\n', Typing::Alone, '\n'}, {'\r', Typing::Nothing, 0},
    {' ', Typing::Alone, ' '},   {'!', Typing::Shifted, '1'}, {'"', Typing::Shifted, '2'},
    {'#', Typing::Shifted, '3'}, {'$', Typing::Shifted, '4'}, {'%', Typing::Shifted, '5'},
    {'&', Typing::Shifted, '6'}, {'\'', Typing::Shifted, '7'}, {'(', Typing::Alone, '('},
    {')', Typing::Alone, ')'},   {'*', Typing::Alone, '*'},   {'+', Typing::Alone, '+'},
    {',', Typing::Alone, ','},   {'-', Typing::Alone, '-'},   {'.', Typing::Alone, '.'},
    {'/', Typing::Alone, '/'},   {'0', Typing::Alone, '0'},   {'1', Typing::Alone, '1'},
    {'2', Typing::Alone, '2'},   {'3', Typing::Alone, '3'},   {'4', Typing::Alone, '4'},
    {'5', Typing::Alone, '5'},   {'6', Typing::Alone, '6'},   {'7', Typing::Alone, '7'},
    {'8', Typing::Alone, '8'},   {'9', Typing::Alone, '9'},   {':', Typing::Shifted, '*'},
    {';', Typing::Shifted, '='}, {'<', Typing::Shifted, '.'}, {'=', Typing::Alone, '='},
    {'>', Typing::Shifted, ','}, {'?', Typing::Shifted, '+'}, {'@', Typing::Shifted, '-'},
    {'A', Typing::Alone, 'A'},   {'B', Typing::Alone, 'B'},   {'C', Typing::Alone, 'C'},
    {'D', Typing::Alone, 'D'},   {'E', Typing::Alone, 'E'},   {'F', Typing::Alone, 'F'},
    {'G', Typing::Alone, 'G'},   {'H', Typing::Alone, 'H'},   {'I', Typing::Alone, 'I'},
    {'J', Typing::Alone, 'J'},   {'K', Typing::Alone, 'K'},   {'L', Typing::Alone, 'L'},
    {'M', Typing::Alone, 'M'},   {'N', Typing::Alone, 'N'},   {'O', Typing::Alone, 'O'},
    {'P', Typing::Alone, 'P'},   {'Q', Typing::Alone, 'Q'},   {'R', Typing::Alone, 'R'},
    {'S', Typing::Alone, 'S'},   {'T', Typing::Alone, 'T'},   {'U', Typing::Alone, 'U'},
    {'V', Typing::Alone, 'V'},   {'W', Typing::Alone, 'W'},   {'X', Typing::Alone, 'X'},
    {'Y', Typing::Alone, 'Y'},   {'Z', Typing::Alone, 'Z'},   {'[', Typing::Shifted, '('},
    {']', Typing::Shifted, ')'}, {'^', Typing::Shifted, '/'},
    {'a', Typing::Alone, 'A'},   {'b', Typing::Alone, 'B'},   {'c', Typing::Alone, 'C'},
    {'d', Typing::Alone, 'D'},   {'e', Typing::Alone, 'E'},   {'f', Typing::Alone, 'F'},
    {'g', Typing::Alone, 'G'},   {'h', Typing::Alone, 'H'},   {'i', Typing::Alone, 'I'},
    {'j', Typing::Alone, 'J'},   {'k', Typing::Alone, 'K'},   {'l', Typing::Alone, 'L'},
    {'m', Typing::Alone, 'M'},   {'n', Typing::Alone, 'N'},   {'o', Typing::Alone, 'O'},
    {'p', Typing::Alone, 'P'},   {'q', Typing::Alone, 'Q'},   {'r', Typing::Alone, 'R'},
    {'s', Typing::Alone, 'S'},   {'t', Typing::Alone, 'T'},   {'u', Typing::Alone, 'U'},
    {'v', Typing::Alone, 'V'},   {'w', Typing::Alone, 'W'},   {'x', Typing::Alone, 'X'},
    {'y', Typing::Alone, 'Y'},   {'z', Typing::Alone, 'Z'},   {'{', Typing::Shifted, '8'},
    {'}', Typing::Shifted, '9'},
};
// clang-format on

namespace char_table_detail {

constexpr int typing_event_count(Typing typing)
{
    return static_cast<int>(typing) * 2;
}

constexpr std::size_t total_event_count()
{
    std::size_t count = 0;
    for (const CharTyping& typed : CHAR_TYPINGS)
        count += static_cast<std::size_t>(typing_event_count(typed.typing));
    return count;
}

// Every row's events, back to back in row order.
constexpr auto build_event_pool()
{
    std::array<KeyEvent, total_event_count()> pool{};
    std::size_t next = 0;
    for (const CharTyping& typed : CHAR_TYPINGS) {
        if (typed.typing == Typing::Shifted) {
            pool[next++] = KEY_SHIFT | KEY_DOWN;
            pool[next++] = KEY_SHIFT;
        }
        if (typed.typing != Typing::Nothing) {
            pool[next++] = key_typing(typed.base) | KEY_DOWN;
            pool[next++] = key_typing(typed.base);
        }
    }
    return pool;
}

inline constexpr auto EVENT_POOL = build_event_pool();

constexpr auto build_table()
{
    std::array<CharKeyEntry, CHAR_KEY_ROW_COUNT> table{};
    std::size_t next = 0;
    for (std::size_t row = 0; row < CHAR_KEY_ROW_COUNT; ++row) {
        const CharTyping& typed = CHAR_TYPINGS[row];
        const int count = typing_event_count(typed.typing);
        const auto code = static_cast<unsigned char>(typed.code);
        table[row] = {code, code, count > 0 ? &EVENT_POOL[next] : nullptr, count};
        next += static_cast<std::size_t>(count);
    }
    return table;
}

}  // namespace char_table_detail

inline constexpr std::array<CharKeyEntry, CHAR_KEY_ROW_COUNT> CHAR_KEY_TABLE = char_table_detail::build_table();

// The index of the first row whose code equals `unit`, compared whole, or -1
// when no row matches. The rows are scanned from first to last. A row's two
// codes are equal, so a unit of any width (a byte, a UTF-16 unit, a code
// point) is compared with the same code.
constexpr int find_char_key_row(char32_t unit)
{
    for (std::size_t row = 0; row < CHAR_KEY_ROW_COUNT; ++row) {
        if (CHAR_KEY_TABLE[row].wide_code == unit)
            return static_cast<int>(row);
    }
    return -1;
}

// The row of `unit` as find_char_key_row finds it, or null when it has none.
constexpr const CharKeyEntry* find_char_key(char32_t unit)
{
    const int row = find_char_key_row(unit);
    return row < 0 ? nullptr : &CHAR_KEY_TABLE[static_cast<std::size_t>(row)];
}

namespace char_table_detail {

constexpr bool codes_ascend_and_agree()
{
    for (std::size_t row = 0; row < CHAR_KEY_ROW_COUNT; ++row) {
        const CharKeyEntry& entry = CHAR_KEY_TABLE[row];
        if (entry.wide_code != entry.narrow_code)
            return false;
        if (row > 0 && entry.narrow_code <= CHAR_KEY_TABLE[row - 1].narrow_code)
            return false;
    }
    return true;
}

constexpr bool events_are_keyboard_strokes()
{
    for (const CharKeyEntry& entry : CHAR_KEY_TABLE) {
        if (entry.event_count != 0 && entry.event_count != 2 && entry.event_count != 4)
            return false;
        // Each stroke is a press followed by the release of the same key.
        for (int i = 0; i < entry.event_count; i += 2) {
            const KeyEvent press = entry.events[i];
            const KeyEvent release = entry.events[i + 1];
            if (!is_keyboard_event(press) || press != (release | KEY_DOWN) || (release & KEY_DOWN) != 0)
                return false;
        }
    }
    return true;
}

}  // namespace char_table_detail

static_assert(CHAR_KEY_TABLE.size() == 92);
static_assert(char_table_detail::codes_ascend_and_agree(),
              "codes ascend, and each row's wide code equals its narrow code");
static_assert(char_table_detail::events_are_keyboard_strokes(), "every row is 0, 1 or 2 whole strokes of real keys");
static_assert(CHAR_KEY_TABLE.back().wide_code < 0x80, "faster lookups assume that no code above 0x7F has a row");

}  // namespace t2m
