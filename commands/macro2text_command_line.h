// What macro2text's command line asks for.
#pragma once

#include <cstddef>

#include "commands/command_line.h"
#include "playback/macro_stream.h"

namespace t2m {

enum class Macro2TextAction : int {
    Play = 0,
    ShowHelp = 1,
    ShowVersion = 2,
    UsageError = 3,
};

struct Macro2TextCommand {
    Macro2TextAction action = Macro2TextAction::Play;
    PlaybackOutput output = PlaybackOutput::Text;
    const char* file = nullptr;                   // null for standard input (no FILE, or "-")
    const char* output_path = nullptr;            // -o FILE; null for standard output (no -o, or -o -)
    char usage_error[MAX_USAGE_ERROR_SIZE] = {};  // the line, when the action is UsageError
};

// Options in the GNU manner through getopt_long: -e/--events, -c/--check,
// -o/--output FILE, -h/--help, -V/--version; "--" ends them; one FILE at most.
Macro2TextCommand parse_macro2text_command_line(int argc, char** argv);

// The texts printed for --help and --version, each ending in a line feed.
extern const char MACRO2TEXT_HELP[];
extern const char MACRO2TEXT_VERSION_LINE[];

}  // namespace t2m
