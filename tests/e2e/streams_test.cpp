// The built text2macro on inputs made on the fly: every byte and every UTF-16
// unit, a gigabyte through a pipe, endless inputs whose output fails or whose
// reader goes away.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoding/utf8.h"
#include "program_run.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"

using namespace t2m;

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

// A fixture of the end-to-end cases, which the documents are held to.
std::string read_expected(const char* name)
{
    std::ifstream file(std::string(EXPECTED_PATH) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The macro is well formed and, played on the keyboard model, types what
// the keyboard can type of `units` and ends in upper case.
void expect_macro_types(const std::string& output, const std::vector<std::uint16_t>& units)
{
    const std::span<const unsigned char> macro(reinterpret_cast<const unsigned char*>(output.data()), output.size());
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    EXPECT_EQ(playback.fault, "");
    EXPECT_EQ(playback.typed, keyboard_model::typeable_units(units));
    EXPECT_TRUE(playback.ends_in_upper_case);
}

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
        expect_macro_types(run.output, units);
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
    EXPECT_EQ(run.errors, read_expected("broken_pipe.err"));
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
    expect_macro_types(run.output, units);
}

TEST(Streams, EndlessInputStopsAtAFailedWrite)
{
    const ProgramRun run = run_program({.feed = feed_endless(), .output_path = "/dev/full", .deadline_seconds = 30});
    EXPECT_FALSE(run.timed_out) << "went on converting after the write failed";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "text2macro: standard output: cannot write: No space left on device\n");
}

// Every character typed and reported goes through both commands: the
// text that macro2text writes is what the keyboard can type of the input.
TEST(Streams, TextThroughBothCommandsComesBack)
{
    for (InputMode mode : {InputMode::Byte, InputMode::Utf16Le}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<std::uint16_t> units;
        for (unsigned i = 0; i < 3 * 256; ++i)
            units.push_back(static_cast<std::uint16_t>(mode == InputMode::Byte ? i % 256 : i * 89 % 0x10000));
        const Bytes encoded = encode_units(units, mode);
        std::string input = mode == InputMode::Byte ? "" : "\xFF\xFE";
        input.append(encoded.begin(), encoded.end());

        const ProgramRun macro = run_program({.feed = feed_bytes(input)});
        ASSERT_EQ(macro.exit_status, 0);
        const ProgramRun text = run_program({.program = MACRO2TEXT_PROGRAM, .feed = feed_bytes(macro.output)});
        EXPECT_EQ(text.exit_status, 0);
        EXPECT_EQ(text.errors, "");
        const std::vector<std::uint16_t> typeable = keyboard_model::typeable_units(units);
        EXPECT_EQ(text.output, std::string(typeable.begin(), typeable.end()));
    }
}

// The macro of "Ab" and a line feed, repeated: A, toggle, b, line feed, then
// for each repetition toggle, A, toggle, b, line feed, and a toggle at the end.
struct RepeatedMacro {
    std::string start;  // header, A, toggle, b, line feed
    std::string unit;   // toggle, A, toggle, b, line feed
    std::string end;    // toggle
};

RepeatedMacro ab_line_macro()
{
    const Bytes twice = convert_all(InputMode::Byte, bytes_of("Ab\nAb\n")).macro;
    const std::string records(twice.begin(), twice.end());
    return {std::string("Ixo-KeyMacro\0\0\0\0", 16) + records.substr(0, 80), records.substr(80, 112),
            records.substr(192)};
}

// Feeds the macro with `units` repetitions, in chunks of about 450 KiB.
std::function<bool(std::string&)> feed_macro(const RepeatedMacro& macro, std::uint64_t units)
{
    return [&macro, units, left = units, started = false](std::string& chunk) mutable {
        if (!started) {
            chunk += macro.start;
            started = true;
            return true;
        }
        if (left == 0)
            return false;
        for (int i = 0; i < 4096 && left > 0; ++i, --left)
            chunk += macro.unit;
        if (left == 0)
            chunk += macro.end;
        return true;
    };
}

TEST(Streams, GigabyteMacroStreamsInFlatMemory)
{
    const RepeatedMacro macro = ab_line_macro();
    const std::uint64_t units = (std::uint64_t{1} << 30) / macro.unit.size();
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "--check" : "text");
        const ProgramRun run = run_program({
            .program = MACRO2TEXT_PROGRAM,
            .arguments = check ? std::vector<std::string>{"--check"} : std::vector<std::string>{},
            .feed = feed_macro(macro, units),
            .keep_output = 64,
            .deadline_seconds = 600,
        });
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output_size, check ? 0 : 3 * (units + 1));
        if (!check) {
            EXPECT_EQ(run.output.substr(0, 6), "Ab\nAb\n");
        }
        if (!SANITIZED) {
            EXPECT_LE(run.peak_memory_kib, 4096);
        }
    }
}

TEST(Streams, MacroReaderThatGoesAwayEndsTheRun)
{
    const RepeatedMacro macro = ab_line_macro();
    const ProgramRun run = run_program({
        .program = MACRO2TEXT_PROGRAM,
        .feed = feed_macro(macro, UINT64_MAX),
        .keep_output = 100,
        .close_output_after = 100,
        .deadline_seconds = 30,
    });
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.signal, SIGPIPE) << "status " << run.exit_status;
}

}  // namespace

// The text's look is said once, at its first UTF-8 sequence, after the
// reports of the bytes before it, even where two reads split the sequence;
// the macro is the same as without the line.
TEST(Streams, LooksLikeUtf8IsSaidOnceWhereItsFirstSequenceIs)
{
    const std::vector<std::string> pieces = {"a_b\xC3", "\xA9 and \xE2\x82", "\xAC\n"};
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    std::size_t next = 0;
    const ProgramRun run = run_program({.feed = [&](std::string& chunk) {
        if (next == pieces.size())
            return false;
        chunk += pieces[next++];
        return true;
    }});
    EXPECT_EQ(run.exit_status, 0);
    const std::string start = "Unknown code: _ <-> 5Fh\n"
                              "text2macro: standard input: looks like UTF-8: -u reads it as UTF-8\n";
    EXPECT_EQ(run.errors.substr(0, start.size()), start);
    EXPECT_EQ(run.errors.find("looks like", start.size()), std::string::npos) << "said once";
    EXPECT_NE(run.errors.find("<-> C3h\n", start.size()), std::string::npos) << "the sequence's bytes after it";
    const ProgramRun quiet = run_program({.arguments = {"-u"}, .feed = feed_bytes(whole)});
    EXPECT_EQ(quiet.errors.find("looks like"), std::string::npos) << "-u reads UTF-8: nothing to say";
    const ProgramRun unsplit = run_program({.feed = feed_bytes(whole)});
    EXPECT_EQ(unsplit.output, run.output);
    EXPECT_EQ(unsplit.errors, run.errors);
}

// What the input looks like is judged on its bytes alone: fed in pieces that
// the program reads one by one, a byte at a time or with a pause after the
// first, a text gives the same macro and the same lines as fed at once.
TEST(Streams, TheLineAboutTheInputDependsOnTheBytesNotOnTheReads)
{
    std::string utf16_long;  // longer than one read: judged on its first 64 KiB
    for (int i = 0; i < 36000; ++i)
        utf16_long += i % 40 == 39 ? std::string("\n\0", 2) : std::string("a\0", 2);
    std::string utf16_broken_late = utf16_long;
    utf16_broken_late.replace(60000, 4000, 4000, 'x');  // 8-bit within the first 64 KiB: not UTF-16
    std::string utf16_broken_later = utf16_long;
    utf16_broken_later[70001] = 'x';  // after them: still said
    const struct {
        const char* name;
        std::string text;
        std::size_t piece;
        const char* line;  // the words of the line about the input, or none
    } rows[] = {
        {"8-bit then UTF-8", "\xFF" "x\xC3\xA9\n", 1, "looks like UTF-8"},
        {"a mark's first byte alone", "\xFF", 1, nullptr},
        {"UTF-16 without its mark", std::string("h\0i\0\n\0", 6), 1, "looks like UTF-16LE without"},
        {"UTF-16 with its mark", std::string("\xFF\xFEh\0\xE9\0", 6), 1, nullptr},
        {"zeros too few to judge", std::string("\0\0\0", 3), 1, nullptr},
        {"a macro fed back", "Ixo-KeyMacro\x01\x02", 1, "looks like a key macro"},
        {"UTF-8 mark read as 8-bit", "\xEF\xBB\xBFok\n", 1, "looks like UTF-8"},
        {"long UTF-16 without its mark", utf16_long, 4096, "looks like UTF-16LE without"},
        {"UTF-16 broken within the first block", utf16_broken_late, 4096, nullptr},
        {"UTF-16 broken after the first block", utf16_broken_later, 4096, "looks like UTF-16LE without"},
    };
    for (const auto& row : rows) {
        const ProgramRun whole = run_program({.feed = feed_bytes(row.text)});
        for (const bool first_alone : {false, true}) {
            std::size_t at = 0;
            const ProgramRun pieces = run_program({
                .feed =
                    [&](std::string& chunk) {
                        if (at == row.text.size())
                            return false;
                        const std::size_t size = first_alone && at > 0 ? row.text.size() - at : row.piece;
                        chunk += row.text.substr(at, size);
                        at += chunk.size();
                        return true;
                    },
                .pieces_read_apart = true,
            });
            const std::string which = std::string(row.name) + (first_alone ? ", first piece alone" : ", in pieces");
            EXPECT_EQ(pieces.exit_status, 0) << which;
            EXPECT_EQ(pieces.output, whole.output) << which;
            EXPECT_EQ(pieces.errors, whole.errors) << which;
        }
        const std::size_t said = whole.errors.find("text2macro: standard input: ");
        if (row.line == nullptr)
            EXPECT_EQ(whole.errors.find("looks like"), std::string::npos) << row.name << ": " << whole.errors;
        else
            EXPECT_EQ(whole.errors.find(row.line), said + 28) << row.name << ": " << whole.errors;
    }
}

// --summary on every UTF-16 unit twice: one line per unit without a key, in
// the order they first came, each counted twice, placed where it first
// stands, and every line valid UTF-8 (half a pair and U+010A included).
TEST(Streams, SummaryNamesEachSkippedUnitOnceWhereItFirstStands)
{
    std::vector<std::uint16_t> units;
    for (int pass = 0; pass < 2; ++pass)
        for (unsigned unit = 0; unit < 0x10000; ++unit)
            units.push_back(static_cast<std::uint16_t>(unit));
    const Bytes encoded = encode_units(units, InputMode::Utf16Le);
    std::string input = "\xFF\xFE";
    input.append(encoded.begin(), encoded.end());
    const ProgramRun run = run_program({.arguments = {"--summary"}, .feed = feed_bytes(input)});
    EXPECT_EQ(run.exit_status, 0);
    expect_macro_types(run.output, units);

    // Each unit that the model reports, in order, where it first stands.
    std::string expected;
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    std::size_t reported = 0;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (!keyboard_model::expected_reports({static_cast<std::uint16_t>(unit)}, true).empty()) {
            ++reported;
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04X", unit);
            expected += std::string(digits) + "h, 2 times, first at " + std::to_string(line) + ":" +
                        std::to_string(column) + "\n";
        }
        ++column;
        if (unit == '\n') {
            ++line;
            column = 1;
        }
    }
    // The summary lines without their characters: the code and what follows.
    std::string said;
    std::istringstream lines(run.errors);
    std::size_t line_count = 0;
    for (std::string summary; std::getline(lines, summary); ++line_count)
        said += summary.substr(summary.find(" <-> ") + 5) + "\n";
    EXPECT_EQ(line_count, reported);
    EXPECT_EQ(said, expected);
    // Valid UTF-8 throughout.
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.errors.data());
    for (std::size_t at = 0; at < run.errors.size();) {
        const Utf8Step step = decode_utf8(bytes + at, run.errors.size() - at, true);
        ASSERT_FALSE(is_invalid_byte(step.unit)) << "at byte " << at;
        at += step.size;
    }
}
