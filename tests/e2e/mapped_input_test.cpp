// macro2text reads a regular file through windows of a mapping: from where
// standard input's offset stands, leaving it where a reading would, and with
// a read failure, not a crash, when another program shortens the file under
// it.
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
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
    arguments.insert(arguments.begin(), MACRO2TEXT_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Child child;
    EXPECT_EQ(::posix_spawn(&child.pid, MACRO2TEXT_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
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
    return ended;
}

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

// The listing is ten times the macro: the child is in the middle of the
// first window when its output pipe is full. The file then loses all but
// its header, and the child, let on, meets the pages that are gone.
TEST(MappedInput, FileShortenedWhileReadIsAReadFailure)
{
    const Folder folder;
    const auto path = folder.path / "shortened.macro";
    write_whole(path, macro_of(long_text()));
    constexpr int OUTPUT_ROOM = 4096;
    Child child = start(folder, {"--events", path.filename().string()}, -1, OUTPUT_ROOM);
    // Waits until the pipe is full: the child is then blocked in a write.
    for (int waiting = 0;; ++waiting) {
        int available = 0;
        ASSERT_EQ(::ioctl(child.output, FIONREAD, &available), 0);
        if (available >= OUTPUT_ROOM)
            break;
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, WNOHANG), 0) << "the child ended before its output was full";
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 1);
    }
    ASSERT_EQ(::truncate(path.c_str(), 16), 0);
    const Ended ended = finish(child);
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.errors, test_files::read_whole(fs::path(EXPECTED_PATH) / "macro2text" / "file_shortened_while_read.err"));
    EXPECT_EQ(ended.output.rfind("           0  header\n", 0), 0u) << "the listing starts as the file did";
}

}  // namespace
