// The built text2macro on inputs made on the fly: every byte and every UTF-16
// unit, a gigabyte through a pipe, endless inputs whose output fails or whose
// reader goes away.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

TEST(Streams, EveryUnitIsTypedOrReportedOnce)
{
    const struct {
        const char* name;
        InputMode mode;
        unsigned unit_count;
        bool odd_final_byte;
    } cases[] = {
        {"every byte", InputMode::Byte, 256, false},
        {"every byte, twice", InputMode::Byte, 512, false},
        {"every UTF-16 unit, little-endian, odd length", InputMode::Utf16Le, 0x10000, true},
        {"every UTF-16 unit, big-endian, odd length", InputMode::Utf16Be, 0x10000, true},
        {"every UTF-16 unit, big-endian", InputMode::Utf16Be, 0x10000, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const bool wide = row.mode != InputMode::Byte;
        std::vector<std::uint16_t> units;
        for (unsigned i = 0; i < row.unit_count; ++i)
            units.push_back(static_cast<std::uint16_t>(wide ? i : i % 256));
        const Bytes encoded = encode_units(units, row.mode);
        std::string input = row.mode == InputMode::Utf16Le ? "\xFF\xFE" : wide ? "\xFE\xFF" : "";
        input.append(encoded.begin(), encoded.end());
        if (row.odd_final_byte)
            input += 'a';  // dropped without a report

        const ProgramRun run = run_program({.feed = feed_bytes(input)});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, keyboard_model::expected_reports(units, wide));
        const std::span<const unsigned char> macro(reinterpret_cast<const unsigned char*>(run.output.data()),
                                                   run.output.size());
        const keyboard_model::Playback playback = keyboard_model::play_back(macro);
        EXPECT_EQ(playback.fault, "");
        EXPECT_EQ(playback.typed, keyboard_model::typeable_units(units));
        EXPECT_TRUE(playback.ends_in_upper_case);
    }
}

// Repeats `block` until `size` bytes have been fed.
std::function<bool(std::string&)> feed_repeated(std::string block, std::uint64_t size)
{
    return [block = std::move(block), left = size](std::string& chunk) mutable {
        if (left == 0)
            return false;
        while (chunk.size() < (1u << 20) && left > 0) {
            const std::size_t take = left < block.size() ? static_cast<std::size_t>(left) : block.size();
            chunk.append(block, 0, take);
            left -= take;
        }
        return true;
    };
}

TEST(Streams, GigabyteThroughAPipeStreamsInFlatMemory)
{
    // "Ab", 61 carriage returns and a line feed: 64 bytes. The first block
    // types A, toggle B, line feed (80 bytes); every later one toggle A,
    // toggle B, line feed (112 bytes); the macro ends with a toggle.
    const std::string block = "Ab" + std::string(61, '\r') + "\n";
    auto expected_size = [](std::uint64_t blocks) { return 16 + 80 + 112 * (blocks - 1) + 32; };

    const std::uint64_t gigabyte = std::uint64_t{1} << 30;
    const ProgramRun large = run_program({.feed = feed_repeated(block, gigabyte),
                                          .keep_output = 0,
                                          .deadline_seconds = 600,
                                          .memory_mark_after = 1 << 26});
    EXPECT_FALSE(large.timed_out);
    EXPECT_EQ(large.exit_status, 0);
    EXPECT_EQ(large.errors, "");
    EXPECT_EQ(large.output_size, expected_size(gigabyte / 64));

    // The converter holds neither its input nor its output: what it needed
    // after the first 64 MiB of macro is all it ever needs.
    EXPECT_GT(large.peak_memory_at_mark_kib, 0);
    EXPECT_LE(large.peak_memory_kib, large.peak_memory_at_mark_kib + 256);
    if (!SANITIZED) {
        EXPECT_LE(large.peak_memory_kib, 4096);
    }
}

std::function<bool(std::string&)> feed_endless()
{
    return [](std::string& chunk) {
        for (int i = 0; i < 4096; ++i)
            chunk += "y\n";
        return true;
    };
}

TEST(Streams, EndlessInputEndsWhenTheReaderGoesAway)
{
    const ProgramRun run =
        run_program({.feed = feed_endless(), .keep_output = 100, .close_output_after = 100, .deadline_seconds = 30});
    EXPECT_FALSE(run.timed_out) << "still converting after its output was gone";
    EXPECT_EQ(run.signal, SIGPIPE) << "status " << run.exit_status;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output.substr(0, 12), "Ixo-KeyMacro");
}

TEST(Streams, EndlessInputWithSigpipeIgnoredStopsWithAMessage)
{
    const ProgramRun run = run_program({.feed = feed_endless(),
                                        .keep_output = 100,
                                        .close_output_after = 100,
                                        .sigpipe_ignored = true,
                                        .deadline_seconds = 30});
    EXPECT_FALSE(run.timed_out) << "still converting after its output was gone";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "text2macro: cannot write the macro: Broken pipe\n");
}

// Reading the first report lines and closing the pipe (`2>&1 >file | head`)
// must not cut the macro short: the run goes on to the end, then says by its
// status that the report was lost.
TEST(Streams, ClosedReportPipeKeepsTheWholeMacro)
{
    std::vector<std::uint16_t> units;
    for (int i = 0; i < 300000; ++i)
        for (char c : std::string("_a~Z\n"))
            units.push_back(static_cast<std::uint8_t>(c));
    const Bytes encoded = encode_units(units, InputMode::Byte);

    const ProgramRun run = run_program({.feed = feed_bytes(std::string(encoded.begin(), encoded.end())),
                                        .close_errors_after = 50,
                                        .deadline_seconds = 120});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors.substr(0, 48), "Unknown code: _ <-> 5Fh\nUnknown code: ~ <-> 7Eh\n");
    const std::span<const unsigned char> macro(reinterpret_cast<const unsigned char*>(run.output.data()),
                                               run.output.size());
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    EXPECT_EQ(playback.fault, "");
    EXPECT_EQ(playback.typed, keyboard_model::typeable_units(units));
    EXPECT_TRUE(playback.ends_in_upper_case);
}

TEST(Streams, EndlessInputStopsAtAFailedWrite)
{
    const ProgramRun run = run_program({.feed = feed_endless(), .output_path = "/dev/full", .deadline_seconds = 30});
    EXPECT_FALSE(run.timed_out) << "went on converting after the write failed";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "text2macro: cannot write the macro: No space left on device\n");
}

}  // namespace
