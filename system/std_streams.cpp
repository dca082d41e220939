// The one place that talks to the operating system: the three standard
// streams of the process through their file descriptors, a file read in place
// of standard input, and a file written whole in place of standard output.
#include "system/std_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// Standard input, or the file opened in its place.
int input_fd = 0;

#ifdef _WIN32

// The C runtime's calls take an unsigned int count; stay well inside it.
constexpr std::size_t MAX_TRANSFER = 1u << 30;

long system_read(int fd, unsigned char* buffer, std::size_t capacity)
{
    return _read(fd, buffer, static_cast<unsigned>(capacity < MAX_TRANSFER ? capacity : MAX_TRANSFER));
}

long system_write(int fd, const unsigned char* data, std::size_t size)
{
    // On a text-mode descriptor (standard error) the runtime writes each line
    // feed as CR LF.
    return _write(fd, data, static_cast<unsigned>(size < MAX_TRANSFER ? size : MAX_TRANSFER));
}

bool wait_until_ready(int, bool)
{
    return false;
}

#else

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

#endif

bool should_retry(int error, int fd, bool for_writing)
{
    if (error == EINTR)
        return true;
    return (error == EAGAIN || error == EWOULDBLOCK) && wait_until_ready(fd, for_writing);
}

int write_all(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const long written = system_write(fd, data, size);
        if (written < 0) {
            const int error = errno;
            if (should_retry(error, fd, true))
                continue;
            return error;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

#ifndef _WIN32
// Whether the process started with the default action for SIGPIPE.
bool broken_pipe_kills = false;
#endif

// The file written in place of standard output. Its paths are kept here,
// not passed, because the signal handler must find the temporary one.
constexpr std::size_t MAX_PATH_SIZE = 8192;
struct OutputFile {
    int descriptor = -1;
    char final_path[MAX_PATH_SIZE];  // the name the file takes at the end
    char temporary_path[MAX_PATH_SIZE];
};
OutputFile output_file;
// Set while the temporary file exists; read by the signal handler. A device
// or a pipe is written directly, without one.
volatile std::sig_atomic_t temporary_exists = 0;

// The signals that end a run early and must not leave a temporary file.
#ifdef _WIN32
constexpr int INTERRUPTIONS[] = {SIGINT, SIGBREAK, SIGTERM};
#else
constexpr int INTERRUPTIONS[] = {SIGINT, SIGTERM, SIGHUP};
#endif

extern "C" void remove_temporary_and_end(int signal_number)
{
    if (temporary_exists != 0) {
#ifdef _WIN32
        // Windows removes no file that is open; the runtime calls this
        // handler on a thread of its own.
        _close(output_file.descriptor);
        _unlink(output_file.temporary_path);
#else
        ::unlink(output_file.temporary_path);
#endif
    }
    // The signal's own action now, so that the caller sees how the run ended.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Catches the interruptions that the process does not ignore (a run under
// nohup keeps ignoring SIGHUP).
void catch_interruptions()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    for (const int signal_number : INTERRUPTIONS) {
#ifdef _WIN32
        if (std::signal(signal_number, remove_temporary_and_end) == SIG_IGN)
            std::signal(signal_number, SIG_IGN);
#else
        struct sigaction previous {};
        ::sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = remove_temporary_and_end;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
#endif
    }
}

// Holds the interruptions back while the temporary file comes and goes, so
// that the handler never sees it half made or already renamed.
#ifdef _WIN32
struct InterruptionsHeld {
};
InterruptionsHeld hold_interruptions()
{
    return {};
}
void release_interruptions(const InterruptionsHeld&) {}
#else
struct InterruptionsHeld {
    sigset_t previous;
};
InterruptionsHeld hold_interruptions()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : INTERRUPTIONS)
        sigaddset(&held, signal_number);
    InterruptionsHeld state{};
    ::sigprocmask(SIG_BLOCK, &held, &state.previous);
    return state;
}
void release_interruptions(const InterruptionsHeld& state)
{
    ::sigprocmask(SIG_SETMASK, &state.previous, nullptr);
}
#endif

bool copy_path(char* out, const char* path)
{
    const std::size_t size = std::strlen(path);
    if (size + 1 > MAX_PATH_SIZE)
        return false;
    std::memcpy(out, path, size + 1);
    return true;
}

// The length of the folder part of `path`, its last separator included.
std::size_t folder_size(const char* path)
{
    std::size_t size = 0;
    for (std::size_t i = 0; path[i] != 0; ++i) {
#ifdef _WIN32
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            size = i + 1;
#else
        if (path[i] == '/')
            size = i + 1;
#endif
    }
    return size;
}

#ifdef _WIN32

// The error numbers of the C runtime for the system's errors that creating
// and renaming a file meet.
int error_of_system(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
        return EINVAL;
    default:
        return EIO;
    }
}

// Creates the temporary file beside the final one, named as on other
// systems: the prefix and six characters that no file there has yet.
int create_temporary(const char* prefix)
{
    const std::size_t size = folder_size(output_file.final_path);
    const std::size_t prefix_size = std::strlen(prefix);
    if (size + prefix_size + 7 > MAX_PATH_SIZE)
        return ENAMETOOLONG;
    unsigned name = static_cast<unsigned>(GetCurrentProcessId()) * 2654435761u + static_cast<unsigned>(GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt, name = name * 1664525u + 1013904223u) {
        std::snprintf(output_file.temporary_path, MAX_PATH_SIZE, "%.*s%s%06X", static_cast<int>(size),
                      output_file.final_path, prefix, name & 0xFFFFFFu);
        const int fd = _open(output_file.temporary_path, _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            output_file.descriptor = fd;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int close_descriptor(int fd)
{
    return _close(fd) == 0 ? 0 : errno;
}

int flush_to_disk(int fd)
{
    return _commit(fd) == 0 ? 0 : errno;
}

int rename_over_final()
{
    if (MoveFileExA(output_file.temporary_path, output_file.final_path,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return error_of_system(GetLastError());
    return 0;
}

int open_directly(const char* path)
{
    const int fd = _open(path, _O_WRONLY | _O_BINARY);
    return fd < 0 ? -errno : fd;
}

#else

// Creates the temporary file beside the final one, with the mode that the
// file has now, or the one a new file gets.
int create_temporary(const char* prefix, mode_t mode)
{
    const std::size_t size = folder_size(output_file.final_path);
    const std::size_t prefix_size = std::strlen(prefix);
    if (size + prefix_size + 7 > MAX_PATH_SIZE)
        return ENAMETOOLONG;
    std::memcpy(output_file.temporary_path, output_file.final_path, size);
    std::memcpy(output_file.temporary_path + size, prefix, prefix_size);
    std::memcpy(output_file.temporary_path + size + prefix_size, "XXXXXX", 7);
    const int fd = ::mkostemp(output_file.temporary_path, O_CLOEXEC);
    if (fd < 0)
        return errno;
    (void)::fchmod(fd, mode);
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

int open_directly(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

#endif

}  // namespace

void set_binary_input()
{
#ifdef _WIN32
    _setmode(input_fd, _O_BINARY);
#endif
}

void set_binary_output(OutputStream stream)
{
#ifdef _WIN32
    _setmode(stream.descriptor, _O_BINARY);
#else
    (void)stream;
#endif
}

void set_text_output(OutputStream stream)
{
#ifdef _WIN32
    _setmode(stream.descriptor, _O_TEXT);
#else
    (void)stream;
#endif
}

int open_input(const char* path)
{
#ifdef _WIN32
    const int fd = _open(path, _O_RDONLY | _O_BINARY);
#else
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        return errno;
    input_fd = fd;
    return 0;
}

bool output_is_terminal()
{
#ifdef _WIN32
    // _isatty is also true of NUL; only a console is a terminal here.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(1));
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
#else
    return ::isatty(1) != 0;
#endif
}

int open_output_file(const char* path, const char* temporary_prefix, OutputStream* stream)
{
    if (*path == 0)
        return ENOENT;
    if (!copy_path(output_file.final_path, path))
        return ENAMETOOLONG;
#ifdef _WIN32
    struct _stat64 status {};
    const bool exists = _stat64(path, &status) == 0;
#else
    struct stat status {};
    const bool exists = ::stat(path, &status) == 0;
#endif
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && (status.st_mode & S_IFMT) == S_IFDIR)
        return EISDIR;
#ifdef _WIN32
    if (exists && _access(path, 2) != 0)
        return errno;
#else
    // A file that may not be written is not replaced either, as a
    // redirection would not write it.
    if (exists && ::access(path, W_OK) != 0)
        return errno;
#endif
    if (exists && (status.st_mode & S_IFMT) != S_IFREG) {
        // A device or a pipe has no folder to hold a temporary file.
        const int fd = open_directly(path);
        if (fd < 0)
            return -fd;
        output_file.descriptor = fd;
        *stream = OutputStream{fd};
        return 0;
    }
    const InterruptionsHeld held = hold_interruptions();
#ifdef _WIN32
    const int error = create_temporary(temporary_prefix);
#else
    // A link keeps pointing at the file: the file it names is replaced.
    char target[PATH_MAX];
    if (exists && ::realpath(path, target) != nullptr && !copy_path(output_file.final_path, target)) {
        release_interruptions(held);
        return ENAMETOOLONG;
    }
    const int error = create_temporary(temporary_prefix, exists ? status.st_mode & 07777 : new_file_mode());
#endif
    if (error == 0) {
        temporary_exists = 1;
        catch_interruptions();
        *stream = OutputStream{output_file.descriptor};
    }
    release_interruptions(held);
    return error;
}

int commit_output_file()
{
    if (temporary_exists == 0)
        return close_descriptor(output_file.descriptor);
    const InterruptionsHeld held = hold_interruptions();
    const int flushed = flush_to_disk(output_file.descriptor);
    const int closed = close_descriptor(output_file.descriptor);
    output_file.descriptor = -1;
    int error = flushed != 0 ? flushed : closed;
    if (error == 0)
        error = rename_over_final();
    if (error != 0)
        (void)std::remove(output_file.temporary_path);
    temporary_exists = 0;
    release_interruptions(held);
    return error;
}

void discard_output_file()
{
    const InterruptionsHeld held = hold_interruptions();
    if (output_file.descriptor >= 0) {
        (void)close_descriptor(output_file.descriptor);
        output_file.descriptor = -1;
    }
    if (temporary_exists != 0)
        (void)std::remove(output_file.temporary_path);
    temporary_exists = 0;
    release_interruptions(held);
}

void catch_broken_pipes()
{
#ifndef _WIN32
    // A closed pipe then fails the one write to it instead of ending the process.
    broken_pipe_kills = std::signal(SIGPIPE, SIG_IGN) == SIG_DFL;
#endif
}

ReadResult read_input(unsigned char* buffer, std::size_t capacity)
{
    for (;;) {
        const long count = system_read(input_fd, buffer, capacity);
        if (count >= 0)
            return {static_cast<std::size_t>(count), 0};
        const int error = errno;
        if (!should_retry(error, input_fd, false))
            return {0, error};
    }
}

void end_at_broken_pipe(int error)
{
#ifndef _WIN32
    if (error == EPIPE && broken_pipe_kills) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
#else
    (void)error;
#endif
}

int write_stream(OutputStream stream, const unsigned char* data, std::size_t size)
{
    return write_all(stream.descriptor, data, size);
}

const char* system_reason(int error)
{
    return std::strerror(error);
}
