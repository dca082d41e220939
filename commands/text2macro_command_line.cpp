// text2macro's command line, parsed with getopt_long.
#include "commands/text2macro_command_line.h"

#include <getopt.h>

#include "version.h"

const char TEXT2MACRO_HELP[] = "Usage: text2macro < TEXT > MACRO\n"
                               "Type a text as a key macro: read the text on standard input, write the\n"
                               "macro on standard output, and report on standard error, one line each,\n"
                               "the characters that the keyboard cannot type (they are skipped).\n"
                               "\n"
                               "The text is 8-bit, one character per byte, or UTF-16 in either byte order\n"
                               "when it starts with a byte-order mark. Convert UTF-8 to UTF-16 first.\n"
                               "\n"
                               "  -h, --help     print this help and exit\n"
                               "  -V, --version  print the version and exit\n"
                               "Any other argument is ignored, with a note on standard error.\n"
                               "\n"
                               "Exit status: 0 when the whole text was converted, skipped characters\n"
                               "included; 1 when the macro could not be written, the text could not be\n"
                               "read, or a report line could not be written (the macro is still whole).\n"
                               "\n"
                               "Example:\n"
                               "  iconv -f UTF-8 -t UTF-16 letter.txt | text2macro > letter.macro 2> unknown.log\n";

const char TEXT2MACRO_VERSION_LINE[] = "text2macro " TEXT2MACRO_VERSION "\n";

Text2MacroCommand parse_text2macro_command_line(int argc, char** argv)
{
    static const option LONG_OPTIONS[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    Text2MacroCommand command;
    command.has_ignored_arguments = argc > 1;
    opterr = 0;  // unknown options are ignored, not complained about
    for (;;) {
        const int option = getopt_long(argc, argv, "hV", LONG_OPTIONS, nullptr);
        if (option == -1)
            return command;
        if (option == 'h' || option == 'V') {
            command.action = option == 'h' ? Text2MacroAction::ShowHelp : Text2MacroAction::ShowVersion;
            return command;
        }
    }
}
