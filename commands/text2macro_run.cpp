// The run of text2macro: reads blocks, converts them, writes the results.
#include "commands/text2macro_run.h"

#include <span>

#include "commands/command_output.h"
#include "conversion/converter.h"
#include "system/std_streams.h"

namespace {

// The macro of one input block is about 17 times its size: a few writes each.
constexpr std::size_t MACRO_CAPACITY = 256 * 1024;
constexpr std::size_t REPORT_CAPACITY = 64 * 1024;

unsigned char input_block[TEXT_INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char report_block[REPORT_CAPACITY];

struct Run {
    OutputStream macro_stream = STANDARD_OUTPUT;
    int write_failure = 0;     // the macro could not be written: the run stops
    bool report_lost = false;  // a report line could not be written: the run goes on
    int read_failure = 0;
};

bool take_macro(void* context, std::span<const unsigned char> records)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.macro_stream, records);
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

constexpr char IGNORED_ARGUMENTS_NOTE[] =
    "text2macro: arguments are ignored: the text is read from standard input (see text2macro --help)\n";

// Converts all of the input; false once the macro cannot be written.
bool convert_input(Run& run, TextToMacro& conversion)
{
    for (;;) {
        const ReadResult read = read_input(input_block, TEXT_INPUT_CAPACITY);
        if (read.count == 0) {
            run.read_failure = read.error;
            return finish_text(conversion);
        }
        if (!convert_text(conversion, std::span(input_block, read.count)))
            return false;
        // A short read means the input may now have to wait: let everything
        // converted so far go out first.
        if (read.count < TEXT_INPUT_CAPACITY && !hand_on_converted(conversion))
            return false;
    }
}

ExitStatus convert(Run& run, const ConversionOptions& options)
{
    set_binary_input();
    set_binary_output(run.macro_stream);
    TextToMacro conversion = start_text_to_macro({macro_block, MACRO_CAPACITY, 0}, {report_block, REPORT_CAPACITY, 0},
                                                 {nullptr, 0, 0}, {&run, take_macro, take_reports}, options);
    if (!convert_input(run, conversion)) {
        (void)hand_on_converted(conversion);  // the report lines converted before the failure
        say_failure("text2macro", nullptr, "cannot write the macro", run.write_failure);
        return EXIT_STATUS_FAILURE;
    }
    if (run.read_failure != 0) {
        say_failure("text2macro", nullptr, "cannot read the input", run.read_failure);
        return EXIT_STATUS_FAILURE;
    }
    // Nothing can say why: standard error is what failed.
    return run.report_lost ? EXIT_STATUS_FAILURE : EXIT_STATUS_SUCCESS;
}

}  // namespace

ExitStatus run_text2macro(const Text2MacroCommand& command)
{
    Run run;
    ExitStatus status = EXIT_STATUS_SUCCESS;
    switch (command.action) {
    case Text2MacroAction::ShowHelp:
        status = write_text(STANDARD_OUTPUT, TEXT2MACRO_HELP) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
        break;
    case Text2MacroAction::ShowVersion:
        status = write_text(STANDARD_OUTPUT, TEXT2MACRO_VERSION_LINE) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
        break;
    case Text2MacroAction::Convert:
        catch_broken_pipes();
        if (command.has_ignored_arguments)
            run.report_lost = !write_text(STANDARD_ERROR, IGNORED_ARGUMENTS_NOTE);
        status = convert(run, command.options);
        break;
    }
    return status;
}
