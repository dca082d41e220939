// The run of text2macro: reads blocks, converts them, writes the results.
#include "commands/text2macro_run.h"

#include <cstring>
#include <span>

#include "commands/command_output.h"
#include "summary/report_summary.h"
#include "conversion/converter.h"
#include "decoding/input_mode.h"
#include "decoding/text_look.h"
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
// With --summary: the places of the characters without a key, as they come.
constexpr std::size_t PLACE_CAPACITY = 4096;
UnknownPlace place_block[PLACE_CAPACITY];

struct Run {
    Subject input;
    MainOutput output;
    int write_failure = 0;     // the macro could not be written: the run stops
    bool report_lost = false;  // a report line could not be written: the run goes on
    int read_failure = 0;
    // How many of the first input bytes are the macro signature, until one is not.
    std::size_t signature_matched = 0;
    bool signature_decided = false;
    // At most one line says what the input looks like: a macro, UTF-8 read
    // as 8-bit, or UTF-16 without its mark. Until it is said or ruled out,
    // the text is looked at block by block for a sign of UTF-8.
    bool hinted = false;
    bool looking_for_utf8 = false;
    ReportSummary* summary = nullptr;  // with --summary: counted here, said at the end
};

bool take_macro(void* context, std::span<const unsigned char> records)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.output.stream, records);
    return run.write_failure == 0;
}

// The report is secondary: once standard error has failed, later lines are
// dropped and the macro goes on.
bool take_reports(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace> places)
{
    Run& run = *static_cast<Run*>(context);
    if (run.summary != nullptr) {
        for (const UnknownPlace& place : places)
            if (!place.spelled)
                count_reported(*run.summary, place);
        return true;
    }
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
            run.hinted = true;
            run.looking_for_utf8 = false;
            note(run, say_note(PROGRAM, run.input, "looks like a key macro, not a text",
                               "macro2text reads macros"));
        }
    }
}

// From the first block: UTF-16 without a mark is said at once; UTF-8 is
// looked for in a text read as 8-bit, which a mark or -u rules out.
void look_at_first_block(Run& run, std::span<const unsigned char> first, bool utf8)
{
    const std::span<const unsigned char> start = first.first(first.size() < LONGEST_MARK_SIZE ? first.size()
                                                                                              : LONGEST_MARK_SIZE);
    if (may_become_mark(start) || detect_input_mode(start).mark_size > 0)
        return;  // a UTF-16 text with its mark, or a start that is no text at all
    if (first.size() >= sizeof MACRO_SIGNATURE &&
        std::memcmp(first.data(), MACRO_SIGNATURE, sizeof MACRO_SIGNATURE) == 0)
        return;  // a macro, which has a line of its own
    if (looks_like_unmarked_utf16(first)) {
        run.hinted = true;
        note(run, say_note(PROGRAM, run.input, "looks like UTF-16 without a byte-order mark",
                           "text2macro reads UTF-16 only after its mark (FF FE or FE FF)"));
        return;
    }
    run.looking_for_utf8 = !utf8;
}

// Converts `block`, saying that the text looks like UTF-8 at its first
// valid sequence, after the reports of the bytes before it. Returns the
// bytes at the end to convert with the next block (the start of a sequence
// that the block cuts short), or -1 once the macro cannot be written.
std::ptrdiff_t convert_looking(Run& run, TextToMacro& conversion, std::span<const unsigned char> block, bool at_end)
{
    if (!run.looking_for_utf8)
        return convert_text(conversion, block) ? 0 : -1;
    const Utf8Sign sign = find_utf8_sign(block, at_end);
    if (!convert_text(conversion, block.first(sign.at)))
        return -1;
    if (!sign.found)
        return static_cast<std::ptrdiff_t>(block.size() - sign.at);
    run.looking_for_utf8 = false;
    run.hinted = true;
    if (!hand_on_converted(conversion))
        return -1;
    note(run, say_note(PROGRAM, run.input, "looks like UTF-8", "-u reads it as UTF-8"));
    return convert_text(conversion, block.subspan(sign.at)) ? 0 : -1;
}

// Converts all of the input; false once the macro cannot be written.
bool convert_input(Run& run, TextToMacro& conversion, bool utf8)
{
    std::size_t carried = 0;  // bytes at the start of the block, kept from the last one
    for (bool first = true;; first = false) {
        const ReadResult read = read_input(input_block + carried, TEXT_INPUT_CAPACITY - carried);
        const std::span<const unsigned char> block(input_block, carried + read.count);
        if (read.count == 0) {
            run.read_failure = read.error;
            return convert_looking(run, conversion, block, true) == 0 && finish_text(conversion);
        }
        look_for_macro_signature(run, block.subspan(carried));
        if (first && !run.hinted)
            look_at_first_block(run, block, utf8);
        const std::ptrdiff_t kept = convert_looking(run, conversion, block, false);
        if (kept < 0)
            return false;
        // Few bytes: a sequence of at most four is never longer than a block.
        std::memmove(input_block, block.data() + block.size() - static_cast<std::size_t>(kept),
                     static_cast<std::size_t>(kept));
        carried = static_cast<std::size_t>(kept);
        // A short read means the input may now have to wait: let everything
        // converted so far go out first.
        if (read.count < TEXT_INPUT_CAPACITY - (block.size() - read.count) && !hand_on_converted(conversion))
            return false;
    }
}

// The summary's lines, in the order the characters first came.
void say_summary(Run& run, InputMode mode)
{
    for (std::size_t said = 0; said < run.summary->entries.size();) {
        const SummaryLinesWritten lines = write_summary_lines(*run.summary, mode, said, report_block);
        note(run, write_stream(STANDARD_ERROR, report_block, lines.size) == 0);
        said += lines.entries;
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
    ReportSummary summary;
    if (command.summary)
        run.summary = &summary;
    const PlaceBuffer places{command.summary ? place_block : nullptr, command.summary ? PLACE_CAPACITY : 0, 0};
    TextToMacro conversion = start_text_to_macro({macro_block, MACRO_CAPACITY, 0}, {report_block, REPORT_CAPACITY, 0},
                                                 places, {&run, take_macro, take_reports}, command.options);
    if (!convert_input(run, conversion, command.options.utf8)) {
        (void)hand_on_converted(conversion);  // the report lines converted before the failure
        (void)close_main_output(PROGRAM, run.output, false);
        say_failure(PROGRAM, output_subject(run.output.path), "cannot write", run.write_failure);
        return EXIT_STATUS_FAILURE;
    }
    if (run.summary != nullptr)
        say_summary(run, conversion.state.decoder.mode);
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
