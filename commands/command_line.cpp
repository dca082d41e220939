// The words for a command line that getopt_long rejects, for both commands.
#include "commands/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <getopt.h>

namespace t2m {

void format_usage_error(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, const char* what,
                        const char* argument)
{
    char shown[72];
    std::snprintf(shown, sizeof shown, "%.64s", argument);
    char described[MAX_USAGE_ERROR_SIZE - 64];
    std::snprintf(described, sizeof described, what, shown);
    std::snprintf(line, sizeof line, "%s: %s (see %s --help)\n", program, described, program);
}

namespace {

// Writes "option '--l' is ambiguous: '--language' or '--line-numbers'" to
// `what` where `given` (without any value) begins more than one long
// option; gives whether it does.
bool describe_ambiguous(char (&what)[MAX_USAGE_ERROR_SIZE - 64], const char* given, const option* long_options)
{
    const std::size_t length = std::strcspn(given, "=");
    if (length <= 2)
        return false;  // no name at all
    int count = 0;
    for (const option* o = long_options; o->name != nullptr; ++o)
        count += std::strncmp(o->name, given + 2, length - 2) == 0 ? 1 : 0;
    if (count < 2)
        return false;
    int written = std::snprintf(what, sizeof what, "option '%.*s' is ambiguous: ", static_cast<int>(std::min<std::size_t>(length, 64)), given);
    int listed = 0;
    for (const option* o = long_options; o->name != nullptr && written > 0 && written < static_cast<int>(sizeof what); ++o) {
        if (std::strncmp(o->name, given + 2, length - 2) != 0)
            continue;
        ++listed;
        const char* const joint = listed == 1 ? "" : listed == count ? " or " : ", ";
        written += std::snprintf(what + written, sizeof what - static_cast<std::size_t>(written), "%s'--%s'", joint, o->name);
    }
    return true;
}

}  // namespace

void describe_rejected_option(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, int returned, char** argv,
                              const char* short_options, const option* long_options)
{
    // The argument getopt_long took last; a letter may come from inside a
    // group, where that argument is not the one at fault.
    const char* const taken = argv[optind - 1];
    const char letter[3] = {'-', static_cast<char>(optopt), 0};
    const bool long_form = std::strncmp(taken, "--", 2) == 0;
    // A long option that takes no value, given one, named without it. (Some
    // getopt_long return ':' for it, as for a missing value.)
    const bool known_letter = optopt != 0 && std::strchr(short_options, optopt) != nullptr;
    if ((returned == ':' || known_letter) && long_form && std::strchr(taken, '=') != nullptr) {
        char name[72];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(std::strcspn(taken, "=")), taken);
        format_usage_error(line, program, "option '%s' takes no value", name);
        return;
    }
    if (returned == ':') {
        // -l is the one option of either command whose value is no file.
        const char* const what = optopt == 'l' ? "option '%s' needs a language" : "option '%s' needs a file name";
        format_usage_error(line, program, what, long_form ? taken : letter);
        return;
    }
    if (optopt != 0 && !known_letter) {
        format_usage_error(line, program, "unknown option '%s'", letter);
        return;
    }
    char ambiguous[MAX_USAGE_ERROR_SIZE - 64];
    if (long_form && describe_ambiguous(ambiguous, taken, long_options)) {
        std::snprintf(line, sizeof line, "%s: %s (see %s --help)\n", program, ambiguous, program);
        return;
    }
    format_usage_error(line, program, "unknown option '%s'", taken);
}

void describe_empty_file_name(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, char** argv)
{
    // "--output=", or "--output" or "-o" followed by an empty argument.
    const char* const taken = argv[optind - 1];
    const bool long_form = std::strncmp(taken, "--", 2) == 0 ||
                           (*taken == 0 && optind >= 2 && std::strncmp(argv[optind - 2], "--", 2) == 0);
    format_usage_error(line, program, "option '%s' needs a file name", long_form ? "--output" : "-o");
}

}  // namespace t2m
