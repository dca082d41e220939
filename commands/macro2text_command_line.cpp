// macro2text's command line, parsed with getopt_long.
#include "commands/macro2text_command_line.h"

#include <cstdio>
#include <cstring>
#include <getopt.h>

#include "version.h"

namespace t2m {

const char MACRO2TEXT_HELP[] = "Usage: macro2text [OPTION]... [FILE]\n"
                               "Check a key macro and write the text it types. The macro is read from\n"
                               "FILE, or from standard input when FILE is absent or -.\n"
                               "\n"
                               "  -e, --events       list the records instead of the text, one line of\n"
                               "                     seven blank-separated fields each\n"
                               "  -c, --check        write nothing but the problem, if there is one\n"
                               "  -o, --output=FILE  write to FILE, whole: a regular file (links\n"
                               "                     followed) is replaced only when the macro is good,\n"
                               "                     and stays as it was otherwise; a device, a pipe or\n"
                               "                     a terminal is written directly; - is standard output\n"
                               "  -h, --help         print this help and exit\n"
                               "  -V, --version      print the version and exit\n"
                               "\n"
                               "The first problem stops the playback and is one line on standard error,\n"
                               "macro2text: FILE: offset N: what is wrong\n"
                               "What was typed before it is still written.\n"
                               "\n"
                               "A good macro can still be cut short: a macro cut between two strokes in\n"
                               "upper case is good, as the format has no end marker.\n"
                               "\n"
                               "Exit status: 0 when the macro is good, 1 when it has a problem, 2 when it\n"
                               "cannot be read, the output cannot be written, an output is the file being\n"
                               "read or the command line is wrong.\n"
                               "\n"
                               "Examples:\n"
                               "  text2macro < letter.txt | macro2text\n"
                               "  macro2text --check letter.macro && echo good\n"
                               "  macro2text --events letter.macro | grep CASE_\n";

const char MACRO2TEXT_VERSION_LINE[] = "macro2text " TEXT2MACRO_VERSION "\n";

namespace {

constexpr char PROGRAM[] = "macro2text";

// `what` holds one %s, for `argument`.
Macro2TextCommand usage_error(Macro2TextCommand command, const char* what, const char* argument)
{
    command.action = Macro2TextAction::UsageError;
    format_usage_error(command.usage_error, PROGRAM, what, argument);
    return command;
}

}  // namespace

Macro2TextCommand parse_macro2text_command_line(int argc, char** argv)
{
    // The leading ':' tells a missing FILE apart from an unknown option.
    static const char SHORT_OPTIONS[] = ":eco:hV";
    static const option LONG_OPTIONS[] = {
        {"events", no_argument, nullptr, 'e'},
        {"check", no_argument, nullptr, 'c'},
        {"output", required_argument, nullptr, 'o'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    Macro2TextCommand command;
    bool events = false;
    bool check = false;
    opterr = 0;  // the one line about a bad option is written here
    for (;;) {
        const int option = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 'e':
            events = true;
            break;
        case 'c':
            check = true;
            break;
        case 'o':
            if (*optarg == 0) {
                command.action = Macro2TextAction::UsageError;
                describe_empty_file_name(command.usage_error, PROGRAM, argv);
                return command;
            }
            command.output_path = std::strcmp(optarg, "-") == 0 ? nullptr : optarg;
            break;
        case 'h':
            command.action = Macro2TextAction::ShowHelp;
            return command;
        case 'V':
            command.action = Macro2TextAction::ShowVersion;
            return command;
        default:
            command.action = Macro2TextAction::UsageError;
            describe_rejected_option(command.usage_error, PROGRAM, option, argv, SHORT_OPTIONS, LONG_OPTIONS);
            return command;
        }
    }
    if (events && check)
        return usage_error(command, "%s cannot be used together", "--events and --check");
    // --check promises to write nothing.
    if (check && command.output_path != nullptr)
        return usage_error(command, "%s cannot be used together", "--check and --output");
    command.output = events ? PlaybackOutput::Events : check ? PlaybackOutput::Check : PlaybackOutput::Text;
    if (optind < argc) {
        if (std::strcmp(argv[optind], "-") != 0)
            command.file = argv[optind];
        if (optind + 1 < argc)
            return usage_error(command, "one macro at a time: '%s' is a second file", argv[optind + 1]);
    }
    return command;
}

}  // namespace t2m
