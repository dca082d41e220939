// What text2macro's command line asks for: the text's file (or standard
// input), where the macro goes, and how the text is read and reported.
#pragma once

#include <cstddef>

#include "commands/command_line.h"
#include "conversion/converter.h"

namespace t2m {

enum class Text2MacroAction : int {
    Convert = 0,
    ShowHelp = 1,
    ShowVersion = 2,
    UsageError = 3,
};

// The most bytes of the languages of -l, joined by commas: as the C
// library takes a list.
inline constexpr std::size_t LONGEST_LANGUAGE_LIST = 64;

// Filled in place and never copied: options.language points into
// `languages`, and a copy would point into the original.
struct Text2MacroCommand {
    Text2MacroCommand() = default;
    Text2MacroCommand(const Text2MacroCommand&) = delete;
    Text2MacroCommand& operator=(const Text2MacroCommand&) = delete;

    Text2MacroAction action = Text2MacroAction::Convert;
    ConversionOptions options;
    // Every -l's list, joined by commas.
    char languages[LONGEST_LANGUAGE_LIST + 1] = {};
    const char* text_path = nullptr;              // FILE; null for standard input (no FILE, or -)
    const char* output_path = nullptr;            // -o FILE; null for standard output (no -o, or -o -)
    bool force = false;                           // write the macro even to a terminal
    bool summary = false;                         // one line per distinct skipped character, at the end
    char usage_error[MAX_USAGE_ERROR_SIZE] = {};  // the line, when the action is UsageError
};

// Fills a fresh `command` from options in the GNU manner through
// getopt_long: -h/--help and -V/--version, whichever comes first;
// -u/--utf8, -t/--translit, -l/--language LANG (which implies -t, an empty
// LANG too; each -l adds its list to those before it, as one list joined
// by commas), -n/--line-numbers, -s/--summary, -o/--output FILE and
// -f/--force; "--" ends them; one FILE at most, "-" for standard input. An
// unknown option, a value given to an option that takes none, a language
// without rules, two languages for one script, languages of more than
// LONGEST_LANGUAGE_LIST bytes in all, -o without a FILE or with an empty
// one, and a second FILE are usage errors.
void parse_text2macro_command_line(int argc, char** argv, Text2MacroCommand& command);

// The texts printed for --help and --version, each ending in a line feed.
extern const char TEXT2MACRO_HELP[];
extern const char TEXT2MACRO_VERSION_LINE[];

}  // namespace t2m
