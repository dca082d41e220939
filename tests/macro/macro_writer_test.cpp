// The bytes of the macro header and of event records.
#include "macro/macro_writer.h"

#include <array>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

// Checks the bytes that the writing functions put into a caller's buffer. Words go out low byte
// first, and an event record is a tag word followed by the event word. Each of write_header and
// write_event returns the place after its last byte, so calls can be chained.
TEST(MacroWriter, HeaderIsTheSignatureThenAZeroWord)
{
    const std::array<unsigned char, 16> expected = {
        'I',  'x',  'o',  '-',  'K', 'e', 'y', 'M', 'a', 'c', 'r', 'o',  // signature, no terminating zero
        0x00, 0x00, 0x00, 0x00,                                          // header word
    };
    std::array<unsigned char, 32> written{};
    EXPECT_EQ(write_header(written.data()), written.data() + 16);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
}

TEST(MacroWriter, StrokeRecordsAreLittleEndianTagAndEvent)
{
    const std::array<unsigned char, 16> expected = {
        0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x02, 0x01,  // tag, press of group 2 line 0
        0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x02, 0x00,  // tag, release
    };
    std::array<unsigned char, 16> written{};
    // The inner call writes bytes 0 to 7 and its result is where the outer call writes the
    // release, in bytes 8 to 15.
    unsigned char* end = write_event(write_event(written.data(), 0x01020001), 0x00020001);
    EXPECT_EQ(end, written.data() + 16);
    EXPECT_EQ(written, expected);
}

TEST(MacroWriter, WordsGoOutLeastSignificantByteFirst)
{
    std::array<unsigned char, 4> written{};
    write_word(written.data(), 0x12345678);
    EXPECT_EQ(written, (std::array<unsigned char, 4>{0x78, 0x56, 0x34, 0x12}));
}

}  // namespace
