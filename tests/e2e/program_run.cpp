// Runs the built text2macro as a child process with its standard streams on pipes.
#include "program_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace {

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The child's peak resident memory so far, from the kernel's high-water mark.
// (The rusage of wait4 is no use here: it also counts the memory of this
// process, which the child shared until it started the program.)
long peak_memory_kib(pid_t child)
{
    const std::string path = "/proc/" + std::to_string(child) + "/status";
    std::FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long peak = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
            break;
    std::fclose(status);
    return peak;
}

}  // namespace

std::function<bool(std::string&)> feed_bytes(std::string input)
{
    return [input = std::move(input), done = false](std::string& chunk) mutable {
        if (done)
            return false;
        chunk += input;
        done = true;
        return true;
    };
}

ProgramRun run_program(const ProgramRunOptions& options)
{
    ProgramRun run;
    // Writes to a child that has gone must fail with EPIPE here, not end the test.
    std::signal(SIGPIPE, SIG_IGN);

    int input_pipe[2];
    int output_pipe[2] = {-1, -1};
    int error_pipe[2];
    if (::pipe2(input_pipe, O_CLOEXEC) != 0 || ::pipe2(error_pipe, O_CLOEXEC) != 0 ||
        (options.output_path == nullptr && !options.output_on_terminal && ::pipe2(output_pipe, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    if (options.output_on_terminal) {
        // The terminal's end as a pipe's two ends: the child writes to the
        // pseudo-terminal, this process reads what reaches its master side,
        // untranslated in raw mode.
        output_pipe[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (output_pipe[0] < 0 || ::grantpt(output_pipe[0]) != 0 || ::unlockpt(output_pipe[0]) != 0) {
            ADD_FAILURE() << "pseudo-terminal: " << std::strerror(errno);
            return run;
        }
        output_pipe[1] = ::open(::ptsname(output_pipe[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios mode{};
        ::tcgetattr(output_pipe[1], &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(output_pipe[1], TCSANOW, &mode);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_pipe[0], 0);
    if (options.output_path != nullptr)
        posix_spawn_file_actions_addopen(&actions, 1, options.output_path,
                                         O_WRONLY | (options.output_appended ? O_APPEND : 0), 0);
    else
        posix_spawn_file_actions_adddup2(&actions, output_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error_pipe[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Every signal has its default action in the child, as in a shell,
    // unless the case asks for SIGPIPE or SIGXFSZ ignored; none is blocked.
    sigset_t default_signals;
    sigfillset(&default_signals);
    if (options.sigpipe_ignored)
        sigdelset(&default_signals, SIGPIPE);
    if (options.file_size_limit != 0 && !options.file_size_signal)
        sigdelset(&default_signals, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> words = {options.program};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // A limit on file sizes is a disk that fills at a known size: the child
    // inherits it, and with SIGXFSZ ignored a write past it fails (EFBIG)
    // instead of ending the process.
    rlimit file_size{};
    ::getrlimit(RLIMIT_FSIZE, &file_size);
    // A signal such as SIGQUIT leaves no core file in the tests' folders.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (options.file_size_limit != 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{options.file_size_limit, file_size.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    pid_t child = 0;
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    std::vector<std::string> added = options.environment;
    for (std::string& variable : added)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    const int spawn_error =
        posix_spawn(&child, options.program, &actions, &attributes, arguments.data(), environment.data());
    if (options.file_size_limit != 0)
        ::setrlimit(RLIMIT_FSIZE, &file_size);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input_pipe[0]);
    close_fd(output_pipe[1]);
    ::close(error_pipe[1]);
    int to_child = input_pipe[1];
    int from_output = output_pipe[0];
    int from_errors = error_pipe[0];
    if (spawn_error != 0) {
        ADD_FAILURE() << "spawn: " << std::strerror(spawn_error);
        close_fd(to_child);
        close_fd(from_output);
        close_fd(from_errors);
        return run;
    }
    ::fcntl(to_child, F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.deadline_seconds);
    std::string pending;
    std::size_t pending_offset = 0;
    bool feeding = true;
    char buffer[1 << 16];
    auto next_sample = std::chrono::steady_clock::now();
    while (from_output >= 0 || from_errors >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= next_sample) {
            run.peak_memory_kib = std::max(run.peak_memory_kib, peak_memory_kib(child));
            next_sample = now + std::chrono::milliseconds(5);
        }
        if (now > deadline) {
            run.timed_out = true;
            ::kill(child, SIGKILL);
            break;
        }
        // The next piece waits until the child has read the one before: a
        // pipe says how many bytes it holds, on either end.
        int unread = 0;
        const bool waiting = options.pieces_read_apart && to_child >= 0 && pending_offset == pending.size() &&
                             ::ioctl(to_child, FIONREAD, &unread) == 0 && unread > 0;
        if (to_child >= 0 && pending_offset == pending.size() && !waiting) {
            pending.clear();
            pending_offset = 0;
            if (feeding)
                feeding = options.feed(pending);
            if (pending.empty() && !feeding)
                close_fd(to_child);
        }
        pollfd watched[3] = {{waiting ? -1 : to_child, POLLOUT, 0}, {from_output, POLLIN, 0}, {from_errors, POLLIN, 0}};
        if (::poll(watched, 3, waiting ? 1 : 100) < 0 && errno != EINTR)
            break;
        if (to_child >= 0 && (watched[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t written = ::write(to_child, pending.data() + pending_offset, pending.size() - pending_offset);
            if (written > 0) {
                pending_offset += static_cast<std::size_t>(written);
                const std::uint64_t before = run.input_size;
                run.input_size += static_cast<std::uint64_t>(written);
                if (options.signal_to_send != 0 && before < options.signal_after_input &&
                    run.input_size >= options.signal_after_input)
                    ::kill(child, options.signal_to_send);
            } else if (written < 0 && errno == EPIPE) {
                close_fd(to_child);  // the child stopped reading: that is its business
            }
        }
        if (from_output >= 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = ::read(from_output, buffer, sizeof buffer);
            if (count <= 0) {
                close_fd(from_output);
            } else {
                const auto size = static_cast<std::size_t>(count);
                if (run.output.size() < options.keep_output)
                    run.output.append(buffer, std::min(size, options.keep_output - run.output.size()));
                if (run.output_size < options.memory_mark_after && run.output_size + size >= options.memory_mark_after)
                    run.peak_memory_at_mark_kib = peak_memory_kib(child);
                run.output_size += size;
                if (run.output_size >= options.close_output_after)
                    close_fd(from_output);
            }
        }
        if (from_errors >= 0 && (watched[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = ::read(from_errors, buffer, sizeof buffer);
            if (count <= 0)
                close_fd(from_errors);
            else
                run.errors.append(buffer, static_cast<std::size_t>(count));
            if (run.errors.size() >= options.close_errors_after)
                close_fd(from_errors);
        }
    }
    close_fd(to_child);
    close_fd(from_output);
    close_fd(from_errors);

    // Both output streams are closed; the child may still be finishing.
    int status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}
