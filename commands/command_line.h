// What both commands' option parsers share: the words for a command line
// that getopt_long rejects.
#pragma once

#include <cstddef>

struct option;  // getopt_long's

namespace t2m {

inline constexpr std::size_t MAX_USAGE_ERROR_SIZE = 256;

// Writes "program: WHAT (see program --help)" and a line feed to `line`,
// `what` holding one %s for `argument` (cut to 64 bytes).
void format_usage_error(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, const char* what,
                        const char* argument);

// The usage error for what getopt_long just rejected: it returned ':' (an
// option without its value) or '?' (an unknown option, or a value given to
// one that takes none). Names the option as it was given: "--output", "-o",
// "--frobnicate", the letter alone from inside a group ("-x" of "-ux"), or
// "--help" of "--help=x". A long option that begins more than one of
// `long_options` (ending in a null name) is named as ambiguous, with them.
// Reads optind and optopt.
void describe_rejected_option(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, int returned, char** argv,
                              const char* short_options, const ::option* long_options);

// The usage error for -o or --output given an empty FILE, which names no
// file: named as it was given. Reads optind.
void describe_empty_file_name(char (&line)[MAX_USAGE_ERROR_SIZE], const char* program, char** argv);

}  // namespace t2m
