// What both commands share at their edge: the size of the blocks they read,
// and the one form of their messages.
#pragma once

#include <cstddef>
#include <span>

#include "system/std_streams.h"

// Bytes read at a time: large enough that each system call moves a lot,
// small enough that the buffers stay in cache. A text becomes a macro about
// 17 times its size, so text2macro reads less at a time than macro2text.
inline constexpr std::size_t TEXT_INPUT_CAPACITY = 64 * 1024;
inline constexpr std::size_t MACRO_INPUT_CAPACITY = 256 * 1024;

// Writes all of `bytes` to the run's main output (the macro, the text or
// the listing). Returns 0, or the system's error number; a reader that has
// gone ends the process by SIGPIPE, as a filter ends in a pipeline.
int write_main_output(OutputStream stream, std::span<const unsigned char> bytes);

// Writes "program: subject: what: reason" and a line feed to standard error;
// without `subject` when it is null. Nothing is left to tell if standard
// error itself fails.
void say_failure(const char* program, const char* subject, const char* what, int error);

// Writes a line that is whole already to standard error.
void say(const char* line);

// Writes a fixed text to `stream`; false when it could not be written.
bool write_text(OutputStream stream, const char* text);
