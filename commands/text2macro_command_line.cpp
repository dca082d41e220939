// text2macro's command line, parsed with getopt_long.
#include "commands/text2macro_command_line.h"

#include <cstdio>
#include <cstring>
#include <getopt.h>

#include "version.h"

const char TEXT2MACRO_HELP[] = "Usage: text2macro [OPTION]... < TEXT > MACRO\n"
                               "  or:  text2macro [OPTION]... -o MACRO < TEXT\n"
                               "Type a text as a key macro: read the text on standard input, write the\n"
                               "macro on standard output or to MACRO, and report on standard error\n"
                               "each character that the keyboard cannot type (it is skipped).\n"
                               "\n"
                               "The text is 8-bit, one character per byte, or UTF-16 in either byte order\n"
                               "when it starts with a byte-order mark.\n"
                               "\n"
                               "  -u, --utf8          read UTF-8 where the text would be 8-bit; a UTF-8\n"
                               "                      byte-order mark types nothing, a UTF-16 one still\n"
                               "                      selects UTF-16; reports show the character in UTF-8\n"
                               "  -t, --translit      type a character the keyboard lacks as the nearest\n"
                               "                      characters it has, where there are such: curly\n"
                               "                      quotes straight, letters without their accents,\n"
                               "                      Greek and Cyrillic in Latin letters; 8-bit text\n"
                               "                      is read as Windows-1252 for it\n"
                               "  -n, --line-numbers  begin each report line with LINE:COLUMN:, counted\n"
                               "                      from 1 in the units read (bytes, UTF-16 units, or\n"
                               "                      characters with -u)\n"
                               "  -o, --output=FILE   write the macro to FILE, whole: FILE is replaced\n"
                               "                      only when the whole text is converted, and stays\n"
                               "                      as it was after a failure or an interruption\n"
                               "  -f, --force         write the macro even when standard output is a\n"
                               "                      terminal\n"
                               "  -h, --help          print this help and exit\n"
                               "  -V, --version       print the version and exit\n"
                               "A - is standard input. Any other argument is ignored, with a note on\n"
                               "standard error.\n"
                               "\n"
                               "Exit status: 0 when the whole text was converted, skipped characters\n"
                               "included; 1 when the macro could not be written, the text could not be\n"
                               "read, or a report line could not be written (the macro is still whole);\n"
                               "2 when standard output is a terminal (without --force) or -o has no FILE.\n"
                               "\n"
                               "Examples:\n"
                               "  text2macro -u -o letter.macro < letter.txt 2> unknown.log\n"
                               "  text2macro -ut < article.txt > article.macro\n"
                               "  printf 'ab\\n x_y\\n' | text2macro -n > /dev/null\n";

const char TEXT2MACRO_VERSION_LINE[] = "text2macro " TEXT2MACRO_VERSION "\n";

namespace {

// What getopt_long left, or a "--" it took, was given for nothing, unless it
// names standard input.
bool has_ignored_operands(int argc, char** argv)
{
    if (optind > 1 && std::strcmp(argv[optind - 1], "--") == 0)
        return true;
    for (int index = optind; index < argc; ++index)
        if (std::strcmp(argv[index], "-") != 0)
            return true;
    return false;
}

}  // namespace

Text2MacroCommand parse_text2macro_command_line(int argc, char** argv)
{
    static const option LONG_OPTIONS[] = {
        {"utf8", no_argument, nullptr, 'u'},
        {"translit", no_argument, nullptr, 't'},
        {"line-numbers", no_argument, nullptr, 'n'},
        {"output", required_argument, nullptr, 'o'},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    Text2MacroCommand command;
    opterr = 0;  // unknown options are ignored, not complained about
    for (;;) {
        // The leading ':' tells a missing FILE apart from an unknown option.
        const int option = getopt_long(argc, argv, ":utnfo:hV", LONG_OPTIONS, nullptr);
        switch (option) {
        case -1:
            command.has_ignored_arguments = command.has_ignored_arguments || has_ignored_operands(argc, argv);
            return command;
        case 'o':
            command.output_path = std::strcmp(optarg, "-") == 0 ? nullptr : optarg;
            break;
        case 'f':
            command.force = true;
            break;
        case ':': {
            // Named as given: "--output", or the letter of "-o" even inside a group.
            const char short_option[3] = {'-', static_cast<char>(optopt), 0};
            const char* given = std::strncmp(argv[optind - 1], "--", 2) == 0 ? argv[optind - 1] : short_option;
            command.action = Text2MacroAction::UsageError;
            std::snprintf(command.usage_error, sizeof command.usage_error,
                          "text2macro: option '%.64s' needs a file name (see text2macro --help)\n", given);
            return command;
        }
        case 'u':
            command.options.utf8 = true;
            break;
        case 't':
            command.options.transliterate = true;
            break;
        case 'n':
            command.options.line_numbers = true;
            break;
        case 'h':
        case 'V':
            command.action = option == 'h' ? Text2MacroAction::ShowHelp : Text2MacroAction::ShowVersion;
            return command;
        default:
            command.has_ignored_arguments = true;
            break;
        }
    }
}
