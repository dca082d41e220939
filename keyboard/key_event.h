// Key events and the fixed keyboard they name.
#pragma once

#include <cstdint>

namespace t2m {

// One key press or release: bits 0-15 hold the key's line within its group as a
// one-bit mask, bits 16-23 the group, bit 24 is set for a press. Bits 25-31 are 0.
using KeyEvent = std::uint32_t;

inline constexpr KeyEvent KEY_DOWN = 0x01000000;
inline constexpr int KEY_GROUP_COUNT = 4;
inline constexpr int KEY_LINE_COUNT = 14;
inline constexpr int KEY_GROUP_SHIFT = 16;
inline constexpr KeyEvent KEY_LINE_BITS = 0xFFFF;
inline constexpr KeyEvent KEY_GROUP_BITS = KeyEvent{0xFF} << KEY_GROUP_SHIFT;
inline constexpr KeyEvent KEY_RESERVED_BITS = ~(KEY_DOWN | KEY_GROUP_BITS | KEY_LINE_BITS);
// The bits that no event of a key the keyboard can have sets: the reserved
// ones and the group bits above the last group.
inline constexpr KeyEvent KEY_BITS_NEVER_SET =
    ~(KEY_DOWN | KeyEvent{KEY_GROUP_COUNT - 1} << KEY_GROUP_SHIFT | KEY_LINE_BITS);

// The code of the key at `group` and `line`; a press is the code with KEY_DOWN.
constexpr KeyEvent key_code(int group, int line)
{
    return (static_cast<KeyEvent>(group) << KEY_GROUP_SHIFT) | (KeyEvent{1} << line);
}

// The keys that type no character of their own.
inline constexpr KeyEvent KEY_CASE_A = key_code(0, 1);
inline constexpr KeyEvent KEY_SHIFT = key_code(0, 2);
inline constexpr KeyEvent KEY_CASE_B = key_code(0, 7);

// What each key types when struck on its own, one row per group and one column
// per line. A zero marks a position that types no character: unused, or one of
// the three keys above.
// clang-format off
inline constexpr char KEYBOARD_LAYOUT[KEY_GROUP_COUNT][KEY_LINE_COUNT] = {
    // line 0   1    2    3    4    5    6    7    8    9     10   11   12   13
    {0,   0,   0,   0,   0,   0,   ' ', 0,   0,   0,    '0', '.', ',', '+'},  // group 0
    {'Z', 'X', 'C', 'V', 'B', 'N', 'M', '(', ')', '\n', '1', '2', '3', '-'},  // group 1
    {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', '=',  '4', '5', '6', '*'},  // group 2
    {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',  '7', '8', '9', '/'},  // group 3
};
// clang-format on

inline constexpr KeyEvent KEY_SPACE = key_code(0, 6);
inline constexpr KeyEvent KEY_NEW_LINE = key_code(1, 9);

// True when the keyboard has a key at `group` and `line` (both in range): one
// of KEYBOARD_LAYOUT that types a character, or one of the named keys.
constexpr bool has_key_at(int group, int line)
{
    const KeyEvent code = key_code(group, line);
    return KEYBOARD_LAYOUT[group][line] != 0 || code == KEY_CASE_A || code == KEY_SHIFT || code == KEY_CASE_B;
}

// The code of the key that types `character` on its own, or 0 (no key) when
// no key does; tables built with it check their events with is_keyboard_event.
constexpr KeyEvent key_typing(char character)
{
    for (int group = 0; group < KEY_GROUP_COUNT; ++group)
        for (int line = 0; line < KEY_LINE_COUNT; ++line)
            if (character != 0 && KEYBOARD_LAYOUT[group][line] == character)
                return key_code(group, line);
    return 0;
}

// Where an event word fails to name a key, in the order it is checked.
enum class KeyEventFault : std::uint8_t {
    None = 0,
    ReservedBitsSet = 1,    // bits 25-31 are not all 0
    GroupOutOfRange = 2,    // bits 16-23 hold a group above 3
    LineMaskNotOneBit = 3,  // bits 0-15 have no bit set, or more than one
    NoKeyThere = 4,         // a position the keyboard has no key at
};

struct DecodedKeyEvent {
    KeyEventFault fault;
    std::uint8_t group;  // valid unless the fault is one of the first three
    std::uint8_t line;
    bool pressed;
};

constexpr DecodedKeyEvent decode_key_event(KeyEvent event)
{
    const bool pressed = (event & KEY_DOWN) != 0;
    const auto group = static_cast<std::uint8_t>((event & KEY_GROUP_BITS) >> KEY_GROUP_SHIFT);
    const KeyEvent mask = event & KEY_LINE_BITS;
    if ((event & KEY_RESERVED_BITS) != 0)
        return {KeyEventFault::ReservedBitsSet, group, 0, pressed};
    if (group >= KEY_GROUP_COUNT)
        return {KeyEventFault::GroupOutOfRange, group, 0, pressed};
    if (mask == 0 || (mask & (mask - 1)) != 0)
        return {KeyEventFault::LineMaskNotOneBit, group, 0, pressed};
    std::uint8_t line = 0;
    while ((mask >> line) != 1)
        ++line;
    if (line >= KEY_LINE_COUNT || !has_key_at(group, line))
        return {KeyEventFault::NoKeyThere, group, line, pressed};
    return {KeyEventFault::None, group, line, pressed};
}

// True when `event` is a press or release of a key that the keyboard has.
constexpr bool is_keyboard_event(KeyEvent event)
{
    return decode_key_event(event).fault == KeyEventFault::None;
}

static_assert(KEY_RESERVED_BITS == 0xFE000000 && KEY_BITS_NEVER_SET == 0xFEFC0000);
static_assert(key_typing(' ') == KEY_SPACE);
static_assert(key_typing('\n') == KEY_NEW_LINE);
static_assert(KEYBOARD_LAYOUT[0][1] == 0 && KEYBOARD_LAYOUT[0][2] == 0 && KEYBOARD_LAYOUT[0][7] == 0,
              "the case and shift keys type no character of their own");

}  // namespace t2m
