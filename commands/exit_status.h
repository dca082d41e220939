// The exit statuses of both commands, as cmp, grep and diff have them.
#pragma once

namespace t2m {

enum ExitStatus : int {
    // text2macro: the whole text was converted (characters without a key
    // reported and skipped); macro2text: the macro is good. Help and version.
    EXIT_STATUS_SUCCESS = 0,
    // text2macro: the macro or a report line could not be written, or the
    // text could not be read; macro2text: the macro has a problem.
    EXIT_STATUS_FAILURE = 1,
    // Both: a wrong command line, or an output that is the file being read
    // (-o, or a standard stream onto it). macro2text: the macro or the
    // output could not be opened, read or written, as cmp says trouble
    // apart from a difference, so that a script tells a bad macro from one
    // that could not be looked at. text2macro: standard output is a
    // terminal, or -o has no file name.
    EXIT_STATUS_TROUBLE = 2,
};

}  // namespace t2m
