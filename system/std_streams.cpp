// The one place that talks to the operating system: the three standard
// streams of the process, through their file descriptors.
#include "system/std_streams.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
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
