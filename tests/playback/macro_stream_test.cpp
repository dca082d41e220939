// The macro read as a stream: blocks of any size and the least output room
// give what one whole block gives, and the text is what the player types.
#include "playback/macro_stream.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macro/macro_writer.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

// Checks that a macro read in pieces gives what it gives in one piece, as text, as a listing and
// as a bare check. The macros helper builds one good macro and damaged copies of it, and read_all
// feeds a macro to the reader block by block and gathers what reaches the sink. A reading is
// started, given its blocks in order and then finished, unless it stopped on the way. The results
// are compared with those of another block size or of play_macro.
struct ReadOut {
    std::string output;
    bool has_problem;
    std::uint64_t problem_offset;
    std::size_t sink_calls;
};

// What the sink gathers during one reading. The number of calls is kept beside the bytes, so that
// a sink called with nothing to write can be told from one not called.
struct Collected {
    std::string output;
    std::size_t calls = 0;
};

// The sink handed to the reader. The context is the Collected of read_all, which outlives the
// reading, and returning true lets the reading go on.
bool take_output(void* context, std::span<const unsigned char> bytes)
{
    auto& collected = *static_cast<Collected*>(context);
    collected.output.append(bytes.begin(), bytes.end());
    ++collected.calls;
    return true;
}

// Feeds the macro in blocks of block_size, the last one shorter if need be. An empty macro gives
// no block at all, and its missing header comes to light in the finishing call.
ReadOut read_all(const Bytes& macro, PlaybackOutput output, std::size_t block_size, std::size_t out_capacity)
{
    Collected collected;
    std::vector<unsigned char> out(out_capacity);
    MacroToText reading = start_macro_to_text(output, {out.data(), out.size(), 0}, {&collected, take_output});
    // Once the reading has stopped it is given nothing more, neither blocks here nor the finishing
    // call below.
    for (std::size_t at = 0; at < macro.size() && !macro_reading_stopped(reading); at += block_size)
        read_macro_block(reading, std::span(macro.data() + at, std::min(block_size, macro.size() - at)));
    if (!macro_reading_stopped(reading))
        finish_macro_to_text(reading);
    return {collected.output, reading.player.has_problem, reading.player.problem.offset, collected.calls};
}

// The converter yields records alone, so the header is written in front of them.
Bytes macro_of(const std::string& text)
{
    Bytes macro(MACRO_HEADER_SIZE);
    write_header(macro.data());
    const Bytes records = convert_all(InputMode::Byte, bytes_of(text)).macro;
    macro.insert(macro.end(), records.begin(), records.end());
    return macro;
}

std::vector<std::pair<std::string, Bytes>> macros()
{
    const Bytes good = macro_of("Hi, {Ann}! x=[1+2]^3;\nok end");
    std::vector<std::pair<std::string, Bytes>> table = {{"good", good}, {"empty file", {}}};
    // 5 and 15 end inside the header, 16 leaves a header with no records, 17 and 23 end inside the
    // first record and 24 just after it. 100 is four bytes into a record, as 100 - 16 = 10 * 8 +
    // 4, and 203 is three bytes into one.
    for (std::size_t size : {5u, 15u, 16u, 17u, 23u, 24u, 100u, 203u})
        table.emplace_back("cut at " + std::to_string(size), Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
    // Bit 3 is in the signature and 100 in the header word. 131, 200 and 517 fall in record tags,
    // and 1003 in an event: byte 125 is 13 * 8 + 5 bytes past the header, so the second byte of
    // that record's event.
    for (std::size_t bit : {3u, 100u, 131u, 200u, 517u, 1003u}) {
        Bytes flipped = good;
        flipped[bit / 8] = static_cast<unsigned char>(flipped[bit / 8] ^ (1u << (bit % 8)));
        table.emplace_back("bit " + std::to_string(bit) + " flipped", flipped);
    }
    return table;
}

TEST(MacroStream, BlocksAndOutputRoomChangeNothing)
{
    for (PlaybackOutput output : {PlaybackOutput::Text, PlaybackOutput::Events, PlaybackOutput::Check}) {
        for (const auto& [name, macro] : macros()) {
            // A block of 1 << 20 bytes holds each of these macros whole, and the equally large
            // output buffer leaves room to spare.
            const ReadOut whole = read_all(macro, output, 1 << 20, 1 << 20);
            // Of these sizes 8 alone keeps to record boundaries. The others cut through records,
            // and 1 and 3 also spread the header over several blocks.
            for (std::size_t block_size : {1u, 3u, 8u, 13u, 17u}) {
                SCOPED_TRACE(name + ", output " + std::to_string(static_cast<int>(output)) + ", blocks of " +
                             std::to_string(block_size));
                const ReadOut split = read_all(macro, output, block_size, PLAYBACK_OUTPUT_ROOM);
                EXPECT_EQ(split.output, whole.output);
                EXPECT_EQ(split.has_problem, whole.has_problem);
                EXPECT_EQ(split.problem_offset, whole.problem_offset);
            }
        }
    }
}

TEST(MacroStream, TypesWhatThePlayerTypesAndCheckWritesNothing)
{
    for (const auto& [name, macro] : macros()) {
        SCOPED_TRACE(name);
        Player player;
        // A record types one character at most, so a byte for each record is enough. The one added
        // keeps the buffer from being empty when there are no records.
        std::vector<unsigned char> text(macro.size() / MACRO_RECORD_SIZE + 1);
        const unsigned char* end = play_macro(player, macro, text.data());
        // Seven divides neither the header nor a record, so their parts must be carried from block
        // to block.
        const ReadOut typed = read_all(macro, PlaybackOutput::Text, 7, PLAYBACK_OUTPUT_ROOM);
        EXPECT_EQ(typed.output, std::string(reinterpret_cast<const char*>(text.data()), reinterpret_cast<const char*>(end)));
        EXPECT_EQ(typed.has_problem, player.has_problem);
        EXPECT_EQ(typed.problem_offset, player.problem.offset);
        EXPECT_EQ(read_all(macro, PlaybackOutput::Check, 7, PLAYBACK_OUTPUT_ROOM).sink_calls, 0u);
    }
}

// A file shorter than the header has no header to list, however it arrives.
TEST(MacroStream, ListingOfAShortFileIsItsProblemAlone)
{
    EXPECT_EQ(read_all(Bytes{'I', 'x', 'o'}, PlaybackOutput::Events, 1, PLAYBACK_OUTPUT_ROOM).output,
              "           0  error: the file is 3 bytes long, shorter than the 16-byte header\n");
}

}  // namespace
