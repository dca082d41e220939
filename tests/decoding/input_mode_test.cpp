// Byte-order detection on the first bytes of the input.
#include "decoding/input_mode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

TEST(InputMode, DetectedFromTheFirstTwoBytes)
{
    const struct {
        std::vector<unsigned char> start;
        InputMode mode;
        std::size_t mark_size;
    } cases[] = {
        {{}, InputMode::Byte, 0},               // empty input
        {{0xFF}, InputMode::Byte, 0},           // one byte: half a mark is no mark
        {{0x41}, InputMode::Byte, 0},           // one byte
        {{0xFF, 0xFE}, InputMode::Utf16Le, 2},  // the mark alone
        {{0xFF, 0xFE, 0x41}, InputMode::Utf16Le, 2},
        {{0xFE, 0xFF, 0x00}, InputMode::Utf16Be, 2},
        {{0xFF, 0xFF, 0x41}, InputMode::Byte, 0},  // both bytes stay in the input
        {{0xFE, 0xFE}, InputMode::Byte, 0},
        {{0x41, 0xFF, 0xFE}, InputMode::Byte, 0},  // a mark counts only at the very start
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.start));
        const DetectedInputMode detected = detect_input_mode(row.start);
        EXPECT_EQ(detected.mode, row.mode);
        EXPECT_EQ(detected.mark_size, row.mark_size);
    }
}

TEST(InputMode, UnitsCombineInTheMarksByteOrder)
{
    EXPECT_EQ(combine_utf16_unit(InputMode::Utf16Le, 0x41, 0x01), U'\u0141');
    EXPECT_EQ(combine_utf16_unit(InputMode::Utf16Be, 0x41, 0x01), U'\u4101');
    EXPECT_EQ(combine_utf16_unit(InputMode::Utf16Le, 0xFF, 0xFE), U'\uFEFF');
}

}  // namespace
