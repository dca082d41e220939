// The run of macro2text: reads blocks, plays or lists them, writes what they
// type or their listing.
#include "commands/macro2text_run.h"

#include <cinttypes>
#include <cstdio>
#include <span>

#include "commands/command_output.h"
#include "playback/macro_stream.h"
#include "system/std_streams.h"

namespace {

// The listing of a block is up to 10 times its size.
constexpr std::size_t OUTPUT_CAPACITY = 512 * 1024;

unsigned char input_block[MACRO_INPUT_CAPACITY];
unsigned char output_block[OUTPUT_CAPACITY];

struct Run {
    const char* name;  // the file as messages name it
    OutputStream output = STANDARD_OUTPUT;
    int read_failure = 0;
    int write_failure = 0;
};

bool take_output(void* context, std::span<const unsigned char> bytes)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.output, bytes);
    return run.write_failure == 0;
}

void say_problem(const Run& run, const MacroProblem& problem)
{
    char text[MAX_PROBLEM_TEXT_SIZE];
    const std::size_t size = format_problem(problem, text);
    char line[1024];
    std::snprintf(line, sizeof line, "macro2text: %s: offset %" PRIu64 ": %.*s\n", run.name, problem.offset,
                  static_cast<int>(size), text);
    say(line);
}

// Reads the whole input, or until a problem stops the playback; false once
// the output cannot be written.
bool read_input_through(Run& run, MacroToText& reading)
{
    while (!macro_reading_stopped(reading)) {
        const ReadResult read = read_input(input_block, MACRO_INPUT_CAPACITY);
        if (read.count == 0) {
            run.read_failure = read.error;
            return run.read_failure != 0 || finish_macro_to_text(reading);
        }
        if (!read_macro_block(reading, std::span(input_block, read.count)))
            return false;
    }
    return true;
}

ExitStatus play(Run& run, const Macro2TextCommand& command)
{
    if (command.file != nullptr) {
        const int error = open_input(command.file);
        if (error != 0) {
            say_failure("macro2text", command.file, "cannot open", error);
            return EXIT_STATUS_TROUBLE;
        }
    }
    set_binary_input();
    MacroToText reading =
        start_macro_to_text(command.output, {output_block, OUTPUT_CAPACITY, 0}, {&run, take_output});
    if (!read_input_through(run, reading)) {
        say_failure("macro2text", nullptr, "cannot write the output", run.write_failure);
        return EXIT_STATUS_TROUBLE;
    }
    if (reading.player.has_problem)
        say_problem(run, reading.player.problem);
    if (run.read_failure != 0) {
        say_failure("macro2text", run.name, "cannot read", run.read_failure);
        return EXIT_STATUS_TROUBLE;
    }
    return reading.player.has_problem ? EXIT_STATUS_FAILURE : EXIT_STATUS_SUCCESS;
}

}  // namespace

ExitStatus run_macro2text(const Macro2TextCommand& command)
{
    ExitStatus status = EXIT_STATUS_SUCCESS;
    switch (command.action) {
    case Macro2TextAction::ShowHelp:
        status = write_text(STANDARD_OUTPUT, MACRO2TEXT_HELP) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_TROUBLE;
        break;
    case Macro2TextAction::ShowVersion:
        status = write_text(STANDARD_OUTPUT, MACRO2TEXT_VERSION_LINE) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_TROUBLE;
        break;
    case Macro2TextAction::UsageError:
        say(command.usage_error);
        status = EXIT_STATUS_TROUBLE;
        break;
    case Macro2TextAction::Play: {
        catch_broken_pipes();
        Run run{command.file != nullptr ? command.file : "standard input"};
        status = play(run, command);
        break;
    }
    }
    return status;
}
