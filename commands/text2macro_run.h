// The run of text2macro: a text (a file or standard input) to a key macro on
// standard output or in a file.
#pragma once

#include "commands/exit_status.h"
#include "commands/text2macro_command_line.h"

namespace t2m {

// Does what the command line asks: prints the help or the version, or
// converts all of the text, and returns the exit status. A text file that
// cannot be opened fails before anything is written. A file of -o
// takes the macro's name only when the whole text was converted and written;
// an output that is a terminal gets nothing without --force. Reports each
// character without a key on standard error. A failed write of the macro
// stops the run at once; a failed read ends the input, closes the macro as at
// its end, and is reported after it; either is one line on standard error. A
// failed write of a report line drops the report but not the macro.
ExitStatus run_text2macro(const Text2MacroCommand& command);

}  // namespace t2m
