// The run of text2macro: reads blocks, converts them, writes the results.
#include "conversion/driver.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "conversion/command_line.h"
#include "conversion/converter.h"
#include "macro/macro_writer.h"
#include "system/std_streams.h"

namespace {

// Sizes chosen so the buffers stay in cache and each system call moves a lot.
constexpr std::size_t INPUT_CAPACITY = 64 * 1024;
constexpr std::size_t MACRO_CAPACITY = 256 * 1024;
constexpr std::size_t MESSAGE_CAPACITY = 64 * 1024;

unsigned char input_block[INPUT_CAPACITY];
unsigned char macro_block[MACRO_CAPACITY];
unsigned char message_block[MESSAGE_CAPACITY];

void say_failure(const char* what, int error)
{
    char line[512];
    const int size = std::snprintf(line, sizeof line, "text2macro: %s: %s\n", what, system_reason(error));
    if (size <= 0)
        return;
    // Nothing is left to tell if standard error itself fails.
    const auto kept = static_cast<std::size_t>(size) < sizeof line ? static_cast<std::size_t>(size) : sizeof line - 1;
    (void)write_error(reinterpret_cast<const unsigned char*>(line), kept);
}

// Empties a buffer into its stream; returns the stream's error or 0.
int flush(OutputBuffer& buffer, int (*write)(const unsigned char*, std::size_t))
{
    const int error = buffer.size > 0 ? write(buffer.data, buffer.size) : 0;
    buffer.size = 0;
    return error;
}

struct Run {
    ConversionState state;
    OutputBuffer macro{macro_block, MACRO_CAPACITY, 0};
    OutputBuffer messages{message_block, MESSAGE_CAPACITY, 0};
    int write_failure = 0;     // the macro could not be written: the run stops
    bool report_lost = false;  // a report line could not be written: the run goes on
};

// Moves the report lines on. The report is secondary: once standard error
// has failed, later lines are dropped and the macro goes on.
void flush_messages(Run& run)
{
    if (run.report_lost)
        run.messages.size = 0;
    else
        run.report_lost = flush(run.messages, write_error) != 0;
}

// Moves what is converted on. The report lines go first, so that when both
// streams reach one terminal a line shows before the rest of the macro.
void flush_all(Run& run)
{
    flush_messages(run);
    if (run.write_failure == 0)
        run.write_failure = flush(run.macro, write_output);
}

// Converts a whole block, emptying a buffer whenever it may not hold the
// next unit. Returns false once the macro cannot be written.
bool convert_block(Run& run, std::span<const unsigned char> block)
{
    while (!block.empty()) {
        block = block.subspan(convert_input(run.state, block, run.macro, run.messages));
        if (buffer_room(run.messages) < MESSAGE_ROOM_PER_UNIT)
            flush_messages(run);
        if (buffer_room(run.macro) < MACRO_ROOM_PER_UNIT) {
            run.write_failure = flush(run.macro, write_output);
            if (run.write_failure != 0)
                return false;
        }
    }
    return true;
}

// Writes a fixed text to a stream; false when it could not be written.
bool write_text(int (*write)(const unsigned char*, std::size_t), const char* text)
{
    return write(reinterpret_cast<const unsigned char*>(text), std::strlen(text)) == 0;
}

constexpr char IGNORED_ARGUMENTS_NOTE[] =
    "text2macro: arguments are ignored: the text is read from standard input (see text2macro --help)\n";

}  // namespace

ExitStatus run_text2macro(const Text2MacroCommand& command)
{
    switch (command.action) {
    case Text2MacroAction::ShowHelp:
        return write_text(write_output, TEXT2MACRO_HELP) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    case Text2MacroAction::ShowVersion:
        return write_text(write_output, TEXT2MACRO_VERSION_LINE) ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    case Text2MacroAction::Convert:
        break;
    }

    catch_broken_pipes();
    Run run;
    if (command.has_ignored_arguments)
        run.report_lost = !write_text(write_error, IGNORED_ARGUMENTS_NOTE);
    set_binary_input();
    set_binary_output();

    // The mode is decided on the first two bytes, or on the whole input if it
    // is shorter; in byte mode these bytes are then converted like the rest.
    std::size_t count = 0;
    ReadResult read{};
    do {
        read = read_input(input_block + count, INPUT_CAPACITY - count);
        count += read.count;
    } while (count < 2 && read.count > 0);
    const DetectedInputMode detected = detect_input_mode(std::span(input_block, count));
    run.state.mode = detected.mode;
    run.macro.size = static_cast<std::size_t>(write_header(run.macro.data) - run.macro.data);

    std::span<const unsigned char> block(input_block + detected.mark_size, count - detected.mark_size);
    for (;;) {
        if (!convert_block(run, block) || read.count == 0)
            break;
        // A short read means the input may now have to wait: let everything
        // converted so far go out first.
        if (read.count < INPUT_CAPACITY)
            flush_all(run);
        if (run.write_failure != 0)
            break;
        read = read_input(input_block, INPUT_CAPACITY);
        block = std::span(input_block, read.count);
    }

    if (run.write_failure == 0) {
        finish_conversion(run.state, run.macro);
        flush_all(run);
    }
    if (run.write_failure != 0) {
        flush_messages(run);
        say_failure("cannot write the macro", run.write_failure);
        return EXIT_STATUS_FAILURE;
    }
    if (read.error != 0) {
        say_failure("cannot read the input", read.error);
        return EXIT_STATUS_FAILURE;
    }
    // Nothing can say why: standard error is what failed.
    return run.report_lost ? EXIT_STATUS_FAILURE : EXIT_STATUS_SUCCESS;
}
