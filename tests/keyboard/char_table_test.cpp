// The character table against the keyboard as printed and the typing rules.
#include "keyboard/char_table.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/keyboard_model.h"

using namespace t2m;

namespace {

using Events = std::vector<KeyEvent>;

using keyboard_model::PRINTED_GROUPS;
using keyboard_model::SHIFT_PAIRS;

constexpr KeyEvent SHIFT = 0x00000004;

Events stroke(KeyEvent code)
{
    return {code | 0x01000000, code};
}

Events stroke_of(char printed)
{
    for (std::uint32_t group = 0; group < 4; ++group) {
        const std::size_t line = PRINTED_GROUPS[group].find(printed);
        if (line != std::string::npos)
            return stroke((group << 16) | (1u << line));
    }
    ADD_FAILURE() << "no key types " << printed;
    return {};
}

bool has_row(unsigned code)
{
    return code == 0x0A || code == 0x0D || (code >= 0x20 && code <= 0x5B) || code == 0x5D || code == 0x5E ||
           (code >= 0x61 && code <= 0x7B) || code == 0x7D;
}

// The events the typing rules give a character that has a row.
Events expected_events(char character)
{
    if (character == '\r')
        return {};
    const std::size_t shifted = SHIFT_PAIRS.find(character);
    if (shifted != std::string::npos && shifted % 2 == 0) {
        Events events = stroke(SHIFT);
        const Events base = stroke_of(SHIFT_PAIRS[shifted + 1]);
        events.insert(events.end(), base.begin(), base.end());
        return events;
    }
    if (character >= 'a' && character <= 'z')
        return stroke_of(static_cast<char>(character - 'a' + 'A'));
    return stroke_of(character);
}

Events row_events(const CharKeyEntry& entry)
{
    if (entry.event_count <= 0)
        return {};
    return Events(entry.events, entry.events + entry.event_count);
}

TEST(CharTable, EveryByteFollowsTheKeyboardAndTheTypingRules)
{
    for (unsigned code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const CharKeyEntry* entry = find_char_key(static_cast<char32_t>(code));
        if (!has_row(code)) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->narrow_code, code);
        EXPECT_EQ(entry->wide_code, code);
        EXPECT_EQ(row_events(*entry), expected_events(static_cast<char>(code)));
    }
}

TEST(CharTable, RowsAsWrittenOut)
{
    const struct {
        std::uint16_t unit;
        Events events;
    } cases[] = {
        {'A', {0x01020001, 0x00020001}},
        {'a', {0x01020001, 0x00020001}},
        {'!', {0x01000004, 0x00000004, 0x01010400, 0x00010400}},
        {'\n', {0x01010200, 0x00010200}},
        {'\r', {}},
        {' ', {0x01000040, 0x00000040}},
        {'^', {0x01000004, 0x00000004, 0x01032000, 0x00032000}},
        {'}', {0x01000004, 0x00000004, 0x01031000, 0x00031000}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE("unit " + std::to_string(row.unit));
        const CharKeyEntry* entry = find_char_key(row.unit);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(row_events(*entry), row.events);
    }
    EXPECT_EQ(find_char_key('\r')->events, nullptr);
}

TEST(CharTable, WideUnitsMatchTheWholeUnit)
{
    // Every 16-bit unit, and code points beyond, whose low bits are a code with a row.
    for (char32_t unit = 0x100; unit <= 0x10FFFF; unit += unit < 0x10000 ? 1 : 0xFF) {
        // 0x0141 has the low byte of A, 0xFEFF is a mark out of place, 0x1F641 ends in A.
        ASSERT_EQ(find_char_key(unit), nullptr) << static_cast<std::uint32_t>(unit);
    }
    for (char32_t unit : {U'A', U'a', U'\n'})
        EXPECT_EQ(find_char_key(unit)->wide_code, unit);
}

}  // namespace
