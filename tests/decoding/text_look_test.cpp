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

// The start's zero pattern is the same fed whole or a byte at a time, and
// settles as soon as more bytes could not change it.
TEST(TextLook, UnmarkedUtf16IsZeroAtEveryOtherPlace)
{
    std::vector<unsigned char> long_utf16;
    for (std::size_t i = 0; i < UTF16_LOOK_SIZE / 2; ++i)
        long_utf16.insert(long_utf16.end(), {'a', 0});
    std::vector<unsigned char> broken_after = long_utf16;
    broken_after.insert(broken_after.end(), {'b', 'c'});  // beyond the bytes looked at
    const struct {
        std::vector<unsigned char> start;
        bool utf16;
        bool settled;
    } cases[] = {
        {{'H', 0, 'i', 0}, true, false},               // little-endian
        {{0, 'H', 0, 'i', 0, '\n'}, true, false},      // big-endian
        {{'H', 0, 'i', 0, '!'}, true, false},          // an odd last byte is half a unit
        {{'H', 0}, false, false},                      // too short to tell
        {{0, 0, 0, 0}, false, false},                  // zeros: a binary file, not a text
        {{'H', 0, 'i', 0, 0x3A, 0x26}, false, true},   // one unit beyond Latin-1 breaks it
        {{'H', 'i', '!', '\n'}, false, true},          // settled at the first pair
        {long_utf16, true, true},                      // all the bytes looked at
        {broken_after, true, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.start.size() < 16 ? row.start : std::vector<unsigned char>{}));
        ZeroPattern whole;
        take_zero_pattern(whole, row.start);
        EXPECT_EQ(looks_like_unmarked_utf16(whole), row.utf16);
        EXPECT_EQ(zero_pattern_settled(whole), row.settled);
        ZeroPattern pieces;
        for (std::size_t seen = 1; seen <= row.start.size(); ++seen)
            take_zero_pattern(pieces, std::span(row.start).first(seen));
        EXPECT_EQ(looks_like_unmarked_utf16(pieces), row.utf16);
        EXPECT_EQ(zero_pattern_settled(pieces), row.settled);
    }
}

}  // namespace
