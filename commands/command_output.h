// What both commands share at their edge: the size of the blocks they read,
// the one form of their messages, and the output they write whole.
#pragma once

#include <cstddef>
#include <span>

#include "system/std_streams.h"

namespace t2m {

// Bytes macro2text reads at a time: large enough that each system call
// moves a lot, small enough that the buffers stay in cache. text2macro reads
// the session's blocks (TEXT_SESSION_BLOCK), smaller, as a text becomes a
// macro about 17 times its size.
inline constexpr std::size_t MACRO_INPUT_CAPACITY = 256 * 1024;

// What a message is about: a file, or one of the standard streams when
// `path` is null.
struct Subject {
    const char* path;
    const char* stream_name;
};

inline Subject input_subject(const char* path)
{
    return {path, "standard input"};
}

inline Subject output_subject(const char* path)
{
    return {path, "standard output"};
}

// Where the run's main output goes: standard output, or a file given with -o
// that takes its name only when the run succeeds. "-" is standard output.
struct MainOutput {
    OutputStream stream = STANDARD_OUTPUT;
    const char* path = nullptr;  // null for standard output
};

// Opens the file named on the command line in place of standard input, if
// one was given (a null `path` is standard input); on failure says so for
// `program` and returns false.
bool open_main_input(const char* program, const char* path);

// Whether the file of -o, if one was given, is the file being read (by any
// name or link); says so for `program` if it is: writing it would destroy
// the input.
bool output_is_the_input(const char* program, const MainOutput& output);

// Whether a standard stream that the run writes (standard output, unless
// -o names a file; standard error) is the very regular file being read, as
// after `text2macro loop.txt >> loop.txt`; says so for `program`, naming
// the input, if it is. The run would read back what it writes, without end
// when the stream appends: it is refused before anything is written.
bool stream_is_the_input(const char* program, Subject input, const MainOutput& output);

// Opens the file of -o, if one was given; on failure says so for `program`
// and returns false. A folder that takes no temporary file is named, with
// the redirection that writes the file in place instead.
bool open_main_output(const char* program, MainOutput& output);

// Ends the main output: a file of -o takes its name when `succeeded` and is
// removed otherwise. Returns false, having said so, when the file could not
// be finished.
bool close_main_output(const char* program, const MainOutput& output, bool succeeded);

// Writes all of `bytes` to the run's main output (the macro, the text or
// the listing). Returns 0, or the system's error number; a reader that has
// gone ends the process by SIGPIPE, as a filter ends in a pipeline.
int write_main_output(OutputStream stream, std::span<const unsigned char> bytes);

// Writes "program: name: what: reason" and a line feed to standard error,
// `reason` the system's description of `error`. The name is the stream's for
// a null path ("standard input", "standard output"), or the path as a shell
// reads it back: as it is when it holds nothing a shell would take apart,
// otherwise in single quotes, with '\'' for a quote and $'\n'-style escapes
// for control characters and bytes of no UTF-8 character (on Windows, as it
// is, in double quotes when it holds a space). Returns false when standard
// error itself fails: nothing is then left to tell.
bool say_failure(const char* program, Subject subject, const char* what, int error);

// The same with a reason of the command's own.
bool say_note(const char* program, Subject subject, const char* what, const char* reason);

// Writes a line that is whole already to standard error; false when it could
// not be written.
bool say(const char* line);

// Writes a fixed text to standard output, as --help and --version do, and
// says so for `program` if it cannot. Returns whether it was written.
bool write_text_or_say(const char* program, const char* text);

}  // namespace t2m
