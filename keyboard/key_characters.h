// What each key of the keyboard does when struck: the reverse of the
// character table, derived from it and from the layout at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/char_table.h"
#include "keyboard/key_event.h"

namespace t2m {

// A key position as one small number: group * 16 + line. Lines 14 and 15
// have slots too, so that any one-bit line mask of a group 0-3 has one.
inline constexpr std::size_t KEY_SLOT_COUNT = 64;

constexpr std::size_t key_slot(int group, int line)
{
    return static_cast<std::size_t>(group * 16 + line);
}

enum class KeyRole : std::uint8_t {
    Absent = 0,     // no key at this position
    Character = 1,  // types a character: `alone`, or `shifted` after a shift stroke
    Shift = 2,
    CaseA = 3,  // the first key of the case toggle
    CaseB = 4,  // the second key of the case toggle
};

struct KeyCharacters {
    KeyRole role;
    char alone;    // typed when struck on its own, letters in upper case
    char lower;    // the same in lower case: differs for the letter keys only
    char shifted;  // typed after a shift stroke; 0 when the key has no shifted character
    char name[9];  // the character itself, or SPACE, NEW_LINE, SHIFT, CASE_A, CASE_B
};

namespace key_characters_detail {

constexpr void copy_name(char (&name)[9], const char* text)
{
    for (std::size_t i = 0; text[i] != 0 && i < 8; ++i)
        name[i] = text[i];
}

constexpr auto build_key_characters()
{
    std::array<KeyCharacters, KEY_SLOT_COUNT> keys{};
    for (int group = 0; group < KEY_GROUP_COUNT; ++group) {
        for (int line = 0; line < KEY_LINE_COUNT; ++line) {
            KeyCharacters& key = keys[key_slot(group, line)];
            const KeyEvent code = key_code(group, line);
            const char alone = KEYBOARD_LAYOUT[group][line];
            if (code == KEY_SHIFT) {
                key.role = KeyRole::Shift;
                copy_name(key.name, "SHIFT");
            } else if (code == KEY_CASE_A) {
                key.role = KeyRole::CaseA;
                copy_name(key.name, "CASE_A");
            } else if (code == KEY_CASE_B) {
                key.role = KeyRole::CaseB;
                copy_name(key.name, "CASE_B");
            } else if (alone != 0) {
                key.role = KeyRole::Character;
                key.alone = alone;
                key.lower = alone >= 'A' && alone <= 'Z' ? static_cast<char>(alone - 'A' + 'a') : alone;
                if (alone == ' ')
                    copy_name(key.name, "SPACE");
                else if (alone == '\n')
                    copy_name(key.name, "NEW_LINE");
                else
                    key.name[0] = alone;
            }
        }
    }
    // A row of four events is a shift stroke followed by a stroke of its key.
    for (const CharKeyEntry& entry : CHAR_KEY_TABLE) {
        if (entry.event_count != 4)
            continue;
        const DecodedKeyEvent base = decode_key_event(entry.events[3]);
        keys[key_slot(base.group, base.line)].shifted = static_cast<char>(entry.narrow_code);
    }
    return keys;
}

}  // namespace key_characters_detail

inline constexpr std::array<KeyCharacters, KEY_SLOT_COUNT> KEY_CHARACTERS =
    key_characters_detail::build_key_characters();

namespace key_characters_detail {

// Typing a key's characters back through the table gives that key's strokes.
constexpr bool agrees_with_the_table()
{
    int shifted_count = 0;
    for (int group = 0; group < KEY_GROUP_COUNT; ++group) {
        for (int line = 0; line < KEY_LINE_COUNT; ++line) {
            const KeyCharacters& key = KEY_CHARACTERS[key_slot(group, line)];
            const KeyEvent code = key_code(group, line);
            if (key.role != KeyRole::Character)
                continue;
            // By row index: the sanitizers keep pointer tests out of constant expressions.
            const int alone = find_char_key_row(static_cast<unsigned char>(key.alone));
            if (alone < 0 || CHAR_KEY_TABLE[static_cast<std::size_t>(alone)].event_count != 2 ||
                CHAR_KEY_TABLE[static_cast<std::size_t>(alone)].events[0] != (code | KEY_DOWN))
                return false;
            if (key.shifted != 0) {
                ++shifted_count;
                const int shifted = find_char_key_row(static_cast<unsigned char>(key.shifted));
                if (shifted < 0 ||
                    CHAR_KEY_TABLE[static_cast<std::size_t>(shifted)].events[0] != (KEY_SHIFT | KEY_DOWN) ||
                    CHAR_KEY_TABLE[static_cast<std::size_t>(shifted)].events[2] != (code | KEY_DOWN))
                    return false;
            }
        }
    }
    return shifted_count == 18;
}

}  // namespace key_characters_detail

static_assert(key_characters_detail::agrees_with_the_table(),
              "each key types its characters as the character table strikes them, 18 of them after shift");

}  // namespace t2m
