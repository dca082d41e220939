// The one place that talks to the operating system: the three standard
// streams of the process through their file descriptors, a file read in place
// of standard input, and a file written whole in place of standard output.
#include "system/std_streams.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <sys/stat.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace t2m {

namespace {

// Standard input, or the file opened in its place.
int input_fd = 0;

constexpr std::size_t MAX_PATH_SIZE = 8192;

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

// A name as the wide file functions take it. The command line was made
// UTF-8 from the wide one, so the conversion is exact.
struct WideName {
    wchar_t text[MAX_PATH_SIZE];
};

bool widen(const char* name, WideName& wide)
{
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.text, MAX_PATH_SIZE) > 0;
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

#ifndef _WIN32
// Whether the process started with the default action for SIGPIPE.
bool broken_pipe_kills = false;
#endif

// The file written in place of standard output. Its paths are kept here,
// not passed, because the signal handler must find the temporary one.
struct OutputFile {
    int descriptor = -1;
    char final_path[MAX_PATH_SIZE];  // the name the file takes at the end, links followed
    char temporary_path[MAX_PATH_SIZE];
    char folder[MAX_PATH_SIZE];  // where the temporary file is made, for messages
#ifdef _WIN32
    WideName final_wide;
    WideName temporary_wide;
#endif
};
OutputFile output_file;
// Set while the temporary file exists; read by the signal handler, and on
// Windows by the console's handler on a thread of its own: an atomic that
// needs no lock is safe for both. A device, a pipe or a standard stream is
// written directly, without one.
std::atomic<int> temporary_exists{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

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

// The folder of the final path as a message names it: without its last
// separator, "." when the name has none.
void name_folder()
{
    std::size_t size = folder_size(output_file.final_path);
    if (size == 0) {
        std::memcpy(output_file.folder, ".", 2);
        return;
    }
    if (size > 1 && output_file.final_path[size - 1] != ':')
        --size;
    std::memcpy(output_file.folder, output_file.final_path, size);
    output_file.folder[size] = 0;
}

// The name of the temporary file: the final path's folder, the prefix, and
// `suffix` (six characters).
bool make_temporary_path(const char* prefix, const char* suffix)
{
    const std::size_t size = folder_size(output_file.final_path);
    const std::size_t prefix_size = std::strlen(prefix);
    if (size + prefix_size + 7 > MAX_PATH_SIZE)
        return false;
    std::memcpy(output_file.temporary_path, output_file.final_path, size);
    std::memcpy(output_file.temporary_path + size, prefix, prefix_size);
    std::memcpy(output_file.temporary_path + size + prefix_size, suffix, 7);
    return true;
}

#ifdef _WIN32

// The console calls its handler on a thread of its own while the main thread
// may be writing the file: the two take turns on the file through this lock,
// so the handler never closes a descriptor that a write is using.
CRITICAL_SECTION file_lock;

struct InterruptionsHeld {
};
InterruptionsHeld hold_interruptions()
{
    EnterCriticalSection(&file_lock);
    return {};
}
void release_interruptions(const InterruptionsHeld&)
{
    LeaveCriticalSection(&file_lock);
}

// Ctrl+C, Ctrl+Break, a closed console window, a logoff or a shutdown:
// the file goes, then the process ends as the console's own handler ends it.
BOOL WINAPI remove_temporary_and_end(DWORD)
{
    EnterCriticalSection(&file_lock);
    if (temporary_exists != 0) {
        // Windows removes no file that is open.
        _close(output_file.descriptor);
        _wunlink(output_file.temporary_wide.text);
        temporary_exists = 0;
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

void catch_interruptions()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    SetConsoleCtrlHandler(remove_temporary_and_end, TRUE);
}

struct WriteTurn {
    bool taken;
};

// A write to the temporary file takes its turn with the console's handler.
WriteTurn take_write_turn(int fd)
{
    const bool taken = temporary_exists != 0 && fd == output_file.descriptor;
    if (taken)
        EnterCriticalSection(&file_lock);
    return {taken};
}

void end_write_turn(WriteTurn turn)
{
    if (turn.taken)
        LeaveCriticalSection(&file_lock);
}

#else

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

// Holds every signal back while the temporary file comes and goes, so that
// the handler never sees it half made or already renamed.
struct InterruptionsHeld {
    sigset_t previous;
};
InterruptionsHeld hold_interruptions()
{
    sigset_t held;
    sigfillset(&held);
    InterruptionsHeld state{};
    ::sigprocmask(SIG_BLOCK, &held, &state.previous);
    return state;
}
void release_interruptions(const InterruptionsHeld& state)
{
    ::sigprocmask(SIG_SETMASK, &state.previous, nullptr);
}

// A signal handler only unlinks a name: writes need no turn here.
struct WriteTurn {
};
WriteTurn take_write_turn(int)
{
    return {};
}
void end_write_turn(WriteTurn) {}

#endif

int write_all(int fd, const unsigned char* data, std::size_t size)
{
    const WriteTurn turn = take_write_turn(fd);
    int error = 0;
    while (size > 0) {
        const long written = system_write(fd, data, size);
        if (written < 0) {
            error = errno;
            if (should_retry(error, fd, true)) {
                error = 0;
                continue;
            }
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    end_write_turn(turn);
    return error;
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
    unsigned name = static_cast<unsigned>(GetCurrentProcessId()) * 2654435761u + static_cast<unsigned>(GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt, name = name * 1664525u + 1013904223u) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06X", name & 0xFFFFFFu);
        if (!make_temporary_path(prefix, suffix) || !widen(output_file.temporary_path, output_file.temporary_wide))
            return ENAMETOOLONG;
        const int fd = _wopen(output_file.temporary_wide.text, _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL,
                              _S_IREAD | _S_IWRITE);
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
    if (MoveFileExW(output_file.temporary_wide.text, output_file.final_wide.text,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return error_of_system(GetLastError());
    return 0;
}

void remove_temporary()
{
    (void)_wunlink(output_file.temporary_wide.text);
}

// Whether the name opens a device or a pipe rather than a file on a disk:
// NUL and CON are found by no stat, in any folder.
bool names_a_device(const wchar_t* name)
{
    const HANDLE handle = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK;
}

#else

// Creates the temporary file beside the final one, with the mode that the
// file has now, or the one a new file gets.
int create_temporary(const char* prefix, mode_t mode)
{
    if (!make_temporary_path(prefix, "XXXXXX"))
        return ENAMETOOLONG;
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

void remove_temporary()
{
    (void)::unlink(output_file.temporary_path);
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Follows the symbolic links from `path` to the name that holds the data,
// even when the last link points at nothing yet: that name is then the one
// to create. Puts it in the final path.
int follow_links(const char* path)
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

#endif

// Takes `fd` (or the error of the call that failed to give one) as the
// output, written without a temporary file.
OutputOpening write_directly(int fd, OutputStream* stream)
{
    if (fd < 0)
        return {errno, false};
    output_file.descriptor = fd;
    *stream = OutputStream{fd};
    return {0, false};
}

}  // namespace

char** arguments_in_utf8(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count != argc)
        return argv;
    auto** arguments = static_cast<char**>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(char*)));
    for (int index = 0; arguments != nullptr && index < count; ++index) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, nullptr, 0, nullptr, nullptr);
        arguments[index] = size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
        if (arguments[index] == nullptr ||
            WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, arguments[index], size, nullptr, nullptr) <= 0)
            return argv;
    }
    LocalFree(wide);
    return arguments != nullptr ? arguments : argv;
#else
    (void)argc;
    return argv;
#endif
}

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
    WideName wide;
    if (!widen(path, wide))
        return EINVAL;
    const int fd = _wopen(wide.text, _O_RDONLY | _O_BINARY);
#else
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        return errno;
#ifndef _WIN32
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
#endif
    input_fd = fd;
    return 0;
}

bool is_input_file(const char* path)
{
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION input_file{};
    const HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(input_fd));
    if (input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(input, &input_file))
        return false;
    WideName wide;
    if (!widen(path, wide))
        return false;
    const HANDLE named = CreateFileW(wide.text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION named_file{};
    const bool looked = GetFileInformationByHandle(named, &named_file) != 0;
    CloseHandle(named);
    return looked && named_file.dwVolumeSerialNumber == input_file.dwVolumeSerialNumber &&
           named_file.nFileIndexHigh == input_file.nFileIndexHigh &&
           named_file.nFileIndexLow == input_file.nFileIndexLow;
#else
    struct stat input {};
    struct stat named {};
    return ::fstat(input_fd, &input) == 0 && S_ISREG(input.st_mode) && ::stat(path, &named) == 0 &&
           named.st_dev == input.st_dev && named.st_ino == input.st_ino;
#endif
}

bool output_is_terminal(OutputStream stream)
{
#ifdef _WIN32
    // _isatty is also true of NUL; only a console is a terminal here.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor));
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
#else
    return ::isatty(stream.descriptor) != 0;
#endif
}

OutputOpening open_output_file(const char* path, const char* temporary_prefix, OutputStream* stream)
{
#ifdef _WIN32
    static bool lock_made = false;
    if (!lock_made)
        InitializeCriticalSection(&file_lock);
    lock_made = true;
#endif
    if (*path == 0)
        return {ENOENT, false};
    if (!copy_path(output_file.final_path, path))
        return {ENAMETOOLONG, false};
#ifdef _WIN32
    if (!widen(path, output_file.final_wide))
        return {EINVAL, false};
    struct _stat64 status {};
    const bool exists = _wstat64(output_file.final_wide.text, &status) == 0;
    if (!exists && errno != ENOENT)
        return {errno, false};
    if (exists && (status.st_mode & S_IFMT) == S_IFDIR)
        return {EISDIR, false};
    if (exists && _waccess(output_file.final_wide.text, 2) != 0)
        return {errno, false};
    if ((exists && (status.st_mode & S_IFMT) != S_IFREG) || names_a_device(output_file.final_wide.text)) {
        // A device (CON, NUL) or a pipe has no folder to hold a temporary
        // file, and is written as a redirection writes it.
        return write_directly(_wopen(output_file.final_wide.text, _O_WRONLY | _O_BINARY), stream);
    }
    name_folder();
    const InterruptionsHeld held = hold_interruptions();
    const int error = create_temporary(temporary_prefix);
#else
    struct stat status {};
    const bool exists = ::stat(path, &status) == 0;
    if (!exists && errno != ENOENT)
        return {errno, false};
    if (exists && S_ISDIR(status.st_mode))
        return {EISDIR, false};
    // The file that standard output or standard error already writes
    // (`-o /dev/stdout`, appended to or shared with other output) is written
    // through that descriptor, where the run's other bytes go.
    const int standard_stream = exists ? standard_stream_of(status) : -1;
    if (standard_stream >= 0)
        return write_directly(::fcntl(standard_stream, F_DUPFD_CLOEXEC, 3), stream);
    // A file that may not be written is not replaced either, as a
    // redirection would not write it.
    if (exists && ::access(path, W_OK) != 0)
        return {errno, false};
    if (exists && !S_ISREG(status.st_mode)) {
        // A terminal, a pipe or a device has no folder to hold a temporary
        // file, and is written as a redirection writes it.
        return write_directly(::open(path, O_WRONLY | O_CLOEXEC), stream);
    }
    // A link stays a link: the temporary file goes beside its final target,
    // which is replaced, or created when the link points at nothing yet.
    const int followed = follow_links(path);
    if (followed != 0)
        return {followed, false};
    name_folder();
    const InterruptionsHeld held = hold_interruptions();
    const int error = create_temporary(temporary_prefix, exists ? status.st_mode & 07777 : new_file_mode());
#endif
    if (error == 0) {
        temporary_exists = 1;
        catch_interruptions();
        *stream = OutputStream{output_file.descriptor};
    }
    release_interruptions(held);
    // The folder refused the new file although the file itself is there
    // and may be written (a file not there yet is refused as a redirection
    // would refuse it).
    return {error, exists && (error == EACCES || error == EPERM)};
}

const char* output_file_folder()
{
    return output_file.folder;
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
        remove_temporary();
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
        remove_temporary();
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
    // Only a direct output meets a broken pipe, never a temporary file; it
    // goes all the same if there is one.
    if (error == EPIPE && broken_pipe_kills) {
        if (temporary_exists != 0)
            discard_output_file();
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

int write_message(const char* text, std::size_t size)
{
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0) {
        static wchar_t wide[2 * MAX_PATH_SIZE + 2048];
        const int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), wide,
                                              static_cast<int>(sizeof wide / sizeof wide[0]));
        DWORD written = 0;
        if (count > 0 && WriteConsoleW(handle, wide, static_cast<DWORD>(count), &written, nullptr) != 0)
            return 0;
    }
#endif
    return write_all(2, reinterpret_cast<const unsigned char*>(text), size);
}

const char* system_reason(int error)
{
    return std::strerror(error);
}

}  // namespace t2m
