// The run of text2macro: reads blocks, converts them, writes the results.
#include "commands/text2macro_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "commands/command_output.h"
#include "session/text_session.h"
#include "system/std_streams.h"

namespace t2m {

namespace {

constexpr char PROGRAM[] = "text2macro";

unsigned char macro_block[TEXT_SESSION_MACRO_CAPACITY];
unsigned char report_block[TEXT_SESSION_REPORT_CAPACITY];
// With --summary: the places of the characters without a key, as they come.
UnknownPlace place_block[TEXT_SESSION_PLACE_CAPACITY];
TextSession session;

struct Run {
    Subject input;
    MainOutput output;
    int write_failure = 0;     // the macro could not be written: the run stops
    bool report_lost = false;  // a report line could not be written: the run goes on
    int read_failure = 0;
};

// The word file, which cuts the scripts written without spaces between
// words: beside the program (as the Windows zip has it, and the build
// tree), or in share/text2macro/ of the prefix it is installed in.
constexpr char WORD_FILE_NAME[] = "text2macro.words";
constexpr const char* WORD_FILE_PLACES[] = {"", "../share/text2macro/"};
constexpr std::size_t WORD_FILE_PATH_SIZE = 8192;
constexpr char WORDS_CUT[] = "it cuts Thai, Lao, Khmer and Burmese into words";
constexpr std::size_t WORDS_REASON_SIZE = 128;

struct FoundWords {
    bool found = false;
    char path[WORD_FILE_PATH_SIZE];
    WordFile file;
};
FoundWords found_words;

// Finds and opens the word file; false, having said why, where one is
// found but cannot be read or is not a good word file. None found is no
// failure: the scripts it cuts are spelled a letter at a time, as is said
// if a text has them.
bool open_words()
{
    char folder[WORD_FILE_PATH_SIZE];
    if (!program_folder(folder, sizeof folder))
        return true;
    for (const char* place : WORD_FILE_PLACES) {
        char* path = found_words.path;
        if (std::strlen(folder) + std::strlen(place) + sizeof WORD_FILE_NAME > WORD_FILE_PATH_SIZE)
            continue;
        std::strcpy(path, folder);
        std::strcat(path, place);
        std::strcat(path, WORD_FILE_NAME);
        const MappedData data = map_data_file(path);
        if (data.error == ENOENT || data.error == ENOTDIR)
            continue;
        found_words.found = true;
        if (data.error != 0) {
            say_failure(PROGRAM, input_subject(path), "cannot read", data.error);
            return false;
        }
        const WordFileProblem problem = open_word_file(std::span(data.bytes, data.size), found_words.file);
        if (problem != WordFileProblem::None) {
            (void)say_note(PROGRAM, input_subject(path), word_file_problem_words(problem).data(), WORDS_CUT);
            return false;
        }
        return true;
    }
    return true;
}

// Says what the word file did not do for the text: false where a list of
// it was found damaged as the text first needed it (that script's letters
// were spelled a letter at a time), which fails the run.
bool say_words_needed(Run& run)
{
    const WordsNeeded needed = words_needed(session.conversion);
    char reason[WORDS_REASON_SIZE];
    if (needed.problem != WordFileProblem::None) {
        std::snprintf(reason, sizeof reason, "%s needs it to be cut into words", needed.problem_of);
        (void)say_note(PROGRAM, input_subject(found_words.path), word_file_problem_words(needed.problem).data(),
                       reason);
        return false;
    }
    if (needed.wanted_by != nullptr) {
        std::snprintf(reason, sizeof reason, "%s needs it to be cut into words: its letters were taken one by one",
                      needed.wanted_by);
        const Subject subject = found_words.found ? input_subject(found_words.path) : Subject{nullptr, WORD_FILE_NAME};
        run.report_lost = !say_note(PROGRAM, subject,
                                    found_words.found ? "has not every word list"
                                                      : "is not beside the program nor in ../share/text2macro/",
                                    reason) ||
                          run.report_lost;
    }
    return true;
}

bool write_macro(void* context, std::span<const unsigned char> records)
{
    Run& run = *static_cast<Run*>(context);
    run.write_failure = write_main_output(run.output.stream, records);
    return run.write_failure == 0;
}

// The report is secondary: once standard error has failed, later lines are
// dropped and the macro goes on.
bool write_report_lines(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace>)
{
    Run& run = *static_cast<Run*>(context);
    if (!run.report_lost && !lines.empty())
        run.report_lost = write_stream(STANDARD_ERROR, lines.data(), lines.size()) != 0;
    return true;
}

bool write_note(void* context, InputLook look)
{
    Run& run = *static_cast<Run*>(context);
    const InputLookWords words = text2macro_look_words(look);
    run.report_lost = !say_note(PROGRAM, run.input, words.what, words.reason) || run.report_lost;
    return true;
}

// Converts all of the input; false once the macro cannot be written.
bool convert_input(Run& run)
{
    for (;;) {
        const std::span<unsigned char> room = text_session_room(session);
        const ReadResult read = read_input(room.data(), room.size());
        if (read.count == 0) {
            run.read_failure = read.error;
            return finish_text_session(session);
        }
        if (!convert_text_session_block(session, read.count))
            return false;
        // A short read means the input may now have to wait: let everything
        // converted so far go out first.
        if (read.count < room.size() && !hand_on_text_session(session))
            return false;
    }
}

// A binary macro on a terminal is noise at best and, at worst, escape
// sequences that the terminal acts on.
bool refuse_terminal(const Run& run, bool force)
{
    if (force || !output_is_terminal(run.output.stream))
        return false;
    // A terminal named with -o was named on purpose: the way round it is another name.
    (void)say_note(PROGRAM, output_subject(run.output.path), "is a terminal",
                   run.output.path == nullptr
                       ? "a macro is binary: redirect it to a file, or use -o FILE (--force writes it anyway)"
                       : "a macro is binary: name a file with -o (--force writes it anyway)");
    return true;
}

ExitStatus convert(Run& run, const Text2MacroCommand& command)
{
    // The text first: a file that cannot be opened leaves the file of -o
    // untouched.
    if (!open_main_input(PROGRAM, command.text_path))
        return EXIT_STATUS_FAILURE;
    if (output_is_the_input(PROGRAM, run.output) || stream_is_the_input(PROGRAM, run.input, run.output))
        return EXIT_STATUS_TROUBLE;
    // Before -o's file is opened: the signals the process ignores by now
    // are left alone there.
    catch_broken_pipes();
    if (!open_main_output(PROGRAM, run.output))
        return EXIT_STATUS_FAILURE;
    if (refuse_terminal(run, command.force)) {
        (void)close_main_output(PROGRAM, run.output, false);
        return EXIT_STATUS_TROUBLE;
    }
    ConversionOptions options = command.options;
    if (options.transliterate) {
        if (!open_words()) {
            (void)close_main_output(PROGRAM, run.output, false);
            return EXIT_STATUS_FAILURE;
        }
        if (found_words.file.bytes != nullptr)
            options.words = &found_words.file;
    }
    set_binary_input();
    set_binary_output(run.output.stream);
    const PlaceBuffer places{command.summary ? place_block : nullptr, command.summary ? TEXT_SESSION_PLACE_CAPACITY : 0,
                             0};
    if (!start_text_session(session, {macro_block, TEXT_SESSION_MACRO_CAPACITY, 0},
                            {report_block, TEXT_SESSION_REPORT_CAPACITY, 0}, places,
                            {&run, write_macro, write_report_lines, write_note}, options, command.summary)) {
        (void)close_main_output(PROGRAM, run.output, false);
        say_failure(PROGRAM, run.input, "cannot convert", ENOMEM);
        return EXIT_STATUS_FAILURE;
    }
    if (!convert_input(run)) {
        (void)hand_on_text_session(session);  // the report lines converted before the failure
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
    if (!say_words_needed(run)) {
        (void)close_main_output(PROGRAM, run.output, false);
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

}  // namespace t2m
