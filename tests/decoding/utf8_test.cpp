// UTF-8 decoding: every well-formed sequence is one character, every byte of
// anything else a unit of its own, and a sequence cut short waits for more.
#include "decoding/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

using Bytes = std::vector<unsigned char>;
// The flag is combined with the raw byte, which keeps a bad byte apart from the character of the
// same number: a stray 80 is BAD | 0x80, while C2 80 is plain 0x80.
constexpr char32_t BAD = INVALID_BYTE_FLAG;

// The units of a whole input, as the converter takes them one after another.
std::vector<char32_t> units_of(const Bytes& bytes)
{
    std::vector<char32_t> units;
    for (std::size_t at = 0; at < bytes.size();) {
        // The input is declared ended, so a sequence cut short comes out as bad bytes. Without
        // that the step could have size 0, and the loop would never advance.
        const Utf8Step step = decode_utf8(bytes.data() + at, bytes.size() - at, true);
        units.push_back(step.unit);
        at += step.size;
    }
    return units;
}

TEST(Utf8, DecodesWellFormedSequencesAndSplitsTheRest)
{
    // Rows sit on both sides of each limit: C2 80 is the first two-byte sequence, C1 BF is
    // refused. A refused lead gives up only itself and decoding resumes at the next byte, so E2 82
    // 'A' is three units and the letter survives. For the emoji, F0 9F 98 80 carries 0, 1F, 18 and
    // 0, which makes 1F000 + 600 = 1F600.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<char32_t> units;
    } cases[] = {
        {"ASCII", {'A', 0x00, 0x7F}, {U'A', 0, 0x7F}},
        {"two bytes, first and last", {0xC2, 0x80, 0xDF, 0xBF}, {0x80, 0x7FF}},
        {"three bytes, first and last", {0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}, {0x800, 0xFFFF}},
        {"around the surrogates", {0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}, {0xD7FF, 0xE000}},
        {"four bytes, first and last", {0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}, {0x10000, 0x10FFFF}},
        {"an emoji", {0xF0, 0x9F, 0x98, 0x80}, {0x1F600}},
        {"a stray continuation byte", {0x80, 'A'}, {BAD | 0x80, U'A'}},
        {"overlong two bytes", {0xC0, 0xAF}, {BAD | 0xC0, BAD | 0xAF}},
        {"C1 never begins one", {0xC1, 0xBF}, {BAD | 0xC1, BAD | 0xBF}},
        {"overlong three bytes", {0xE0, 0x80, 0xAF}, {BAD | 0xE0, BAD | 0x80, BAD | 0xAF}},
        {"an encoded surrogate", {0xED, 0xA0, 0x80}, {BAD | 0xED, BAD | 0xA0, BAD | 0x80}},
        {"overlong four bytes", {0xF0, 0x8F, 0xBF, 0xBF}, {BAD | 0xF0, BAD | 0x8F, BAD | 0xBF, BAD | 0xBF}},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {BAD | 0xF4, BAD | 0x90, BAD | 0x80, BAD | 0x80}},
        {"F5 to FF", {0xF5, 0xFF}, {BAD | 0xF5, BAD | 0xFF}},
        {"cut short by a letter", {0xE2, 0x82, 'A'}, {BAD | 0xE2, BAD | 0x82, U'A'}},
        {"cut short by the end", {0xF0, 0x9F, 0x98}, {BAD | 0xF0, BAD | 0x9F, BAD | 0x98}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(units_of(row.bytes), row.units);
    }
}

// The short path takes no end flag, so it is held to the whole decoder with more input still
// possible; both must then agree on when to wait as well as on what they decode.
TEST(Utf8, TheInlinedCommonCasesDecodeAsTheWholeDecoderDoes)
{
    // Every sequence of one, two and three bytes, also where fewer are there.
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned second = 0; second < 256; ++second) {
            for (unsigned third = 0; third < 256; ++third) {
                const unsigned char bytes[] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(second),
                                               static_cast<unsigned char>(third)};
                // With fewer than three bytes available the third must not matter, so the shorter
                // lengths are tried for a single value of it. A third byte of 0 runs lengths 1, 2
                // and 3, any other only 3, which is 258 comparisons for each pair instead of 768.
                for (std::size_t available = third == 0 ? 1 : 3; available <= 3; ++available) {
                    const Utf8Step fast = decode_utf8_within(bytes, available);
                    const Utf8Step whole = decode_utf8(bytes, available, false);
                    // ASSERT stops at the first difference; with millions of combinations, EXPECT
                    // could flood the output.
                    ASSERT_EQ(fast.unit, whole.unit) << lead << " " << second << " " << third << " " << available;
                    ASSERT_EQ(fast.size, whole.size) << lead << " " << second << " " << third << " " << available;
                }
            }
        }
    }
}

TEST(Utf8, AValidStartWaitsForMoreUnlessTheInputHasEnded)
{
    const unsigned char emoji[] = {0xF0, 0x9F, 0x98, 0x80};
    for (std::size_t size = 1; size < 4; ++size) {
        // Size 0 is the request for more bytes, and a caller must not take it for progress. The
        // same bytes at the end of the input give the lead byte as a bad unit.
        EXPECT_EQ(decode_utf8(emoji, size, false).size, 0u) << size;
        EXPECT_EQ(decode_utf8(emoji, size, true).unit, BAD | 0xF0) << size;
    }
    EXPECT_EQ(decode_utf8(emoji, 4, false).unit, U'\U0001F600');
}

TEST(Utf8, WritesWhatItDecodes)
{
    // The shortest and longest codes of two, three and four bytes, where a wrong limit would pick
    // the wrong length, and zero, which is written as one byte.
    for (char32_t code : {U'\0', U'A', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        unsigned char bytes[4] = {};
        const unsigned char* end = write_utf8(bytes, code);
        // The end pointer is one past the last byte written, so the difference is the length.
        // Declaring the input ended turns a sequence written too short into a bad unit, which
        // fails the comparison.
        const Utf8Step step = decode_utf8(bytes, static_cast<std::size_t>(end - bytes), true);
        EXPECT_EQ(step.unit, code);
        EXPECT_EQ(step.size, static_cast<std::size_t>(end - bytes));
    }
}

}  // namespace
