// What text2macro's command line asks for. The text always comes from
// standard input: apart from help, version, the output and the reading and
// reporting options, arguments change nothing.
#pragma once

#include <cstddef>

#include "conversion/converter.h"

enum class Text2MacroAction : int {
    Convert = 0,
    ShowHelp = 1,
    ShowVersion = 2,
    UsageError = 3,
};

inline constexpr std::size_t MAX_TEXT2MACRO_USAGE_ERROR_SIZE = 256;

struct Text2MacroCommand {
    Text2MacroAction action = Text2MacroAction::Convert;
    ConversionOptions options;
    const char* output_path = nullptr;   // -o FILE; null for standard output (no -o, or -o -)
    bool force = false;                  // write the macro even to a terminal
    bool has_ignored_arguments = false;  // say so on standard error, then convert as without them
    char usage_error[MAX_TEXT2MACRO_USAGE_ERROR_SIZE] = {};  // the line, when the action is UsageError
};

// -h/--help and -V/--version, whichever comes first, before any "--";
// -u/--utf8, -t/--translit, -n/--line-numbers, -o/--output FILE and
// -f/--force. A "-" is standard input, as the text always is. Every other
// argument, an unknown option or a "--" included, is ignored; -o without its
// FILE is the one usage error.
Text2MacroCommand parse_text2macro_command_line(int argc, char** argv);

// The texts printed for --help and --version, each ending in a line feed.
extern const char TEXT2MACRO_HELP[];
extern const char TEXT2MACRO_VERSION_LINE[];
