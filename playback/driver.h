// The run of macro2text: a key macro in, its text or its events out.
#pragma once

#include "playback/command_line.h"

// Exit statuses, as cmp has them.
enum Macro2TextStatus : int {
    MACRO2TEXT_GOOD = 0,     // the macro is good (or help, or version)
    MACRO2TEXT_PROBLEM = 1,  // the macro has a problem, reported on standard error
    MACRO2TEXT_TROUBLE = 2,  // a usage error, or the macro or the output could not be read or written
};

// Does what the command line asks: reads the macro as it streams in, checks
// it record by record, and writes its text, its listing or nothing. The first
// problem stops the playback (the listing goes on to the end) and is one line
// on standard error; what was typed before it is still written.
Macro2TextStatus run_macro2text(const Macro2TextCommand& command);
