// The mode decided on the first bytes however they arrive, and the bytes held.
#include "decoding/text_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

using Bytes = std::vector<unsigned char>;

// The decoder's state once its blocks are fed, with the sum of what the calls returned. The held
// bytes are copied out because the decoder is local to take and gone when it returns.
struct Taken {
    bool mode_known;
    InputMode mode;
    Bytes held;
    std::size_t taken;
};

Taken take(const Bytes& input, std::size_t block_size, bool at_end, bool utf8)
{
    TextDecoder decoder;
    // Set before any byte is fed, because the option settles whether EF may begin a mark at all.
    decoder.utf8 = utf8;
    std::size_t taken = 0;
    // Feeding goes on after the mode is known, so the sum is right only if later calls take
    // nothing: 'A', 'B' in blocks of 1 must give 1 + 0. The min keeps a short last block inside
    // the input, as with three bytes in blocks of 2.
    for (std::size_t at = 0; at < input.size(); at += block_size)
        taken += take_mode_bytes(decoder, std::span(input.data() + at, std::min(block_size, input.size() - at)));
    // The end settles what was still waiting: a lone FF goes from undecided to byte mode and stays
    // held.
    if (at_end)
        end_input(decoder);
    return {decoder.mode_known, decoder.mode, Bytes(decoder.held, decoder.held + decoder.held_size), taken};
}

TEST(TextDecoder, DecidesAsSoonAsNoMarkCanBegin)
{
    // While mode_known is false, the mode is expected to be still Byte, even under UTF-8. The
    // bytes of a dropped mark count as taken but are not held: FF FE 'A' 0 gives 2 taken, none
    // held, and leaves the 'A' to the caller.
    const struct {
        const char* name;
        Bytes input;
        bool utf8;
        bool at_end;
        bool mode_known;
        InputMode mode;
        Bytes held;
        std::size_t taken;
    } cases[] = {
        {"nothing yet", {}, false, false, false, InputMode::Byte, {}, 0},
        {"half a mark waits", {0xFF}, false, false, false, InputMode::Byte, {0xFF}, 1},
        {"half a mark at the end is a byte", {0xFF}, false, true, true, InputMode::Byte, {0xFF}, 1},
        {"an empty input is byte mode", {}, false, true, true, InputMode::Byte, {}, 0},
        {"a letter decides at once", {'A', 'B'}, false, false, true, InputMode::Byte, {'A'}, 1},
        {"FF FE: the mark is dropped", {0xFF, 0xFE, 'A', 0}, false, false, true, InputMode::Utf16Le, {}, 2},
        {"FE FF", {0xFE, 0xFF, 0, 'A'}, false, false, true, InputMode::Utf16Be, {}, 2},
        {"FF FF stays as two bytes", {0xFF, 0xFF, 'A'}, false, false, true, InputMode::Byte, {0xFF, 0xFF}, 2},
        {"FE FE", {0xFE, 0xFE}, false, false, true, InputMode::Byte, {0xFE, 0xFE}, 2},
        // The UTF-8 mark is one only when the text is read as UTF-8.
        {"EF BB BF is text in 8-bit", {0xEF, 0xBB, 0xBF, 'A'}, false, false, true, InputMode::Byte, {0xEF}, 1},
        {"EF BB BF under UTF-8", {0xEF, 0xBB, 0xBF, 'A'}, true, false, true, InputMode::Utf8, {}, 3},
        {"EF BB waits under UTF-8", {0xEF, 0xBB}, true, false, false, InputMode::Byte, {0xEF, 0xBB}, 2},
        {"EF BB at the end is UTF-8", {0xEF, 0xBB}, true, true, true, InputMode::Utf8, {0xEF, 0xBB}, 2},
        {"EF BB C3 is no mark", {0xEF, 0xBB, 0xC3}, true, false, true, InputMode::Utf8, {0xEF, 0xBB, 0xC3}, 3},
        {"a UTF-16 mark still rules", {0xFF, 0xFE, 'A', 0}, true, false, true, InputMode::Utf16Le, {}, 2},
        {"no mark under UTF-8", {'A'}, true, false, true, InputMode::Utf8, {'A'}, 1},
    };
    for (const auto& row : cases) {
        // Blocks of 1 split every mark, blocks of 2 split EF BB BF after BB, and 64 holds any row
        // whole. The expected values are the same for all three.
        for (std::size_t block_size : {1u, 2u, 64u}) {
            SCOPED_TRACE(std::string(row.name) + ", blocks of " + std::to_string(block_size));
            const Taken taken = take(row.input, block_size, row.at_end, row.utf8);
            EXPECT_EQ(taken.mode_known, row.mode_known);
            EXPECT_EQ(taken.mode, row.mode);
            EXPECT_EQ(taken.held, row.held);
            EXPECT_EQ(taken.taken, row.taken);
        }
    }
}

TEST(TextDecoder, LooksNoFurtherThanTheLongestMark)
{
    EXPECT_EQ(LONGEST_MARK_SIZE, 3u);
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        const Bytes bytes(mark.bytes, mark.bytes + mark.size);
        // Each proper beginning must wait, the empty one included: FF FE is tried at sizes 0 and
        // 1.
        for (std::size_t size = 0; size < mark.size; ++size)
            EXPECT_TRUE(may_become_mark(std::span(bytes.data(), size), true)) << size;
        // A complete mark has nothing to wait for. This also holds the table to having no mark
        // that begins a longer one, since such a mark could not be decided at once.
        EXPECT_FALSE(may_become_mark(bytes, true));
    }
    // Without the UTF-8 option, EF begins no mark and is decided at once.
    EXPECT_FALSE(may_become_mark(Bytes{0xEF}, false));
}

}  // namespace
