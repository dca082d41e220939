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
    // macro2text: a wrong command line, or the macro or the output could not
    // be read or written. text2macro: standard output is a terminal, or -o
    // has no file name.
    EXIT_STATUS_TROUBLE = 2,
};

}  // namespace t2m
