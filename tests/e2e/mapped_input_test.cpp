// macro2text reads a regular file through windows of a mapping: from where
// standard input's offset stands, leaving it where a reading would, with a
// read failure, not a crash, when another program shortens the file under
// it, whatever its new length, and ended as by any signal when SIGBUS is
// sent to it rather than raised by the file.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_files::Folder;
using test_files::macro_of;
using test_files::write_whole;

// Text every key of the keyboard types, a few megabytes of macro: several
// windows of the mapping.
std::string long_text()
{
    std::string text;
    for (int line = 0; line < 20000; ++line)
        text += "The quick brown fox (no. " + std::to_string(line) + ") = 3 * 4 - 5 / 6, Jumps Over.\n";
    return text;
}

struct Child {
    pid_t pid = -1;
    int output = -1;  // the read ends of its standard output and error
    int errors = -1;
};

// Starts macro2text with `arguments` in `folder`, standard input from
// `input` (or none), standard output and error on pipes; the output pipe
// holds `output_room` bytes at most where that is not 0.
Child start(const Folder& folder, std::vector<std::string> arguments, int input, int output_room = 0)
{
    int output[2];
    int errors[2];
    EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    if (output_room != 0) {
        EXPECT_EQ(::fcntl(output[0], F_SETPIPE_SZ, output_room), output_room);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    // Every signal with its default action and none blocked, as a shell
    // starts a command; a signal's core file is not written.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    arguments.insert(arguments.begin(), MACRO2TEXT_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // A sanitized build would take SIGBUS for its own report: the program
    // meets it as a build without one does.
    std::string sanitizer_options = "ASAN_OPTIONS=handle_sigbus=0";
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) == 0)
            sanitizer_options = std::string(*variable) + ":handle_sigbus=0";
        else
            environment.push_back(*variable);
    }
    environment.push_back(sanitizer_options.data());
    environment.push_back(nullptr);
    Child child;
    EXPECT_EQ(::posix_spawn(&child.pid, MACRO2TEXT_PROGRAM, &actions, &attributes, argv.data(), environment.data()),
              0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(errors[1]);
    child.output = output[0];
    child.errors = errors[0];
    return child;
}

struct Ended {
    std::string output;
    std::string errors;
    int status = -1;  // the exit status, or -1 where a signal ended it
    int signal = 0;   // the signal that ended it
};

// Reads both pipes to their ends and waits for the child.
Ended finish(Child& child)
{
    Ended ended;
    pollfd pipes[2] = {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}};
    std::string* into[2] = {&ended.output, &ended.errors};
    int open = 2;
    while (open > 0) {
        if (::poll(pipes, 2, -1) < 0 && errno != EINTR)
            break;
        for (int which = 0; which < 2; ++which) {
            if (pipes[which].fd < 0 || pipes[which].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t count = ::read(pipes[which].fd, buffer, sizeof buffer);
            if (count > 0) {
                into[which]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(pipes[which].fd);
                pipes[which].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ended;
}

// The listing is several times the macro, and goes out in blocks far
// larger than the room of the output pipe: once the first bytes of it
// arrive, the child is blocked in writing its first block, in the middle
// of the first window of the mapping, until the pipe is read further.
// Returns the first byte.
std::string wait_until_blocked_in_write(const Child& child)
{
    char first = 0;
    while (::read(child.output, &first, 1) < 0 && errno == EINTR) {
    }
    return std::string(1, first);
}

constexpr int OUTPUT_ROOM = 4096;

TEST(MappedInput, StandardInputIsReadFromItsOffsetAndLeftAtTheEnd)
{
    const Folder folder;
    const std::string text = long_text();
    // An offset that no page size divides.
    const std::string before(5003, 'x');
    const std::string file = before + macro_of(text);
    const auto path = folder.path / "after-a-prefix.macro";
    write_whole(path, file);
    const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    ASSERT_EQ(::lseek(input, static_cast<off_t>(before.size()), SEEK_SET), static_cast<off_t>(before.size()));
    Child child = start(folder, {}, input);
    const Ended ended = finish(child);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors, "");
    EXPECT_TRUE(ended.output == text) << "the text differs";
    // The offset is shared with the child, as a shell's redirection shares it.
    EXPECT_EQ(::lseek(input, 0, SEEK_CUR), static_cast<off_t>(file.size()));
    ::close(input);
}

// The file loses its end while the child is blocked in the middle of the
// first window: to its header alone, to a page boundary or to a length that
// is not one (the last page then reads as zeros to its end), in the window
// being read or in one to come. Every time the loss is said as such, and
// no problem of a record that the zeros seem to make.
TEST(MappedInput, FileShortenedWhileReadIsAReadFailure)
{
    const std::string macro = macro_of(long_text());
    const std::string expected_errors =
        test_files::read_whole(fs::path(EXPECTED_PATH) / "macro2text" / "file_shortened_while_read.err");
    constexpr off_t PAGE = 4096;
    constexpr off_t MIB = 1024 * 1024;
    const off_t lengths[] = {16, 200 * PAGE, 200 * PAGE + 1003, 2 * MIB, 3 * MIB + 1003, 5 * MIB + 5};
    ASSERT_GT(macro.size(), static_cast<std::size_t>(6 * MIB));
    for (const off_t length : lengths) {
        SCOPED_TRACE("shortened to " + std::to_string(length));
        const Folder folder;
        const auto path = folder.path / "shortened.macro";
        write_whole(path, macro);
        Child child = start(folder, {"--events", path.filename().string()}, -1, OUTPUT_ROOM);
        const std::string first = wait_until_blocked_in_write(child);
        ASSERT_EQ(::truncate(path.c_str(), length), 0);
        const Ended ended = finish(child);
        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.errors, expected_errors);
        EXPECT_EQ((first + ended.output).rfind("           0  header\n", 0), 0u) << "the listing starts as the file did";
    }
}

// SIGBUS sent by another process, not raised by the mapping, ends the run
// as that signal ends it: with standard output on a pipe, and with -o,
// whose file stays as it was, with no temporary file left.
TEST(MappedInput, SentSigbusEndsTheRunAsItsDefaultAction)
{
    const Folder folder;
    const auto path = folder.path / "long.macro";
    write_whole(path, macro_of(long_text()));
    {
        Child child = start(folder, {"--events", path.filename().string()}, -1, OUTPUT_ROOM);
        (void)wait_until_blocked_in_write(child);
        ASSERT_EQ(::kill(child.pid, SIGBUS), 0);
        const Ended ended = finish(child);
        EXPECT_EQ(ended.signal, SIGBUS);
        EXPECT_EQ(ended.errors, "");
    }
    constexpr char OLD_CONTENT[] = "the file as it was\n";
    write_whole(folder.path / "out.txt", OLD_CONTENT);
    // The first block written to the temporary file says that the child
    // reads the mapping; it is stopped there, and the signal arrives as it
    // goes on.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path.c_str(), IN_MODIFY), 0);
    Child child = start(folder, {"--events", "-o", "out.txt", path.filename().string()}, -1);
    alignas(inotify_event) char events[4096];
    ASSERT_GT(::read(watch, events, sizeof events), 0);
    ::close(watch);
    ASSERT_EQ(::kill(child.pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended before it was stopped";
    ASSERT_EQ(::kill(child.pid, SIGBUS), 0);
    ASSERT_EQ(::kill(child.pid, SIGCONT), 0);
    const Ended ended = finish(child);
    EXPECT_EQ(ended.signal, SIGBUS);
    EXPECT_EQ(ended.errors, "");
    EXPECT_TRUE(test_files::read_whole(folder.path / "out.txt") == OLD_CONTENT) << "the file of -o was replaced";
    EXPECT_EQ(folder.names(), (std::set<std::string>{"long.macro", "out.txt"}));
}

}  // namespace
