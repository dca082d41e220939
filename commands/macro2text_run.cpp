// The run of macro2text: reads blocks, plays or lists them, writes what they
// type or their listing.
#include "commands/macro2text_run.h"

#include <cinttypes>
#include <cstdio>
#include <span>

#include "commands/command_output.h"
#include "playback/macro_stream.h"
#include "system/std_streams.h"

namespace t2m {

namespace {

constexpr char PROGRAM[] = "macro2text";

// The listing of a block is up to 10 times its size.
constexpr std::size_t OUTPUT_CAPACITY = 512 * 1024;

unsigned char input_block[MACRO_INPUT_CAPACITY];
unsigned char output_block[OUTPUT_CAPACITY];

struct Run {
    Subject input;
    MainOutput output;
    MacroToText* reading = nullptr;
    int read_failure = 0;
    int write_failure = 0;
    bool output_refused = false;
};

bool take_output(void* context, std::span<const unsigned char> bytes)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.output.stream, bytes);
    return run.write_failure == 0;
}

void say_problem(const Run& run, const MacroProblem& problem)
{
    char text[MAX_PROBLEM_TEXT_SIZE];
    const std::size_t size = format_problem(problem, text);
    char offset[40];
    std::snprintf(offset, sizeof offset, "offset %" PRIu64, problem.offset);
    char reason[MAX_PROBLEM_TEXT_SIZE + 1];
    std::snprintf(reason, sizeof reason, "%.*s", static_cast<int>(size), text);
    (void)say_note(PROGRAM, run.input, offset, reason);
}

// Plays or lists a piece of the input; declines more once a problem has
// stopped the playback or the output cannot be written.
bool take_input(void* context, std::span<const unsigned char> bytes)
{
    Run& run = *static_cast<Run*>(context);
    if (!read_macro_block(*run.reading, bytes)) {
        run.output_refused = true;
        return false;
    }
    return !macro_reading_stopped(*run.reading);
}

// Reads the whole input, or until a problem stops the playback; false once
// the output cannot be written.
bool read_input_through(Run& run, MacroToText& reading)
{
    run.reading = &reading;
    run.read_failure = feed_input(input_block, MACRO_INPUT_CAPACITY, take_input, &run);
    if (run.output_refused)
        return false;
    return run.read_failure != 0 || macro_reading_stopped(reading) || finish_macro_to_text(reading);
}

ExitStatus play(Run& run, const Macro2TextCommand& command)
{
    if (!open_main_input(PROGRAM, command.file))
        return EXIT_STATUS_TROUBLE;
    if (output_is_the_input(PROGRAM, run.output) || stream_is_the_input(PROGRAM, run.input, run.output))
        return EXIT_STATUS_TROUBLE;
    if (!open_main_output(PROGRAM, run.output))
        return EXIT_STATUS_TROUBLE;
    set_binary_input();
    set_text_output(run.output.stream);
    MacroToText reading =
        start_macro_to_text(command.output, {output_block, OUTPUT_CAPACITY, 0}, {&run, take_output});
    if (!read_input_through(run, reading)) {
        (void)close_main_output(PROGRAM, run.output, false);
        (void)say_failure(PROGRAM, output_subject(run.output.path), "cannot write", run.write_failure);
        return EXIT_STATUS_TROUBLE;
    }
    // A read that failed stopped the playback where the bytes ended, and a
    // file that became shorter under its mapping may show the player zeros
    // it never held: only the failure is said.
    if (run.read_failure != 0) {
        (void)close_main_output(PROGRAM, run.output, false);
        (void)say_failure(PROGRAM, run.input, "cannot read", run.read_failure);
        return EXIT_STATUS_TROUBLE;
    }
    if (reading.player.has_problem)
        say_problem(run, reading.player.problem);
    // A file of -o holds only what a good macro types.
    if (!close_main_output(PROGRAM, run.output, !reading.player.has_problem))
        return EXIT_STATUS_TROUBLE;
    return reading.player.has_problem ? EXIT_STATUS_FAILURE : EXIT_STATUS_SUCCESS;
}

}  // namespace

ExitStatus run_macro2text(const Macro2TextCommand& command)
{
    switch (command.action) {
    case Macro2TextAction::ShowHelp:
        return write_text_or_say(PROGRAM, MACRO2TEXT_HELP) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_TROUBLE;
    case Macro2TextAction::ShowVersion:
        return write_text_or_say(PROGRAM, MACRO2TEXT_VERSION_LINE) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_TROUBLE;
    case Macro2TextAction::UsageError:
        (void)say(command.usage_error);
        return EXIT_STATUS_TROUBLE;
    case Macro2TextAction::Play:
        break;
    }
    catch_broken_pipes();
    Run run{input_subject(command.file), MainOutput{STANDARD_OUTPUT, command.output_path}};
    return play(run, command);
}

}  // namespace t2m
