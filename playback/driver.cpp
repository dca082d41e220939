// The run of macro2text: reads blocks of whole records, plays them, writes
// what they type or their listing.
#include "playback/driver.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <span>

#include "playback/event_listing.h"
#include "playback/player.h"
#include "system/std_streams.h"

namespace {

constexpr std::size_t INPUT_CAPACITY = 256 * 1024;
// A record types at most one byte, so a full input block of 262144 bytes, or 32768 records, gives
// at most 32768 bytes of text.
constexpr std::size_t TEXT_CAPACITY = INPUT_CAPACITY / MACRO_RECORD_SIZE;
constexpr std::size_t LISTING_CAPACITY = 512 * 1024;
// Records listed per step, so that their lines fit the listing buffer.
constexpr std::size_t LISTING_RECORDS_PER_STEP =
    (LISTING_CAPACITY - MAX_LISTING_LINE_SIZE - MAX_LISTING_PROBLEM_SIZE) / MAX_LISTING_LINE_SIZE;

unsigned char input_block[INPUT_CAPACITY];
// One block serves text and listing alike, as a run makes just one of them, so it has the larger
// of the two sizes.
unsigned char output_block[LISTING_CAPACITY > TEXT_CAPACITY ? LISTING_CAPACITY : TEXT_CAPACITY];

// The state that fill, play_block and play_input share. The failure fields hold a system error
// number, 0 for none, and at_end is set by a failed read as well as by the end.
struct Run {
    Macro2TextOutput output;
    const char* name;  // the file as messages name it
    Player player;
    EventListing listing{};
    std::size_t held = 0;  // bytes in input_block
    bool at_end = false;
    int read_failure = 0;
    int write_failure = 0;
};

void say(const char* line)
{
    (void)write_error(reinterpret_cast<const unsigned char*>(line), std::strlen(line));
}

// A null name drops both the name and its colon, as for a failure of the output, where no file
// name is given.
void say_failure(const char* name, const char* what, int error)
{
    char line[1024];
    std::snprintf(line, sizeof line, "macro2text: %s%s%s: %s\n", name != nullptr ? name : "",
                  name != nullptr ? ": " : "", what, system_reason(error));
    say(line);
}

void say_problem(const Run& run)
{
    char problem[MAX_PROBLEM_TEXT_SIZE];
    const std::size_t size = format_problem(run.player.problem, problem);
    char line[1024];
    std::snprintf(line, sizeof line, "macro2text: %s: offset %" PRIu64 ": %.*s\n", run.name, run.player.problem.offset,
                  static_cast<int>(size), problem);
    say(line);
}

// Writes what was made; false once standard output has failed.
bool emit(Run& run, const unsigned char* end)
{
    // The first write error sticks: later output is dropped, so a failed output is not written to
    // again. An empty range makes no write call.
    if (run.write_failure == 0 && end != output_block)
        run.write_failure = write_output(output_block, static_cast<std::size_t>(end - output_block));
    return run.write_failure == 0;
}

// Reads until `wanted` bytes are held or the input ends.
void fill(Run& run, std::size_t wanted)
{
    while (run.held < wanted && !run.at_end) {
        // Asks for all the free room, not just what is wanted, so one call may bring many records.
        // `wanted` must not exceed INPUT_CAPACITY, or the room reaches 0 before it is met.
        const ReadResult read = read_input(input_block + run.held, INPUT_CAPACITY - run.held);
        run.held += read.count;
        // No bytes means the end or a failure. Both end the loop, and read.error tells them apart.
        if (read.count == 0) {
            run.at_end = true;
            run.read_failure = read.error;
        }
    }
}

bool playing_on(const Run& run)
{
    return run.output == Macro2TextOutput::Events || !run.player.has_problem;
}

// Plays or lists the whole records of `records`.
bool play_block(Run& run, std::span<const unsigned char> records)
{
    switch (run.output) {
    case Macro2TextOutput::Text:
        return emit(run, play_records(run.player, records, output_block));
    case Macro2TextOutput::Check:
        (void)play_records(run.player, records, output_block);
        return true;
    case Macro2TextOutput::Events:
        while (!records.empty()) {
            // A full block holds 32768 records, but the listing buffer has room for the lines of
            // fewer than 6553, so the block is listed in steps of whole records.
            const std::size_t step = std::min(records.size(), LISTING_RECORDS_PER_STEP * MACRO_RECORD_SIZE);
            if (!emit(run, list_records(run.player, run.listing, records.first(step), output_block)))
                return false;
            records = records.subspan(step);
        }
        return true;
    }
    return true;
}

Macro2TextStatus play_input(Run& run)
{
    fill(run, MACRO_HEADER_SIZE);
    // A failed read must not pass for a short file, so this comes before the header check, which
    // would report ShortHeader.
    if (run.read_failure != 0 && run.held < MACRO_HEADER_SIZE) {
        say_failure(run.name, "cannot read", run.read_failure);
        return MACRO2TEXT_TROUBLE;
    }
    const std::size_t header_size = run.held < MACRO_HEADER_SIZE ? run.held : MACRO_HEADER_SIZE;
    const std::span<const unsigned char> header(input_block, header_size);
    if (run.output == Macro2TextOutput::Events)
        (void)emit(run, list_header(run.player, run.listing, header, output_block));
    else
        (void)play_header(run.player, header);

    // The header is skipped on the first pass only. With 100 bytes held, start is 16, whole is 80
    // and the last 4 bytes move to the front; later passes start at 0.
    std::size_t start = header_size;
    while (playing_on(run) && run.write_failure == 0 && run.read_failure == 0) {
        const std::size_t whole = (run.held - start) / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE;
        if (!play_block(run, std::span(input_block + start, whole)))
            break;
        // Keep the start of a record split between reads.
        run.held -= start + whole;
        // With start 0 and no whole record the source and the target are the same bytes, which
        // memmove allows and memcpy does not.
        std::memmove(input_block, input_block + start + whole, run.held);
        start = 0;
        if (run.at_end)
            break;
        // Fewer than 8 bytes are held here, so the block has room for the read.
        fill(run, run.held + 1);  // what is there, without waiting for more
    }
    // At the end, what is held is the start of a partial record, if anything.
    if (run.write_failure == 0 && run.read_failure == 0 && run.at_end) {
        if (run.output == Macro2TextOutput::Events)
            (void)emit(run, list_end(run.player, run.held, output_block));
        else
            finish_playback(run.player, run.held);
    }

    // A write failure is reported alone. A read failure is reported after a problem already found,
    // and its status 2 outranks the problem's 1.
    if (run.write_failure != 0) {
        say_failure(nullptr, "cannot write the output", run.write_failure);
        return MACRO2TEXT_TROUBLE;
    }
    if (run.player.has_problem)
        say_problem(run);
    if (run.read_failure != 0) {
        say_failure(run.name, "cannot read", run.read_failure);
        return MACRO2TEXT_TROUBLE;
    }
    return run.player.has_problem ? MACRO2TEXT_PROBLEM : MACRO2TEXT_GOOD;
}

bool write_text(const char* text)
{
    return write_output(reinterpret_cast<const unsigned char*>(text), std::strlen(text)) == 0;
}

}  // namespace

Macro2TextStatus run_macro2text(const Macro2TextCommand& command)
{
    switch (command.action) {
    case Macro2TextAction::ShowHelp:
        return write_text(MACRO2TEXT_HELP) ? MACRO2TEXT_GOOD : MACRO2TEXT_TROUBLE;
    case Macro2TextAction::ShowVersion:
        return write_text(MACRO2TEXT_VERSION_LINE) ? MACRO2TEXT_GOOD : MACRO2TEXT_TROUBLE;
    case Macro2TextAction::UsageError:
        say(command.usage_error);
        return MACRO2TEXT_TROUBLE;
    case Macro2TextAction::Play:
        break;
    }

    catch_broken_pipes();
    Run run{command.output, command.file != nullptr ? command.file : "standard input", {}};
    if (command.file != nullptr) {
        const int error = open_input(command.file);
        if (error != 0) {
            say_failure(command.file, "cannot open", error);
            return MACRO2TEXT_TROUBLE;
        }
    }
    set_binary_input();
    return play_input(run);
}
