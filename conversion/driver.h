// The run of text2macro: standard input to a key macro on standard output.
#pragma once

// Exit statuses of a run.
enum ExitStatus : int {
    EXIT_STATUS_SUCCESS = 0,  // unknown characters were reported and skipped, if any
    EXIT_STATUS_FAILURE = 1,  // the macro could not be written, or the input not read
};

// Converts all of standard input and returns the exit status. Reports each
// character without a key on standard error. A failed write stops the run at
// once; a failed read ends the input, closes the macro as at its end, and is
// reported after it. Either is one line on standard error.
ExitStatus run_text2macro();
