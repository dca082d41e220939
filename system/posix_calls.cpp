// What the streams ask of a POSIX system (system_calls.h): descriptors,
// signals, links and modes.
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/system_calls.h"

namespace t2m {

namespace {

// Whether the process started with the default action for SIGPIPE.
bool broken_pipe_kills = false;

// The signals held back by hold_interruptions, to be restored.
sigset_t signals_before_hold;

// Every signal whose default action ends the process (all but SIGKILL, which
// nothing can catch), so that none of them leaves the temporary file behind.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

template <typename Action>
void for_each_ending_signal(Action action)
{
    for (const int signal_number : ENDING_SIGNALS)
        action(signal_number);
#ifdef SIGRTMIN
    // The real-time signals end the process too.
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        action(signal_number);
#endif
}

extern "C" void remove_temporary_and_end(int signal_number)
{
    if (temporary_exists != 0)
        ::unlink(output_file.temporary_path);
    // The signal's own action now, so that the caller sees how the run
    // ended. It is blocked in here and arrives as the handler returns.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    ::raise(signal_number);
}

// The window of the input mapped while `take` reads it. Another program
// may truncate the file meanwhile: the pages past its new end then raise
// SIGBUS, which jumps back out of `take` to report the loss instead of
// ending the process. The jump skips the frames of `take` without running
// anything of theirs: it is sound only because nothing on that path (the
// player and the sink it writes to) holds a destructor or a lock, and
// everything it leaves half done is dropped with the run.
constexpr std::size_t MAPPED_WINDOW_SIZE = 1024 * 1024;
const unsigned char* volatile mapped_window = nullptr;
volatile std::size_t mapped_window_size = 0;
sigjmp_buf input_lost;
struct sigaction bus_action_before {};

extern "C" void leave_lost_input(int signal_number, siginfo_t* info, void*)
{
    const auto* address = static_cast<const unsigned char*>(info->si_addr);
    const unsigned char* window = mapped_window;
    // Only a fault that the kernel raised (si_code > 0) on the window is the
    // file's loss; a SIGBUS sent by kill or raise has an address of nothing.
    if (info->si_code > 0 && window != nullptr && address >= window && address < window + mapped_window_size)
        siglongjmp(input_lost, 1);
    // Not the input's: the action it had before takes it. A fault comes
    // again as the handler returns; a sent signal is sent again, and
    // arrives once the handler returns.
    ::sigaction(signal_number, &bus_action_before, nullptr);
    if (info->si_code <= 0)
        ::raise(signal_number);
}

// Hands one mapped window to `take`: 1 taken, 0 declined, -1 the file lost
// bytes under it.
int take_window(const unsigned char* window, std::size_t size, std::size_t skipped, TakeInput take, void* context)
{
    struct sigaction action {};
    action.sa_sigaction = leave_lost_input;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &bus_action_before);
    mapped_window_size = size;
    mapped_window = window;
    volatile int taken = -1;
    if (sigsetjmp(input_lost, 1) == 0)
        taken = take(context, std::span<const unsigned char>(window + skipped, size - skipped)) ? 1 : 0;
    mapped_window = nullptr;
    ::sigaction(SIGBUS, &bus_action_before, nullptr);
    return taken;
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The standard stream (1 or 2) that already writes the file of `status`, or -1.
int standard_stream_of(const struct stat& status)
{
    for (const int fd : {1, 2}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == status.st_dev && stream.st_ino == status.st_ino)
            return fd;
    }
    return -1;
}

}  // namespace

long system_read(int fd, unsigned char* buffer, std::size_t capacity)
{
    return ::read(fd, buffer, capacity);
}

long system_write(int fd, const unsigned char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

// A descriptor shared in non-blocking mode answers EAGAIN instead of waiting;
// wait for it here, as a blocking one would.
bool wait_until_ready(int fd, bool for_writing)
{
    pollfd request{fd, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
    return ::poll(&request, 1, -1) >= 0 || errno == EINTR;
}

bool is_path_separator(char c)
{
    return c == '/';
}

// Catches the ending signals that still have their default action: one that
// the caller ignores stays ignored (nohup), and one that a tool has taken
// (a sanitizer's crash report) stays its.
void catch_interruptions()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    for_each_ending_signal([](int signal_number) {
        struct sigaction previous {};
        if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
            (previous.sa_flags & SA_SIGINFO) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = remove_temporary_and_end;
        sigfillset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
    });
}

void hold_interruptions()
{
    sigset_t held;
    sigfillset(&held);
    ::sigprocmask(SIG_BLOCK, &held, &signals_before_hold);
}

void release_interruptions()
{
    ::sigprocmask(SIG_SETMASK, &signals_before_hold, nullptr);
}

// A signal handler only unlinks a name: writes need no turn here.
bool take_write_turn(int)
{
    return false;
}

void end_write_turn(bool) {}

OutputTarget look_at_output(const char* path)
{
    struct stat status {};
    if (::stat(path, &status) != 0)
        return {errno == ENOENT ? 0 : errno, OutputTarget::Kind::Absent, false, -1, 0};
    const int stream = standard_stream_of(status);
    const OutputTarget::Kind kind = S_ISDIR(status.st_mode) ? OutputTarget::Kind::Folder
                                    : stream >= 0           ? OutputTarget::Kind::Stream
                                    : S_ISREG(status.st_mode) ? OutputTarget::Kind::File
                                                              : OutputTarget::Kind::Device;
    return {0, kind, true, stream, static_cast<unsigned>(status.st_mode & 07777)};
}

int may_write(const char* path)
{
    return ::access(path, W_OK) == 0 ? 0 : errno;
}

int open_directly(const char* path, const OutputTarget& target)
{
    if (target.kind == OutputTarget::Kind::Stream)
        return ::fcntl(target.stream, F_DUPFD_CLOEXEC, 3);
    return ::open(path, O_WRONLY | O_CLOEXEC);
}

// Follows the symbolic links from `path` to the name that holds the data,
// even when the last link points at nothing yet: that name is then the one
// to create.
int find_final_path(const char* path)
{
    char current[MAX_PATH_SIZE];
    if (!copy_path(current, path))
        return ENAMETOOLONG;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        const bool missing = ::lstat(current, &status) != 0;
        if (missing && errno != ENOENT)
            return errno;
        if (missing || !S_ISLNK(status.st_mode))
            return copy_path(output_file.final_path, current) ? 0 : ENAMETOOLONG;
        char target[MAX_PATH_SIZE];
        const ssize_t size = ::readlink(current, target, sizeof target - 1);
        if (size < 0)
            return errno;
        target[size] = 0;
        // A relative target is relative to the link's folder.
        const std::size_t folder = target[0] == '/' ? 0 : folder_size(current);
        if (folder + static_cast<std::size_t>(size) + 1 > MAX_PATH_SIZE)
            return ENAMETOOLONG;
        std::memmove(current + folder, target, static_cast<std::size_t>(size) + 1);
    }
    return ELOOP;
}

// With the mode that the file has now, or the one a new file gets.
int create_temporary(const char* prefix, const OutputTarget& target)
{
    if (!make_temporary_path(prefix, "XXXXXX"))
        return ENAMETOOLONG;
    const int fd = ::mkostemp(output_file.temporary_path, O_CLOEXEC);
    if (fd < 0)
        return errno;
    (void)::fchmod(fd, target.exists ? static_cast<mode_t>(target.mode) : new_file_mode());
    output_file.descriptor = fd;
    return 0;
}

int close_descriptor(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int flush_to_disk(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int rename_over_final()
{
    return ::rename(output_file.temporary_path, output_file.final_path) == 0 ? 0 : errno;
}

void remove_temporary()
{
    (void)::unlink(output_file.temporary_path);
}

// ---- std_streams.h, as POSIX does it ----

char** arguments_in_utf8(int, char** argv)
{
    return argv;
}

void set_binary_input() {}

void set_binary_output(OutputStream) {}

void set_text_output(OutputStream) {}

int open_input(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    input_fd = fd;
    return 0;
}

MappedFeed feed_mapped_input(TakeInput take, void* context)
{
    struct stat status {};
    off_t offset = ::lseek(input_fd, 0, SEEK_CUR);
    if (offset < 0 || ::fstat(input_fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {MappedFeed::End::Unmapped, 0};
    const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
    // The file may be truncated at any time. Its size is taken again after
    // each window, for the next one, so that bytes the file no longer has
    // are never mapped, and a file smaller than when the window was mapped
    // (its last page then reads as zeros up to the page's end, the rest
    // faults) is said as shortened, whatever the player made of its zeros.
    off_t size = status.st_size;
    for (;;) {
        // At the end as the file stood: the rest, if it grows, is read.
        if (offset >= size)
            return {MappedFeed::End::Unmapped, 0};
        const off_t start = offset / page * page;
        const std::size_t window_size = static_cast<std::size_t>(std::min<off_t>(size - start, MAPPED_WINDOW_SIZE));
        void* window = ::mmap(nullptr, window_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, input_fd, start);
        if (window == MAP_FAILED)
            return {MappedFeed::End::Unmapped, 0};
        const int taken = take_window(static_cast<const unsigned char*>(window), window_size,
                                      static_cast<std::size_t>(offset - start), take, context);
        ::munmap(window, window_size);
        offset = start + static_cast<off_t>(window_size);
        if (taken < 0)
            return {MappedFeed::End::Failed, INPUT_SHRANK};
        if (::fstat(input_fd, &status) != 0)
            return {MappedFeed::End::Failed, errno};
        if (status.st_size < size)
            return {MappedFeed::End::Failed, INPUT_SHRANK};
        size = status.st_size;
        // The input's offset follows what was handed on, as reading moves it.
        if (::lseek(input_fd, offset, SEEK_SET) < 0 && taken > 0)
            return {MappedFeed::End::Failed, errno};
        if (taken == 0)
            return {MappedFeed::End::Declined, 0};
    }
}

MappedData map_data_file(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, 0, errno};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
        ::close(fd);
        return {nullptr, 0, error};
    }
    static const unsigned char empty = 0;
    if (status.st_size == 0) {
        ::close(fd);
        return {&empty, 0, 0};
    }
    // Replaced by a new file, as packages are, the file stays as it was mapped.
    void* bytes = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int error = bytes == MAP_FAILED ? errno : 0;
    ::close(fd);
    if (error != 0)
        return {nullptr, 0, error};
    return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(status.st_size), 0};
}

bool program_folder(char* folder, std::size_t capacity)
{
#ifdef __linux__
    const ssize_t size = ::readlink("/proc/self/exe", folder, capacity);
    if (size <= 0 || static_cast<std::size_t>(size) >= capacity)
        return false;
    folder[size] = '\0';
    folder[folder_size(folder)] = '\0';
    return folder[0] != '\0';
#else
    (void)folder;
    (void)capacity;
    return false;
#endif
}

bool is_input_file(const char* path)
{
    struct stat input {};
    struct stat named {};
    return ::fstat(input_fd, &input) == 0 && S_ISREG(input.st_mode) && ::stat(path, &named) == 0 &&
           named.st_dev == input.st_dev && named.st_ino == input.st_ino;
}

bool stream_writes_input(OutputStream stream)
{
    struct stat input {};
    struct stat written {};
    return ::fstat(input_fd, &input) == 0 && S_ISREG(input.st_mode) && ::fstat(stream.descriptor, &written) == 0 &&
           written.st_dev == input.st_dev && written.st_ino == input.st_ino;
}

bool output_is_terminal(OutputStream stream)
{
    return ::isatty(stream.descriptor) != 0;
}

void catch_broken_pipes()
{
    // A closed pipe then fails the one write to it instead of ending the process.
    broken_pipe_kills = std::signal(SIGPIPE, SIG_IGN) == SIG_DFL;
}

void end_at_broken_pipe(int error)
{
    // Only a direct output meets a broken pipe, never a temporary file; it
    // goes all the same if there is one.
    if (error == EPIPE && broken_pipe_kills) {
        if (temporary_exists != 0)
            discard_output_file();
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
}

int write_message(const char* text, std::size_t size)
{
    return write_all(2, reinterpret_cast<const unsigned char*>(text), size);
}

}  // namespace t2m
