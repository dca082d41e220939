// What the streams' shared logic (std_streams.cpp) asks of the system it
// runs on: each system answers in a file of its own, posix_calls.cpp or
// windows_calls.cpp, and only one of them is built. Inside the system
// folder only; the commands see std_streams.h.
#pragma once

#include <atomic>
#include <cstddef>

#include "system/std_streams.h"

namespace t2m {

inline constexpr std::size_t MAX_PATH_SIZE = 8192;

// Standard input, or the file opened in its place.
extern int input_fd;

// The file written in place of standard output. Its paths are kept here,
// not passed, because the handler of an ending signal (or, on Windows, of
// the console) must find the temporary one.
struct OutputFile {
    int descriptor = -1;
    char final_path[MAX_PATH_SIZE];  // the name the file takes at the end, links followed
    char temporary_path[MAX_PATH_SIZE];
    char folder[MAX_PATH_SIZE];  // where the temporary file is made, for messages
};
extern OutputFile output_file;

// Set while the temporary file exists; read by the signal handler, and on
// Windows by the console's handler on a thread of its own: an atomic that
// needs no lock is safe for both. A device, a pipe or a standard stream is
// written directly, without one.
extern std::atomic<int> temporary_exists;
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// ---- Given by std_streams.cpp to the systems' files ----

// Copies `path` into a path buffer; false where it is too long.
bool copy_path(char* out, const char* path);

// The length of the folder part of `path`, its last separator included.
std::size_t folder_size(const char* path);

// The name of the temporary file: the final path's folder, the prefix, and
// `suffix` (six characters).
bool make_temporary_path(const char* prefix, const char* suffix);

// Writes all of `data` to `fd`, again where a write is cut short or interrupted.
int write_all(int fd, const unsigned char* data, std::size_t size);

// ---- Asked by std_streams.cpp of each system ----

// One call of the system's read and write: the count, or -1 with errno set.
long system_read(int fd, unsigned char* buffer, std::size_t capacity);
long system_write(int fd, const unsigned char* data, std::size_t size);

// Waits until a descriptor shared in non-blocking mode, which answered
// EAGAIN, is ready; false where it cannot wait.
bool wait_until_ready(int fd, bool for_writing);

// Whether `c` ends a folder's part of a path ('/'; on Windows '\\' and ':' too).
bool is_path_separator(char c);

// Holds every ending signal (on Windows, the console's handler) back while
// the temporary file comes and goes, so that the handler never sees it half
// made or already renamed; release_interruptions lets them through again.
// Never nested.
void hold_interruptions();
void release_interruptions();

// A write to `fd` takes its turn with the console's handler where it runs
// on another thread (Windows); gives whether a turn was taken.
bool take_write_turn(int fd);
void end_write_turn(bool taken);

// What the name an output is to be written to stands for now.
struct OutputTarget {
    enum class Kind {
        Absent,  // nothing yet: a file is made
        File,    // a regular file
        Folder,
        Device,  // a terminal, a pipe, a device: written directly
        Stream,  // the file standard output or standard error already writes
    };
    int error;       // 0, or the error that looking at it met
    Kind kind;
    bool exists;     // found by the system's stat (a Device may not be: NUL)
    int stream;      // for Stream: that stream's descriptor (1 or 2)
    unsigned mode;   // for File, where the system has modes: its permissions
};
OutputTarget look_at_output(const char* path);

// Whether the existing file at `path` may be written: 0, or the error.
int may_write(const char* path);

// Opens a Device for writing, or duplicates a Stream: the descriptor, or
// -1 with errno set.
int open_directly(const char* path, const OutputTarget& target);

// Puts in output_file.final_path the name that holds the data (on POSIX,
// symbolic links followed, a dangling one included): 0, or the error.
int find_final_path(const char* path);

// Creates the temporary file beside the final one (its name begins with
// `prefix`), with the target's permissions or those a new file gets, and
// puts its descriptor in output_file.descriptor: 0, or the error.
int create_temporary(const char* prefix, const OutputTarget& target);

// Catches the signals (the console's events) that would end the process,
// so that they remove the temporary file first. Once is enough.
void catch_interruptions();

// Hands the input on in windows of a mapping while it is a regular file the
// system can map, as feed_input describes. Returns Unmapped where it is no
// such file or as soon as a mapping fails, with the input's offset after
// the last byte handed on, so that reading goes on from there.
struct MappedFeed {
    enum class End { Unmapped, Declined, Failed };
    End end;
    int error;  // for Failed
};
MappedFeed feed_mapped_input(TakeInput take, void* context);
int close_descriptor(int fd);
int flush_to_disk(int fd);
int rename_over_final();
void remove_temporary();

}  // namespace t2m
