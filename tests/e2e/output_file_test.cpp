// Both commands writing where they are told, as processes: a file of -o is
// whole or absent even when a signal ends the run, a terminal gets no macro
// unless it is forced, and odd file names are shown so that they can be read.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "macro/macro_format.h"
#include "macro/macro_writer.h"
#include "program_run.h"
#include "test_files.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

namespace fs = std::filesystem;
using test_files::Folder;
using test_files::macro_of;
using test_files::read_whole;
using test_files::write_whole;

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

// A signal with its default action in the middle of a long run: the run
// ends by that signal, as it would without -o, and leaves the file as it was
// and no temporary file. Every signal that ends a process by default.
TEST(OutputFile, SignalThatEndsTheRunLeavesTheFileAsItWasAndNoTemporaryFile)
{
    for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
        for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                        SIGXCPU, SIGXFSZ, SIGABRT, SIGIO, SIGPWR, SIGRTMIN + 1, SIGRTMAX}) {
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

// A disk that fills in the middle of the file, as a file size limit makes
// it: with SIGXFSZ ignored the write fails, the run says so and fails; with
// its default action, as a shell's ulimit -f leaves it, the signal ends the
// run. Either way the file stays as it was, with no temporary file beside it.
TEST(OutputFile, FullDiskLeavesTheFileAsItWasAndNoTemporaryFile)
{
    for (const bool signal_ends_the_run : {false, true}) {
        for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
            SCOPED_TRACE(std::string(program) + (signal_ends_the_run ? " with SIGXFSZ" : " with SIGXFSZ ignored"));
            const Folder folder;
            const fs::path file = folder.path / "out";
            write_whole(file, OLD_CONTENT);
            const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
            std::uint64_t left = 4 << 20;
            const auto feed = text ? feed_endless_text() : feed_endless_macro();
            // The listing, not the text, so that the output is larger than the limit.
            const std::vector<std::string> arguments = text ? std::vector<std::string>{"-o", file.string()}
                                                            : std::vector<std::string>{"-e", "-o", file.string()};
            const ProgramRun run = run_program({.program = program,
                                                .arguments = arguments,
                                                .feed = [&](std::string& chunk) {
                                                    const std::size_t before = chunk.size();
                                                    const bool more = feed(chunk) && left > chunk.size() - before;
                                                    left -= std::min<std::uint64_t>(left, chunk.size() - before);
                                                    return more;
                                                },
                                                .file_size_limit = 1 << 20,
                                                .file_size_signal = signal_ends_the_run,
                                                .deadline_seconds = 60});
            EXPECT_FALSE(run.timed_out);
            if (signal_ends_the_run) {
                EXPECT_EQ(run.signal, SIGXFSZ) << "status " << run.exit_status;
                EXPECT_EQ(run.errors, "");
            } else {
                EXPECT_EQ(run.exit_status, text ? 1 : 2);
                EXPECT_EQ(run.errors, std::string(text ? "text2macro: " : "macro2text: ") + file.string() +
                                          ": cannot write: File too large\n");
            }
            EXPECT_EQ(read_whole(file), OLD_CONTENT);
            EXPECT_EQ(folder.names(), std::set<std::string>{"out"});
        }
    }
}

// A text named on the command line is the text, whatever standard input
// holds (a script's /dev/null); one that cannot be opened leaves the file
// of -o as it was.
TEST(OutputFile, NamedTextIsReadAndAMissingOneTouchesNothing)
{
    const Folder folder;
    write_whole(folder.path / "letter.txt", "Hi!\n");
    const fs::path macro = folder.path / "letter.macro";
    write_whole(macro, OLD_CONTENT);
    const ProgramRun made = run_program(
        {.arguments = {"-o", macro.string(), (folder.path / "letter.txt").string()}, .feed = feed_bytes("")});
    EXPECT_EQ(made.exit_status, 0);
    EXPECT_EQ(made.errors, "");
    EXPECT_EQ(read_whole(macro), macro_of("Hi!\n"));

    write_whole(macro, OLD_CONTENT);
    const fs::path missing = folder.path / "missing.txt";
    const ProgramRun failed = run_program({.arguments = {"-o", macro.string(), missing.string()}, .feed = feed_bytes("Hi")});
    EXPECT_EQ(failed.exit_status, 1);
    EXPECT_EQ(failed.errors, "text2macro: " + missing.string() + ": cannot open: No such file or directory\n");
    EXPECT_EQ(read_whole(macro), OLD_CONTENT);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"letter.macro", "letter.txt"}));
}

// -o onto the file being read, by any name, is refused before anything is
// read or written, and the file keeps what it held: the same name, another
// path to it, a symbolic link and a hard link, for both commands. A folder
// as FILE is refused before anything is written.
TEST(OutputFile, TheFileBeingReadIsNeverWritten)
{
    const Folder folder;
    const fs::path text = folder.path / "same.txt";
    const fs::path macro = folder.path / "same.macro";
    write_whole(text, "Hi!\n");
    write_whole(macro, macro_of("Hi!\n"));
    fs::create_symlink(text.filename(), folder.path / "text-link");
    fs::create_hard_link(text, folder.path / "text-hard");
    fs::create_symlink(macro.filename(), folder.path / "macro-link");
    fs::create_hard_link(macro, folder.path / "macro-hard");
    const struct {
        const char* program;
        const char* name;
        fs::path read;
        std::string output;
    } cases[] = {
        {TEXT2MACRO_PROGRAM, "text2macro", text, text.string()},
        {TEXT2MACRO_PROGRAM, "text2macro", text, (folder.path / "." / "same.txt").string()},
        {TEXT2MACRO_PROGRAM, "text2macro", text, (folder.path / "text-link").string()},
        {TEXT2MACRO_PROGRAM, "text2macro", folder.path / "text-hard", text.string()},
        {MACRO2TEXT_PROGRAM, "macro2text", macro, macro.string()},
        {MACRO2TEXT_PROGRAM, "macro2text", macro, (folder.path / "." / "same.macro").string()},
        {MACRO2TEXT_PROGRAM, "macro2text", macro, (folder.path / "macro-link").string()},
        {MACRO2TEXT_PROGRAM, "macro2text", folder.path / "macro-hard", macro.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -o " + c.output + " " + c.read.string());
        const ProgramRun run =
            run_program({.program = c.program, .arguments = {"-o", c.output, c.read.string()}, .feed = feed_bytes("")});
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, std::string(c.name) + ": " + c.output +
                                  ": is the file being read: -o would replace it; name another file\n");
        EXPECT_EQ(read_whole(text), "Hi!\n");
        EXPECT_EQ(read_whole(macro), macro_of("Hi!\n"));
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"same.txt", "same.macro", "text-link", "text-hard", "macro-link",
                                                     "macro-hard"}));

    const fs::path written = folder.path / "written";
    write_whole(written, OLD_CONTENT);
    const ProgramRun text_folder = run_program(
        {.arguments = {"-o", written.string(), folder.path.string()}, .feed = feed_bytes("")});
    EXPECT_EQ(text_folder.exit_status, 1);
    EXPECT_EQ(text_folder.errors, "text2macro: " + folder.path.string() + ": cannot open: Is a directory\n");
    const ProgramRun macro_folder =
        run_program({.program = MACRO2TEXT_PROGRAM, .arguments = {folder.path.string()}, .feed = feed_bytes("")});
    EXPECT_EQ(macro_folder.exit_status, 2);
    EXPECT_EQ(macro_folder.output, "");
    EXPECT_EQ(macro_folder.errors, "macro2text: " + folder.path.string() + ": cannot open: Is a directory\n");
    EXPECT_EQ(read_whole(written), OLD_CONTENT);

    // Standard input redirected from the file that -o names, as a shell does it.
    const std::string command = "cd '" + folder.path.string() + "' && '" + TEXT2MACRO_PROGRAM +
                                "' -o same.txt < same.txt 2> refused.log";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(read_whole(folder.path / "refused.log"),
              "text2macro: same.txt: is the file being read: -o would replace it; name another file\n");
    EXPECT_EQ(read_whole(text), "Hi!\n");
}

// A standard stream that is the very file being read, by whatever name, as
// a shell's redirection makes it: the run would read back what it writes,
// and with `>>` never end. Both commands refuse before writing anything.
// A limit on file sizes stands for the disk that a regression would fill.
TEST(OutputFile, StreamOntoTheFileBeingReadIsRefused)
{
    const Folder folder;
    const std::string text = "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9\n";
    const std::string macro = macro_of("Hi!\n");
    const fs::path sub = folder.path / "sub";
    fs::create_directory(sub);
    const std::string refusal = ": is also standard output: it would read back what it writes; write to another file\n";
    std::string reports;
    for (int e = 0; e < 3; ++e)
        reports += "Unknown code: \xC3\xA9 <-> 00E9h\n";
    const struct {
        const char* redirection;  // after the program's path, in the folder
        const char* file;         // the file read and its bytes before the run
        std::string before;
        int status;
        std::string errors;  // standard error, in refused.log unless it is the file itself
        std::string after;   // what the file read holds after the run
    } cases[] = {
        {"-u loop.txt >> loop.txt", "loop.txt", text, 2, "text2macro: loop.txt" + refusal, text},
        {"-u loop.txt >> sub/../loop.txt", "loop.txt", text, 2, "text2macro: loop.txt" + refusal, text},
        {"-u loop.txt >> link.txt", "loop.txt", text, 2, "text2macro: loop.txt" + refusal, text},
        {"-u < link.txt >> hard.txt", "loop.txt", text, 2, "text2macro: standard input" + refusal, text},
        {"-u loop.txt 1<> loop.txt", "loop.txt", text, 2, "text2macro: loop.txt" + refusal, text},
        {"-u -o - loop.txt >> loop.txt", "loop.txt", text, 2, "text2macro: loop.txt" + refusal, text},
        // Standard error: the one line goes where it was sent.
        {"-u loop.txt > out.macro 2>> loop.txt", "loop.txt", text, 2, "",
         text + "text2macro: loop.txt: is also standard error: it would read back what it writes; write to another "
                "file\n"},
        {"-e loop.macro >> loop.macro", "loop.macro", macro, 2, "macro2text: loop.macro" + refusal, macro},
        {"< link.macro >> loop.macro", "loop.macro", macro, 2, "macro2text: standard input" + refusal, macro},
        {"loop.macro >> hard.macro", "loop.macro", macro, 2, "macro2text: loop.macro" + refusal, macro},
        // Elsewhere all is as before: /dev/null, a pipe, another file, -o.
        {"-u loop.txt > /dev/null", "loop.txt", text, 0, reports, text},
        {"-u loop.txt | cat > out.macro", "loop.txt", text, 0, reports, text},
        {"-u -o out.macro loop.txt >> loop.txt", "loop.txt", text, 0, reports, text},
        {"-e loop.macro | cat >> out.txt", "loop.macro", macro, 0, "", macro},
    };
    for (const auto& c : cases) {
        const bool macro2text = std::string(c.file).ends_with(".macro");
        const std::string program = macro2text ? MACRO2TEXT_PROGRAM : TEXT2MACRO_PROGRAM;
        SCOPED_TRACE((macro2text ? "macro2text " : "text2macro ") + std::string(c.redirection));
        for (const char* name : {"loop.txt", "loop.macro", "link.txt", "hard.txt", "link.macro", "hard.macro"})
            fs::remove(folder.path / name);
        write_whole(folder.path / c.file, c.before);
        const std::string extension = macro2text ? ".macro" : ".txt";
        fs::create_symlink(c.file, folder.path / ("link" + extension));
        fs::create_hard_link(folder.path / c.file, folder.path / ("hard" + extension));
        write_whole(folder.path / "refused.log", "");
        const std::string command = "cd '" + folder.path.string() + "' && ulimit -f 4096 && ( '" + program + "' " +
                                    c.redirection + " ) 2>> refused.log";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(read_whole(folder.path / "refused.log"), c.errors);
        EXPECT_EQ(read_whole(folder.path / c.file), c.after);
    }
}

// -o names of the very file that standard output writes (`/dev/stdout`,
// `/proc/self/fd/1`) write through standard output itself: appended to what
// the file holds, not replacing it.
TEST(OutputFile, StandardOutputsOwnFileIsWrittenThroughIt)
{
    for (const char* name : {"/dev/stdout", "/proc/self/fd/1"}) {
        for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
            SCOPED_TRACE(std::string(program) + " -o " + name);
            const Folder folder;
            const fs::path log = folder.path / "log";
            write_whole(log, "header\n");
            const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
            const ProgramRun run = run_program({.program = program,
                                                .arguments = {"-o", name},
                                                .feed = feed_bytes(text ? "Hi\n" : macro_of("Hi\n")),
                                                .output_path = log.c_str(),
                                                .output_appended = true});
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(read_whole(log), "header\n" + (text ? macro_of("Hi\n") : std::string("Hi\n")));
            EXPECT_EQ(folder.names(), std::set<std::string>{"log"});
        }
    }
}

// Links are followed to where the data lives: the final target is replaced,
// or created when the last link points at nothing yet, and every link stays
// a link.
TEST(OutputFile, LinksAreFollowedToTheFileTheyName)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name, target
        bool target_exists;
    };
    const Case cases[] = {
        {"link to a file", {{"out.macro", "target.macro"}}, true},
        {"dangling link", {{"out.macro", "target.macro"}}, false},
        {"link to a link", {{"out.macro", "middle.macro"}, {"middle.macro", "target.macro"}}, true},
        {"dangling link to a link", {{"out.macro", "middle.macro"}, {"middle.macro", "target.macro"}}, false},
        {"link into a folder", {{"out.macro", "sub/target.macro"}}, false},
    };
    for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + ": " + c.name);
            const Folder folder;
            fs::create_directory(folder.path / "sub");
            const fs::path target = folder.path / c.links.back().second;
            if (c.target_exists)
                write_whole(target, OLD_CONTENT);
            for (const auto& [name, link_target] : c.links)
                fs::create_symlink(link_target, folder.path / name);
            const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
            const ProgramRun run = run_program({.program = program,
                                                .arguments = {"-o", (folder.path / "out.macro").string()},
                                                .feed = feed_bytes(text ? "Hi\n" : macro_of("Hi\n"))});
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(read_whole(target), text ? macro_of("Hi\n") : "Hi\n");
            for (const auto& [name, link_target] : c.links) {
                EXPECT_TRUE(fs::is_symlink(folder.path / name)) << name;
                EXPECT_EQ(fs::read_symlink(folder.path / name), link_target);
            }
            // Nothing but the links, the target and the folder: no temporary file.
            std::set<std::string> expected = {"sub"};
            for (const auto& [name, link_target] : c.links)
                expected.insert(name);
            if (target.parent_path() == folder.path)
                expected.insert(target.filename().string());
            EXPECT_EQ(folder.names(), expected);
            EXPECT_EQ(fs::directory_iterator(folder.path / "sub") == fs::directory_iterator(),
                      target.parent_path() != folder.path / "sub");
        }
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

// A file the user may write, in a folder the user may not write: no
// temporary file can be made beside it, and the message names the folder
// and the way round, not the file. Run from the folder above, so that the
// names are those of the fixtures.
TEST(OutputFile, FolderThatTakesNoNewFileIsNamed)
{
    const bool as_root = ::geteuid() == 0;
    if (as_root && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "root may write any folder, and there is no setpriv to run as another user";
    const Folder folder;
    const fs::path locked = folder.path / "rodir";
    fs::create_directory(locked);
    const fs::path file = locked / "w.m";
    write_whole(file, OLD_CONTENT);
    fs::permissions(file, fs::perms::all);
    fs::permissions(folder.path, fs::perms::all);
    fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path before = fs::current_path();
    fs::current_path(folder.path);
    for (const char* program : {TEXT2MACRO_PROGRAM, MACRO2TEXT_PROGRAM}) {
        SCOPED_TRACE(program);
        const bool text = std::string(program) == TEXT2MACRO_PROGRAM;
        std::vector<std::string> arguments = {"-o", "rodir/w.m"};
        if (as_root)
            arguments.insert(arguments.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", program});
        const ProgramRun run = run_program({.program = as_root ? "/usr/bin/setpriv" : program,
                                            .arguments = arguments,
                                            .feed = feed_bytes(text ? "Hi" : macro_of("Hi"))});
        EXPECT_EQ(run.exit_status, text ? 1 : 2);
        EXPECT_EQ(run.errors, read_whole(fs::path(EXPECTED_PATH) / "output" /
                                         (text ? "folder_takes_no_new_file.err"
                                               : "macro2text_folder_takes_no_new_file.err")));
        EXPECT_EQ(read_whole(file), OLD_CONTENT);
        EXPECT_EQ(fs::directory_iterator(locked)->path().filename(), "w.m");

        // A file not there yet could not be made by a redirection either:
        // the file is named, as a shell would name it.
        arguments.back() = "rodir/new.m";
        const ProgramRun new_file = run_program({.program = as_root ? "/usr/bin/setpriv" : program,
                                                 .arguments = arguments,
                                                 .feed = feed_bytes(text ? "Hi" : macro_of("Hi"))});
        EXPECT_EQ(new_file.exit_status, text ? 1 : 2);
        EXPECT_EQ(new_file.errors,
                  std::string(text ? "text2macro" : "macro2text") + ": rodir/new.m: cannot create: Permission denied\n");
        EXPECT_FALSE(fs::exists(locked / "new.m"));
    }
    fs::current_path(before);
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

    // A terminal named with -o is a terminal all the same.
    for (const char* name : {"/dev/stdout", "/dev/fd/1"}) {
        SCOPED_TRACE(name);
        const ProgramRun named =
            run_program({.arguments = {"-o", name}, .feed = feed_bytes("Hi"), .output_on_terminal = true});
        EXPECT_EQ(named.exit_status, 2);
        EXPECT_EQ(named.output, "");
        std::string expected = read_whole(fs::path(EXPECTED_PATH) / "output" / "terminal_named.err");
        expected.replace(expected.find("/dev/stdout"), std::strlen("/dev/stdout"), name);
        EXPECT_EQ(named.errors, expected);
        const ProgramRun forced =
            run_program({.arguments = {"-fo", name}, .feed = feed_bytes("Hi"), .output_on_terminal = true});
        EXPECT_EQ(forced.exit_status, 0);
        EXPECT_EQ(forced.output, macro_of("Hi"));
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
