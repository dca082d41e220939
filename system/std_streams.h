// The one place that talks to the operating system: the three standard
// streams of the process, a file read in place of standard input, and a file
// written in place of standard output, whole or not at all.
#pragma once

#include <cstddef>
#include <span>

namespace t2m {

// A stream the process writes: standard output, standard error, or a file
// opened in place of one of them.
struct OutputStream {
    int descriptor;
};

inline constexpr OutputStream STANDARD_OUTPUT{1};
inline constexpr OutputStream STANDARD_ERROR{2};

// Put the input (standard input, or the file opened in its place) or an
// output into binary mode where the platform distinguishes text and binary
// streams, so that no byte is translated on the way in or out. Standard error
// stays a text stream, as does standard output until this is called for it.
void set_binary_input();
void set_binary_output(OutputStream stream);
// Puts an output back into text mode (CR LF line ends on Windows), as
// standard output starts: a file of -o then holds what a redirection would.
void set_text_output(OutputStream stream);

// The arguments of the command line in UTF-8. On Windows they are taken
// again from the wide command line, since the narrow one has only the
// characters of the active code page; elsewhere they are `argv` itself.
char** arguments_in_utf8(int argc, char** argv);

// Opens the file at `path` for reading, to be read by read_input in place of
// standard input. Returns 0, or the system's error number (EISDIR for a
// folder, which has no bytes to read).
int open_input(const char* path);

// Whether `path` names the very file that the input reads (standard input,
// or the file open_input opened): the same file whatever the name, a link
// or a hard link to it included. Writing it would destroy the input. False
// where the input is no file (a pipe, a terminal), where `path` names
// nothing yet, or where either cannot be looked at.
bool is_input_file(const char* path);

// Whether `stream` writes the very regular file that the input reads
// (standard input, or the file open_input opened), by whatever name or link
// either was opened: a run would then read back what it writes, without
// end when the stream appends. False where either is no regular file or
// cannot be looked at.
bool stream_writes_input(OutputStream stream);

// Whether `stream` is a terminal (on Windows, a console).
bool output_is_terminal(OutputStream stream);

// What open_output_file did not manage, and whose fault it was.
struct OutputOpening {
    int error;       // 0, or the system's error number
    bool in_folder;  // no temporary file could be made in the folder of
                     // output_file_folder(): the folder, not the file, refused
};

// Opens `path` for writing in place of standard output. A regular file
// (after following symbolic links, a dangling one included) ends whole or
// untouched: the bytes go to a new temporary file beside the final target,
// which takes the target's name only at commit_output_file, so a link stays
// a link and an existing file stays as it was until then. Every signal that
// would end the process removes the temporary file first and then ends it as
// that signal would. Whatever is not a regular file (a terminal, a pipe, a
// device) is written directly, as a redirection would write it, and so is a
// name for the very file that standard output or standard error already
// writes (`/dev/stdout`): that descriptor is used, with its offset and its
// append mode. `temporary_prefix` begins the temporary file's name.
OutputOpening open_output_file(const char* path, const char* temporary_prefix, OutputStream* stream);

// The folder in which open_output_file makes its temporary file, for a
// message: "." for a name without one.
const char* output_file_folder();

// Writes what the temporary file holds to the disk and renames it over the
// final target: the run succeeded. A file written directly is closed.
// Returns 0, or the system's error number, after which the temporary file
// is removed as by discard_output_file.
int commit_output_file();

// Removes the temporary file: the run failed, and the file stays as it was.
void discard_output_file();

// Makes a closed pipe an ordinary write failure (EPIPE) instead of the end of
// the process, so that a lost report never ends the run; end_at_broken_pipe
// then decides what a closed pipe on the main output does.
void catch_broken_pipes();

// Called with the error of a failed write to the run's main output. When the
// reader has gone (EPIPE) and SIGPIPE had its default action at the start,
// ends the process by SIGPIPE, as a filter in a pipeline ends; otherwise
// returns, and the failure is the caller's to report.
void end_at_broken_pipe(int error);

struct ReadResult {
    std::size_t count;  // bytes read; 0 at end of input or on failure
    int error;          // 0, or the system's error number of a failed read
};

// Reads up to `capacity` bytes from the input, waiting for at least one
// unless the input is at its end.
ReadResult read_input(unsigned char* buffer, std::size_t capacity);

// Takes a piece of the input; returns false to stop the reading.
using TakeInput = bool (*)(void* context, std::span<const unsigned char> bytes);

// Hands the whole input to `take`, piece by piece, until its end or until
// `take` declines. A regular file is handed on where it lies, a window of it
// mapped into memory at a time, with no copy; anything else (and the part
// of a file that grows while it is read) is read into `buffer`, `capacity`
// bytes at most at a time. Returns 0, or the system's error number of a
// failed read, or INPUT_SHRANK.
int feed_input(unsigned char* buffer, std::size_t capacity, TakeInput take, void* context);

// The error of a file that became shorter while it was read (another
// program truncated it): the bytes it had are gone.
inline constexpr int INPUT_SHRANK = -1;

// Writes all `size` bytes to `stream`. Returns 0, or the system's error
// number of the write that failed.
int write_stream(OutputStream stream, const unsigned char* data, std::size_t size);

// Writes a message of the command's own (UTF-8) to standard error: on a
// Windows console as the console's characters, so that a name beyond the
// console's code page still shows; elsewhere byte for byte, as write_stream.
int write_message(const char* text, std::size_t size);

// The system's description of an error number, for messages.
const char* system_reason(int error);

// A file of data mapped read-only, whole, for the rest of the run: `error`
// is 0, or the system's error number (ENOENT where there is none).
struct MappedData {
    const unsigned char* bytes;
    std::size_t size;
    int error;
};
MappedData map_data_file(const char* path);

// The folder the running program is in, its last separator included, as
// a NUL-terminated path in `folder`; false where the system cannot say.
bool program_folder(char* folder, std::size_t capacity);

}  // namespace t2m
