// What the streams ask of Windows (system_calls.h): the C runtime's
// descriptors, wide names, and the console's handler, which runs on a
// thread of its own.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>

#include "system/system_calls.h"

namespace t2m {

namespace {

// The C runtime's calls take an unsigned int count; stay well inside it.
constexpr std::size_t MAX_TRANSFER = 1u << 30;

// A name as the wide file functions take it. The command line was made
// UTF-8 from the wide one, so the conversion is exact.
struct WideName {
    wchar_t text[MAX_PATH_SIZE];
};

bool widen(const char* name, WideName& wide)
{
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.text, MAX_PATH_SIZE) > 0;
}

// The output file's names as the wide calls take them.
WideName final_wide;
WideName temporary_wide;

// The console calls its handler on a thread of its own while the main thread
// may be writing the file: the two take turns on the file through this lock,
// so the handler never closes a descriptor that a write is using.
CRITICAL_SECTION file_lock;
INIT_ONCE file_lock_made = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK make_file_lock(INIT_ONCE*, void*, void**)
{
    InitializeCriticalSection(&file_lock);
    return TRUE;
}

CRITICAL_SECTION& lock()
{
    InitOnceExecuteOnce(&file_lock_made, make_file_lock, nullptr, nullptr);
    return file_lock;
}

// Ctrl+C, Ctrl+Break, a closed console window, a logoff or a shutdown:
// the file goes, then the process ends as the console's own handler ends it.
BOOL WINAPI remove_temporary_and_end(DWORD)
{
    EnterCriticalSection(&lock());
    if (temporary_exists != 0) {
        // Windows removes no file that is open.
        _close(output_file.descriptor);
        _wunlink(temporary_wide.text);
        temporary_exists = 0;
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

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

}  // namespace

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

bool is_path_separator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

void catch_interruptions()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    SetConsoleCtrlHandler(remove_temporary_and_end, TRUE);
}

void hold_interruptions()
{
    EnterCriticalSection(&lock());
}

void release_interruptions()
{
    LeaveCriticalSection(&lock());
}

// A write to the temporary file takes its turn with the console's handler.
bool take_write_turn(int fd)
{
    const bool taken = temporary_exists != 0 && fd == output_file.descriptor;
    if (taken)
        EnterCriticalSection(&lock());
    return taken;
}

void end_write_turn(bool taken)
{
    if (taken)
        LeaveCriticalSection(&lock());
}

OutputTarget look_at_output(const char* path)
{
    if (!widen(path, final_wide))
        return {EINVAL, OutputTarget::Kind::Absent, false, -1, 0};
    struct _stat64 status {};
    const bool exists = _wstat64(final_wide.text, &status) == 0;
    if (!exists && errno != ENOENT)
        return {errno, OutputTarget::Kind::Absent, false, -1, 0};
    const unsigned type = exists ? status.st_mode & S_IFMT : 0;
    // A device (CON, NUL) or a pipe has no folder to hold a temporary file.
    const OutputTarget::Kind kind = type == S_IFDIR                                     ? OutputTarget::Kind::Folder
                                    : (exists && type != S_IFREG) || names_a_device(final_wide.text)
                                        ? OutputTarget::Kind::Device
                                    : exists ? OutputTarget::Kind::File
                                             : OutputTarget::Kind::Absent;
    return {0, kind, exists, -1, 0};
}

int may_write(const char*)
{
    return _waccess(final_wide.text, 2) == 0 ? 0 : errno;
}

int open_directly(const char*, const OutputTarget&)
{
    return _wopen(final_wide.text, _O_WRONLY | _O_BINARY);
}

// No links to follow: the name given is the one replaced.
int find_final_path(const char*)
{
    return 0;
}

// Named as on other systems: the prefix and six characters that no file
// there has yet.
int create_temporary(const char* prefix, const OutputTarget&)
{
    unsigned name = static_cast<unsigned>(GetCurrentProcessId()) * 2654435761u + static_cast<unsigned>(GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt, name = name * 1664525u + 1013904223u) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06X", name & 0xFFFFFFu);
        if (!make_temporary_path(prefix, suffix) || !widen(output_file.temporary_path, temporary_wide))
            return ENAMETOOLONG;
        const int fd =
            _wopen(temporary_wide.text, _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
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
    if (MoveFileExW(temporary_wide.text, final_wide.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return error_of_system(GetLastError());
    return 0;
}

void remove_temporary()
{
    (void)_wunlink(temporary_wide.text);
}

// ---- std_streams.h, as Windows does it ----

char** arguments_in_utf8(int argc, char** argv)
{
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
}

void set_binary_input()
{
    _setmode(input_fd, _O_BINARY);
}

void set_binary_output(OutputStream stream)
{
    _setmode(stream.descriptor, _O_BINARY);
}

void set_text_output(OutputStream stream)
{
    _setmode(stream.descriptor, _O_TEXT);
}

int open_input(const char* path)
{
    WideName wide;
    if (!widen(path, wide))
        return EINVAL;
    const int fd = _wopen(wide.text, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return errno;
    input_fd = fd;
    return 0;
}

MappedData map_data_file(const char* path)
{
    WideName wide;
    if (!widen(path, wide))
        return {nullptr, 0, EINVAL};
    const HANDLE file = CreateFileW(wide.text, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {nullptr, 0, error_of_system(GetLastError())};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        const int error = error_of_system(GetLastError());
        CloseHandle(file);
        return {nullptr, 0, error};
    }
    static const unsigned char empty = 0;
    if (size.QuadPart == 0) {
        CloseHandle(file);
        return {&empty, 0, 0};
    }
    // Windows refuses to shorten a file that is mapped: the view stays whole.
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const int mapping_error = mapping == nullptr ? error_of_system(GetLastError()) : 0;
    CloseHandle(file);
    if (mapping == nullptr)
        return {nullptr, 0, mapping_error};
    const void* bytes = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    const int view_error = bytes == nullptr ? error_of_system(GetLastError()) : 0;
    CloseHandle(mapping);
    if (bytes == nullptr)
        return {nullptr, 0, view_error};
    return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(size.QuadPart), 0};
}

bool program_folder(char* folder, std::size_t capacity)
{
    wchar_t wide[MAX_PATH_SIZE];
    const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH_SIZE);
    if (length == 0 || length >= MAX_PATH_SIZE)
        return false;
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, folder, static_cast<int>(capacity), nullptr, nullptr);
    if (size <= 0)
        return false;
    folder[folder_size(folder)] = '\0';
    return folder[0] != '\0';
}

// Windows refuses to shorten a file that a process has mapped, so mapping
// would be safe here; reading is what the input gets for now.
MappedFeed feed_mapped_input(TakeInput, void*)
{
    return {MappedFeed::End::Unmapped, 0};
}

namespace {

// The identity of the file on disk behind `handle`: false where it is no
// such file (a console, a pipe, NUL) or cannot be looked at.
bool disk_file_of(HANDLE handle, BY_HANDLE_FILE_INFORMATION& file)
{
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &file) != 0;
}

bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

bool is_input_file(const char* path)
{
    BY_HANDLE_FILE_INFORMATION input_file{};
    if (!disk_file_of(reinterpret_cast<HANDLE>(_get_osfhandle(input_fd)), input_file))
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
    return looked && same_file(named_file, input_file);
}

bool stream_writes_input(OutputStream stream)
{
    BY_HANDLE_FILE_INFORMATION input_file{};
    BY_HANDLE_FILE_INFORMATION stream_file{};
    return disk_file_of(reinterpret_cast<HANDLE>(_get_osfhandle(input_fd)), input_file) &&
           disk_file_of(reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor)), stream_file) &&
           same_file(input_file, stream_file);
}

bool output_is_terminal(OutputStream stream)
{
    // _isatty is also true of NUL; only a console is a terminal here.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor));
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

// A closed pipe fails the write to it on Windows: nothing to catch, and the
// failure is the caller's to report.
void catch_broken_pipes() {}

void end_at_broken_pipe(int) {}

int write_message(const char* text, std::size_t size)
{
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
    return write_all(2, reinterpret_cast<const unsigned char*>(text), size);
}

}  // namespace t2m
