// The keys' characters and the decoding of event words, against the test
// model's printed keyboard.
#include "keyboard/key_characters.h"

#include <string>

#include <gtest/gtest.h>

#include "support/keyboard_model.h"

using namespace t2m;

namespace {

TEST(KeyCharacters, EveryPositionAsPrintedOnTheKeyboard)
{
    for (int group = 0; group < 4; ++group) {
        for (int line = 0; line < 16; ++line) {
            SCOPED_TRACE("group " + std::to_string(group) + ", line " + std::to_string(line));
            const KeyCharacters& key = KEY_CHARACTERS[key_slot(group, line)];
            const char printed =
                line < 14 ? keyboard_model::PRINTED_GROUPS[group][static_cast<std::size_t>(line)] : '~';
            if (group == 0 && (line == 1 || line == 2 || line == 7)) {
                EXPECT_EQ(key.role, line == 1 ? KeyRole::CaseA : line == 2 ? KeyRole::Shift : KeyRole::CaseB);
                EXPECT_EQ(key.shifted, 0);
                continue;
            }
            if (printed == '~') {
                EXPECT_EQ(key.role, KeyRole::Absent);
                continue;
            }
            EXPECT_EQ(key.role, KeyRole::Character);
            EXPECT_EQ(key.alone, printed);
            EXPECT_EQ(key.lower, printed >= 'A' && printed <= 'Z' ? printed - 'A' + 'a' : printed);
            const std::size_t pair = keyboard_model::SHIFT_PAIRS.find(printed, 1);
            const bool has_shifted = pair != std::string::npos && pair % 2 == 1;
            EXPECT_EQ(key.shifted, has_shifted ? keyboard_model::SHIFT_PAIRS[pair - 1] : 0);
        }
    }
}

TEST(KeyEvent, DecodingNamesTheFirstFault)
{
    const struct {
        KeyEvent event;
        KeyEventFault fault;
        int group;
        int line;
        bool pressed;
    } cases[] = {
        {0x01020001, KeyEventFault::None, 2, 0, true},              // press A
        {0x00032000, KeyEventFault::None, 3, 13, false},            // release /
        {0x02020001, KeyEventFault::ReservedBitsSet, 2, 0, false},  // bit 25
        {0x80000004, KeyEventFault::ReservedBitsSet, 0, 0, false},  // bit 31, else shift
        {0x01040001, KeyEventFault::GroupOutOfRange, 4, 0, true},
        {0x00FF0001, KeyEventFault::GroupOutOfRange, 255, 0, false},
        {0x01020000, KeyEventFault::LineMaskNotOneBit, 2, 0, true},
        {0x01020003, KeyEventFault::LineMaskNotOneBit, 2, 0, true},
        {0x01024000, KeyEventFault::NoKeyThere, 2, 14, true},
        {0x01028000, KeyEventFault::NoKeyThere, 2, 15, true},
        {0x00000001, KeyEventFault::NoKeyThere, 0, 0, false},
        {0x00000008, KeyEventFault::NoKeyThere, 0, 3, false},
        {0x00000200, KeyEventFault::NoKeyThere, 0, 9, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.event);
        const DecodedKeyEvent decoded = decode_key_event(row.event);
        EXPECT_EQ(decoded.fault, row.fault);
        EXPECT_EQ(decoded.group, row.group);
        if (row.fault == KeyEventFault::None || row.fault == KeyEventFault::NoKeyThere) {
            EXPECT_EQ(decoded.line, row.line);
        }
        EXPECT_EQ(decoded.pressed, row.pressed);
    }
}

}  // namespace
