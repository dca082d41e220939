// The one place that talks to the operating system: the three standard
// streams of the process, a file read in place of standard input, and a file
// written in place of standard output, whole or not at all.
#pragma once

#include <cstddef>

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

// Opens the file at `path` for reading, to be read by read_input in place of
// standard input. Returns 0, or the system's error number.
int open_input(const char* path);

// Whether standard output is a terminal (on Windows, a console).
bool output_is_terminal();

// Opens `path` for writing in place of standard output, so that it ends
// whole or untouched: the bytes go to a new temporary file in the same
// folder, which takes the name `path` only at commit_output_file. Until
// then an existing file of that name stays as it was, and an interruption
// (SIGINT, SIGTERM, SIGHUP; Ctrl+C on Windows) removes the temporary file
// before the process ends by the signal. A path that names a device or a
// pipe is opened and written directly. `temporary_prefix` begins the
// temporary file's name. Returns 0, or the system's error number.
int open_output_file(const char* path, const char* temporary_prefix, OutputStream* stream);

// Writes what the temporary file holds to the disk and renames it over the
// file: the run succeeded. Returns 0, or the system's error number, after
// which the temporary file is removed as by discard_output_file.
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

// Writes all `size` bytes to `stream`. Returns 0, or the system's error
// number of the write that failed.
int write_stream(OutputStream stream, const unsigned char* data, std::size_t size);

// The system's description of an error number, for messages.
const char* system_reason(int error);
