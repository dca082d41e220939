// The one place that talks to the operating system: the three standard
// streams of the process, and a file read in place of standard input.
#pragma once

#include <cstddef>

// Put the input (standard input, or the file opened in its place) or standard
// output into binary mode where the platform distinguishes text and binary
// streams, so that no byte is translated on the way in or out. Standard error
// stays a text stream, as does standard output until this is called.
void set_binary_input();
void set_binary_output();

// Opens the file at `path` for reading, to be read by read_input in place of
// standard input. Returns 0, or the system's error number.
int open_input(const char* path);

// Makes a closed pipe on standard error an ordinary write failure, so that a
// lost report never ends the run. A closed pipe on standard output still ends
// the process by SIGPIPE when SIGPIPE had its default action at the start.
void catch_broken_pipes();

struct ReadResult {
    std::size_t count;  // bytes read; 0 at end of input or on failure
    int error;          // 0, or the system's error number of a failed read
};

// Reads up to `capacity` bytes from the input, waiting for at least one
// unless the input is at its end.
ReadResult read_input(unsigned char* buffer, std::size_t capacity);

// Write all `size` bytes to standard output or standard error. Return 0, or
// the system's error number of the write that failed.
int write_output(const unsigned char* data, std::size_t size);
int write_error(const unsigned char* data, std::size_t size);

// The system's description of an error number, for messages.
const char* system_reason(int error);
