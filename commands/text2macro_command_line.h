// What text2macro's command line asks for. The text always comes from
// standard input: apart from help, version and the reading and reporting
// options, arguments change nothing.
#pragma once

#include "conversion/converter.h"

enum class Text2MacroAction : int {
    Convert = 0,
    ShowHelp = 1,
    ShowVersion = 2,
};

struct Text2MacroCommand {
    Text2MacroAction action = Text2MacroAction::Convert;
    ConversionOptions options;
    bool has_ignored_arguments = false;  // say so on standard error, then convert as without them
};

// -h/--help and -V/--version, whichever comes first, before any "--";
// -u/--utf8, -t/--translit and -n/--line-numbers. Every other argument, an unknown option
// or a "--" included, is ignored.
Text2MacroCommand parse_text2macro_command_line(int argc, char** argv);

// The texts printed for --help and --version, each ending in a line feed.
extern const char TEXT2MACRO_HELP[];
extern const char TEXT2MACRO_VERSION_LINE[];
