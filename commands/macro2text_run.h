// The run of macro2text: a key macro in, its text or its events out.
#pragma once

#include "commands/exit_status.h"
#include "commands/macro2text_command_line.h"

namespace t2m {

// Does what the command line asks: reads the macro as it streams in, checks
// it record by record, and writes its text, its listing or nothing. The first
// problem stops the playback (the listing goes on to the end) and is one line
// on standard error; what was typed before it is still written. Statuses:
// success when the macro is good, failure when it has a problem, trouble for
// a usage error or a stream that could not be read or written.
ExitStatus run_macro2text(const Macro2TextCommand& command);

}  // namespace t2m
