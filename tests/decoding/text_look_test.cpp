// What a text read as 8-bit looks like: the first valid UTF-8 sequence, and
// UTF-16 without its mark.
#include "decoding/text_look.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

std::vector<unsigned char> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(TextLook, FindsTheFirstValidUtf8SequenceOrWhereOneMayBegin)
{
    const struct {
        std::string bytes;
        bool at_end;
        bool found;
        std::size_t at;
    } cases[] = {
        {"", false, false, 0},
        {"plain ASCII", false, false, 11},
        {"Caf\xC3\xA9", false, true, 3},                // é
        {"\xEF\xBB\xBFtext", false, true, 0},           // a UTF-8 mark is a sequence too
        {"Caf\xE9 au lait", false, false, 12},          // Latin-1: a lone lead byte
        {"\xE9\xC3\xA9", false, true, 1},               // a bad byte, then a good sequence
        {"\x80\xBF\xC0\x80 \xED\xA0\x80", false, false, 8},  // stray, overlong, surrogate
        {"ab\xE2\x82", false, false, 2},                // cut short: more bytes may finish it
        {"ab\xE2\x82", true, false, 4},                 // at the end it is no sequence
        {"ab\xF0\x9F\x98", false, false, 2},
        {"ab\xF0\x9F\x98\x80", false, true, 2},         // an emoji
        {"\xC3", false, false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.bytes));
        const std::vector<unsigned char> input = bytes_of(row.bytes);
        const Utf8Sign sign = find_utf8_sign(input, row.at_end);
        EXPECT_EQ(sign.found, row.found);
        EXPECT_EQ(sign.at, row.at);
    }
}

TEST(TextLook, UnmarkedUtf16IsZeroAtEveryOtherPlace)
{
    const struct {
        std::vector<unsigned char> first_block;
        bool utf16;
    } cases[] = {
        {{'H', 0, 'i', 0}, true},                  // little-endian
        {{0, 'H', 0, 'i', 0, '\n'}, true},         // big-endian
        {{'H', 0, 'i', 0, '!'}, true},             // an odd last byte is half a unit
        {{'H', 0}, false},                         // too short to tell
        {{0, 0, 0, 0}, false},                     // zeros: a binary file, not a text
        {{'H', 0, 'i', 0, 0x3A, 0x26}, false},     // one unit beyond Latin-1 breaks it
        {{'H', 'i', '!', '\n'}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.first_block));
        EXPECT_EQ(looks_like_unmarked_utf16(row.first_block), row.utf16);
    }
}

}  // namespace
