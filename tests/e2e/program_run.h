// Runs the built text2macro as a child process with its standard streams on
// pipes, for the end-to-end tests that need more than a fixture file: inputs
// made on the fly, endless inputs, readers that stop, peak memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ProgramRunOptions {
    const char* program = TEXT2MACRO_PROGRAM;  // the built program to run
    std::vector<std::string> arguments = {};
    // Appends the next piece of input to `chunk`; returns false at the end.
    std::function<bool(std::string& chunk)> feed;
    bool pieces_read_apart = false;             // each piece goes once the child has read all before it
    std::size_t keep_output = SIZE_MAX;         // bytes of standard output to keep
    std::size_t close_output_after = SIZE_MAX;  // stop reading and close the pipe after this many bytes
    std::size_t close_errors_after = SIZE_MAX;  // the same for standard error
    bool sigpipe_ignored = false;               // start the child with SIGPIPE ignored instead of its default
    const char* output_path = nullptr;          // send standard output to this file instead of a pipe ...
    bool output_appended = false;               // ... opened for appending
    std::vector<std::string> environment = {};  // added to this process's environment
    bool output_on_terminal = false;            // standard output on a pseudo-terminal in raw mode instead
    std::uint64_t file_size_limit = 0;          // the most bytes the child may write to a file (0: no limit) ...
    bool file_size_signal = false;              // ... past which SIGXFSZ ends it, instead of a failed write
    int signal_to_send = 0;                     // send this signal to the child ...
    std::uint64_t signal_after_input = 0;       // ... once this many bytes of input went to it
    int deadline_seconds = 120;                 // the child is killed after this long
    std::uint64_t memory_mark_after = 0;        // note the peak memory once this much output has come
};

struct ProgramRun {
    std::string output;  // the first `keep_output` bytes of standard output
    std::uint64_t output_size = 0;
    std::uint64_t input_size = 0;  // bytes of input that went to the child
    std::string errors;
    int exit_status = -1;              // -1 when the child did not exit by itself
    int signal = 0;                    // the signal that ended it, if any
    long peak_memory_kib = 0;          // sampled while it runs: a lower bound of the true peak
    long peak_memory_at_mark_kib = 0;  // the peak when `memory_mark_after` bytes of output had come
    bool timed_out = false;
};

ProgramRun run_program(const ProgramRunOptions& options);

// A feed that hands out `input` once.
std::function<bool(std::string&)> feed_bytes(std::string input);
