// The run of text2macro: reads blocks, converts them, writes the results.
#include "commands/text2macro_run.h"

#include <span>

#include "commands/command_output.h"
#include "conversion/converter.h"
#include "macro/macro_format.h"
#include "system/std_streams.h"

namespace {

constexpr char PROGRAM[] = "text2macro";

// The macro of one input block is about 17 times its size: a few writes each.
constexpr std::size_t MACRO_CAPACITY = 256 * 1024;
constexpr std::size_t REPORT_CAPACITY = 64 * 1024;

unsigned char input_block[TEXT_INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char report_block[REPORT_CAPACITY];

struct Run {
    Subject input;
    MainOutput output;
    int write_failure = 0;     // the macro could not be written: the run stops
    bool report_lost = false;  // a report line could not be written: the run goes on
    int read_failure = 0;
    // How many of the first input bytes are the macro signature, until one is not.
    std::size_t signature_matched = 0;
    bool signature_decided = false;
};

bool take_macro(void* context, std::span<const unsigned char> records)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.output.stream, records);
    return run.write_failure == 0;
}

// The report is secondary: once standard error has failed, later lines are
// dropped and the macro goes on.
bool take_reports(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace>)
{
    Run& run = *static_cast<Run*>(context);
    if (!run.report_lost)
        run.report_lost = write_stream(STANDARD_ERROR, lines.data(), lines.size()) != 0;
    return true;
}

void note(Run& run, bool said)
{
    run.report_lost = run.report_lost || !said;
}

// A macro fed back by mistake is still converted, byte for byte as any text,
// but one line says what it looks like. Its signature types without a report,
// so the line comes before any report of the run.
void look_for_macro_signature(Run& run, std::span<const unsigned char> bytes)
{
    for (const unsigned char byte : bytes) {
        if (run.signature_decided)
            return;
        if (byte != static_cast<unsigned char>(MACRO_SIGNATURE[run.signature_matched])) {
            run.signature_decided = true;
        } else if (++run.signature_matched == sizeof MACRO_SIGNATURE) {
            run.signature_decided = true;
            note(run, say_note(PROGRAM, run.input, "looks like a key macro, not a text",
                               "macro2text reads macros"));
        }
    }
}

// Converts all of the input; false once the macro cannot be written.
bool convert_input(Run& run, TextToMacro& conversion)
{
    for (;;) {
        const ReadResult read = read_input(input_block, TEXT_INPUT_CAPACITY);
        if (read.count == 0) {
            run.read_failure = read.error;
            return finish_text(conversion);
        }
        look_for_macro_signature(run, std::span(input_block, read.count));
        if (!convert_text(conversion, std::span(input_block, read.count)))
            return false;
        // A short read means the input may now have to wait: let everything
        // converted so far go out first.
        if (read.count < TEXT_INPUT_CAPACITY && !hand_on_converted(conversion))
            return false;
    }
}

// A binary macro on a terminal is noise at best and, at worst, escape
// sequences that the terminal acts on.
bool refuse_terminal(const Run& run, bool force)
{
    if (force || !output_is_terminal(run.output.stream))
        return false;
    (void)say_note(PROGRAM, output_subject(run.output.path), "is a terminal",
                   "a macro is binary: redirect it to a file, or use -o FILE (--force writes it anyway)");
    return true;
}

ExitStatus convert(Run& run, const Text2MacroCommand& command)
{
    // The text first: a file that cannot be opened leaves the file of -o
    // untouched.
    if (!open_main_input(PROGRAM, command.text_path))
        return EXIT_STATUS_FAILURE;
    // Before -o's file is opened: the signals the process ignores by now
    // are left alone there.
    catch_broken_pipes();
    if (!open_main_output(PROGRAM, run.output))
        return EXIT_STATUS_FAILURE;
    if (refuse_terminal(run, command.force)) {
        (void)close_main_output(PROGRAM, run.output, false);
        return EXIT_STATUS_TROUBLE;
    }
    set_binary_input();
    set_binary_output(run.output.stream);
    TextToMacro conversion = start_text_to_macro({macro_block, MACRO_CAPACITY, 0}, {report_block, REPORT_CAPACITY, 0},
                                                 {nullptr, 0, 0}, {&run, take_macro, take_reports}, command.options);
    if (!convert_input(run, conversion)) {
        (void)hand_on_converted(conversion);  // the report lines converted before the failure
        (void)close_main_output(PROGRAM, run.output, false);
        say_failure(PROGRAM, output_subject(run.output.path), "cannot write", run.write_failure);
        return EXIT_STATUS_FAILURE;
    }
    if (run.read_failure != 0) {
        // The macro is closed properly, but of a part of the text: a file
        // that must be whole is not made.
        (void)close_main_output(PROGRAM, run.output, false);
        say_failure(PROGRAM, run.input, "cannot read", run.read_failure);
        return EXIT_STATUS_FAILURE;
    }
    if (!close_main_output(PROGRAM, run.output, true))
        return EXIT_STATUS_FAILURE;
    // Nothing can say why: standard error is what failed.
    return run.report_lost ? EXIT_STATUS_FAILURE : EXIT_STATUS_SUCCESS;
}

}  // namespace

ExitStatus run_text2macro(const Text2MacroCommand& command)
{
    switch (command.action) {
    case Text2MacroAction::ShowHelp:
        return write_text_or_say(PROGRAM, TEXT2MACRO_HELP) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    case Text2MacroAction::ShowVersion:
        return write_text_or_say(PROGRAM, TEXT2MACRO_VERSION_LINE) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    case Text2MacroAction::UsageError:
        (void)say(command.usage_error);
        return EXIT_STATUS_TROUBLE;
    case Text2MacroAction::Convert:
        break;
    }
    Run run;
    run.input = input_subject(command.text_path);
    run.output.path = command.output_path;
    return convert(run, command);
}
