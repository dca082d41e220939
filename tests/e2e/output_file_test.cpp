// Both commands writing where they are told, as processes: a file of -o is
// whole or absent even when a signal ends the run, a terminal gets no macro
// unless it is forced, and odd file names are shown so that they can be read.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "macro/macro_format.h"
#include "macro/macro_writer.h"
#include "program_run.h"
#include "support/conversion_run.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed at its end.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "text2macro-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.insert(entry.path().filename().string());
        return found;
    }
};

std::string read_whole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_whole(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Text without end: lines of "y".
std::function<bool(std::string&)> feed_endless_text()
{
    return [](std::string& chunk) {
        for (int i = 0; i < 4096; ++i)
            chunk += "y\n";
        return true;
    };
}

// A good macro without end: the header, then the strokes of "AB" and a line
// feed over and over.
std::function<bool(std::string&)> feed_endless_macro()
{
    Bytes header(MACRO_HEADER_SIZE);
    write_header(header.data());
    const Bytes records = convert_all(InputMode::Byte, bytes_of("AB\n")).macro;
    return [header = std::string(header.begin(), header.end()), records = std::string(records.begin(), records.end()),
            started = false](std::string& chunk) mutable {
        if (!started)
            chunk += header;
        started = true;
        for (int i = 0; i < 1024; ++i)
            chunk += records;
        return true;
    };
}

constexpr char OLD_CONTENT[] = "the file as it was before the run\n";

// An interruption in the middle of a long run: the run ends by the signal,
// as it would without -o, and leaves the file as it was and no temporary file.
TEST(OutputFile, InterruptedRunLeavesTheFileAsItWasAndNoTemporaryFile)
{
    for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(program) + " " + strsignal(signal_number));
            const Folder folder;
            const fs::path file = folder.path / "out";
            write_whole(file, OLD_CONTENT);
            const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
            const ProgramRun run = run_program({.program = program,
                                                .arguments = {"-o", file.string()},
                                                .feed = text ? feed_endless_text() : feed_endless_macro(),
                                                .signal_to_send = signal_number,
                                                .signal_after_input = 8 << 20,
                                                .deadline_seconds = 60});
            EXPECT_FALSE(run.timed_out);
            EXPECT_EQ(run.signal, signal_number) << "status " << run.exit_status;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(run.output_size, 0u) << "standard output is not the file";
            EXPECT_GE(run.input_size, std::uint64_t{8} << 20);
            EXPECT_EQ(read_whole(file), OLD_CONTENT);
            EXPECT_EQ(folder.names(), std::set<std::string>{"out"});
        }
    }
}

// A disk that fills in the middle of the file: the run fails and says so,
// and leaves the file as it was and no temporary file.
TEST(OutputFile, FullDiskLeavesTheFileAsItWasAndNoTemporaryFile)
{
    for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
        SCOPED_TRACE(program);
        const Folder folder;
        const fs::path file = folder.path / "out";
        write_whole(file, OLD_CONTENT);
        const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
        std::uint64_t left = 4 << 20;
        const auto feed = text ? feed_endless_text() : feed_endless_macro();
        // The listing, not the text, so that the output is larger than the limit.
        const std::vector<std::string> arguments =
            text ? std::vector<std::string>{"-o", file.string()} : std::vector<std::string>{"-e", "-o", file.string()};
        const ProgramRun run = run_program({.program = program,
                                            .arguments = arguments,
                                            .feed = [&](std::string& chunk) {
                                                const std::size_t before = chunk.size();
                                                const bool more = feed(chunk) && left > chunk.size() - before;
                                                left -= std::min<std::uint64_t>(left, chunk.size() - before);
                                                return more;
                                            },
                                            .file_size_limit = 1 << 20,
                                            .deadline_seconds = 60});
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_status, text ? 1 : 2);
        EXPECT_EQ(run.errors, std::string(text ? "text2macro: " : "macro2text: ") + file.string() +
                                  ": cannot write: File too large\n");
        EXPECT_EQ(read_whole(file), OLD_CONTENT);
        EXPECT_EQ(folder.names(), std::set<std::string>{"out"});
    }
}

// A run that ends by itself makes the file, with the mode a new file gets or
// the one the replaced file had.
TEST(OutputFile, FinishedRunReplacesTheFileKeepingItsMode)
{
    const Folder folder;
    const fs::path file = folder.path / "letter.macro";
    write_whole(file, OLD_CONTENT);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ProgramRun run = run_program({.arguments = {"--output=" + file.string()}, .feed = feed_bytes("Hi!\n")});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_whole(file).substr(0, 12), "Ixo-KeyMacro");
    EXPECT_EQ(read_whole(file).size(), 16u + 18 * 8);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.names(), std::set<std::string>{"letter.macro"});
}

// A file that may not be written is not replaced either, as a redirection
// would not write it. Root may write any file: as root, the command runs as
// nobody through setpriv.
TEST(OutputFile, FileThatMayNotBeWrittenIsNotReplaced)
{
    const bool as_root = ::geteuid() == 0;
    if (as_root && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "root may write any file, and there is no setpriv to run as another user";
    const Folder folder;
    fs::permissions(folder.path, fs::perms::all);
    const fs::path file = folder.path / "kept.macro";
    write_whole(file, OLD_CONTENT);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> arguments = {"-o", file.string()};
    if (as_root)
        arguments.insert(arguments.begin(),
                         {"--reuid=nobody", "--regid=nogroup", "--clear-groups", TEXT2MACRO_PROGRAM});
    const ProgramRun run = run_program({.program = as_root ? "/usr/bin/setpriv" : TEXT2MACRO_PROGRAM,
                                        .arguments = arguments,
                                        .feed = feed_bytes("Hi!\n")});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "text2macro: " + file.string() + ": cannot create: Permission denied\n");
    EXPECT_EQ(read_whole(file), OLD_CONTENT);
    EXPECT_EQ(folder.names(), std::set<std::string>{"kept.macro"});
}

// A link to the file stays a link: the file it names is replaced.
TEST(OutputFile, LinkToTheFileStaysALink)
{
    const Folder folder;
    write_whole(folder.path / "target.txt", OLD_CONTENT);
    fs::create_symlink("target.txt", folder.path / "link.txt");
    Bytes header(MACRO_HEADER_SIZE);
    write_header(header.data());
    const Bytes records = convert_all(InputMode::Byte, bytes_of("AB\n")).macro;
    std::string macro(header.begin(), header.end());
    macro.append(records.begin(), records.end());
    const ProgramRun run = run_program({.program = MACRO2TEXT_PROGRAM,
                                        .arguments = {"-o", (folder.path / "link.txt").string()},
                                        .feed = feed_bytes(macro)});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::is_symlink(folder.path / "link.txt"));
    EXPECT_EQ(read_whole(folder.path / "target.txt"), "AB\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"link.txt", "target.txt"}));
}

// A terminal gets one line and nothing of the macro; --force writes it
// there byte for byte.
TEST(OutputFile, TerminalGetsNoMacroUnlessForced)
{
    const ProgramRun refused = run_program({.feed = feed_bytes("Hi"), .output_on_terminal = true});
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, read_whole(fs::path(EXPECTED_PATH) / "output" / "terminal.err"));

    const Bytes records = convert_all(InputMode::Byte, bytes_of("Hi")).macro;
    Bytes header(MACRO_HEADER_SIZE);
    write_header(header.data());
    for (const char* force : {"--force", "-f"}) {
        SCOPED_TRACE(force);
        const ProgramRun forced =
            run_program({.arguments = {force}, .feed = feed_bytes("Hi"), .output_on_terminal = true});
        EXPECT_EQ(forced.exit_status, 0);
        EXPECT_EQ(forced.errors, "");
        EXPECT_EQ(forced.output, std::string(header.begin(), header.end()) + std::string(records.begin(), records.end()));
    }

    // The macro goes to the file, whatever standard output is.
    const Folder folder;
    const ProgramRun to_file = run_program(
        {.arguments = {"-o", (folder.path / "hi.macro").string()}, .feed = feed_bytes("Hi"), .output_on_terminal = true});
    EXPECT_EQ(to_file.exit_status, 0);
    EXPECT_EQ(to_file.output, "");
    EXPECT_EQ(read_whole(folder.path / "hi.macro").size(), header.size() + records.size());
}

// A name is shown so that a shell reads it back as the same name: as it is
// when nothing in it is special, otherwise in single quotes, a backslash as
// itself, a quote as '\'', and what does not show as a $'...' escape.
TEST(OutputFile, NamesAreShownAsAShellReadsThemBack)
{
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* errors;
        int status;
    };
    const Case cases[] = {
        {MACRO2TEXT_PROGRAM, {""}, "macro2text: '': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"no such.macro"}, "macro2text: 'no such.macro': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"it's\n\x01.macro"},
         "macro2text: 'it'\\''s'$'\\n\\x01''.macro': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"a\\b"}, "macro2text: 'a\\b': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"c:\\x"}, "macro2text: 'c:\\x': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"$HOME*.macro"}, "macro2text: '$HOME*.macro': cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"missing-é.macro"}, "macro2text: missing-é.macro: cannot open: No such file or directory\n", 2},
        {MACRO2TEXT_PROGRAM, {"\xE9t\xE9.macro"},
         "macro2text: $'\\xE9''t'$'\\xE9''.macro': cannot open: No such file or directory\n", 2},
        {TEXT2MACRO_PROGRAM, {"it's.txt"}, "text2macro: 'it'\\''s.txt': cannot open: No such file or directory\n", 1},
        {TEXT2MACRO_PROGRAM, {"-o", "no such folder/x.macro"},
         "text2macro: 'no such folder/x.macro': cannot create: No such file or directory\n", 1},
        // An empty name names no file: a usage error, as a missing one is.
        {TEXT2MACRO_PROGRAM, {"-o", ""}, "text2macro: option '-o' needs a file name (see text2macro --help)\n", 2},
        {TEXT2MACRO_PROGRAM, {"--output", ""},
         "text2macro: option '--output' needs a file name (see text2macro --help)\n", 2},
        {MACRO2TEXT_PROGRAM, {"-o", "", "-"}, "macro2text: option '-o' needs a file name (see macro2text --help)\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        const ProgramRun run = run_program({.program = c.program, .arguments = c.arguments, .feed = feed_bytes("")});
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.output, "");
    }
}

}  // namespace
