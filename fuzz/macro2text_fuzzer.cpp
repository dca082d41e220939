// Fuzz target for the reading side: any bytes as a macro. The player must not
// crash, and its verdict (good, or the offset of the first problem) and the
// text typed before it must agree with the test model of the keyboard. The
// listing of the same bytes must hold one line per whole record of seven
// fields, the header's line (when the file holds a header), and one more for
// the problem, if any.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "playback/macro_stream.h"
#include "playback/player.h"
#include "support/keyboard_model.h"

using namespace t2m;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "property violated: %s %s\n", what, detail.c_str());
    std::abort();
}

struct ReadThrough {
    MacroToText reading;
    std::vector<unsigned char> output;
};

bool take_output(void* context, std::span<const unsigned char> bytes)
{
    auto& output = *static_cast<std::vector<unsigned char>*>(context);
    output.insert(output.end(), bytes.begin(), bytes.end());
    return true;
}

// Reads `macro` through the stream in blocks of `block_size` bytes, into an
// output buffer of the least size, until the end or until a problem stops it.
ReadThrough read_through(std::span<const unsigned char> macro, PlaybackOutput output, std::size_t block_size)
{
    ReadThrough through;
    std::vector<unsigned char> out(PLAYBACK_OUTPUT_ROOM);
    through.reading = start_macro_to_text(output, {out.data(), out.size(), 0}, {&through.output, take_output});
    std::size_t at = 0;
    for (; at < macro.size() && !macro_reading_stopped(through.reading); at += block_size)
        read_macro_block(through.reading, macro.subspan(at, std::min(block_size, macro.size() - at)));
    if (!macro_reading_stopped(through.reading))
        finish_macro_to_text(through.reading);
    return through;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const unsigned char> macro(data, size);
    Player player;
    std::vector<unsigned char> text(size / MACRO_RECORD_SIZE + 1);
    const unsigned char* text_end = play_macro(player, macro, text.data());

    const keyboard_model::Playback model = keyboard_model::play_back(macro);
    const bool model_good = model.fault.empty() && model.ends_in_upper_case;
    const std::uint64_t model_offset = !model.fault.empty() ? model.fault_offset : size;
    if (player.has_problem == model_good)
        fail(model_good ? "a problem in a good macro at offset" : "a problem missed:",
             model_good ? std::to_string(player.problem.offset) : model.fault);
    if (player.has_problem && player.problem.offset != model_offset)
        fail("the problem is elsewhere:", std::to_string(player.problem.offset) + " against " + model.fault);
    if (!std::equal(model.typed.begin(), model.typed.end(), static_cast<const unsigned char*>(text.data()), text_end) ||
        model.typed.size() != static_cast<std::size_t>(text_end - text.data()))
        fail("the text differs");
    // The same macro through the stream in blocks of a few bytes, as the
    // command reads it, so that the header, records and strokes are split.
    const std::size_t block_size = 1 + size % 23;
    const ReadThrough split = read_through(macro, PlaybackOutput::Text, block_size);
    if (split.reading.player.has_problem != player.has_problem ||
        (player.has_problem && split.reading.player.problem.offset != player.problem.offset) ||
        !std::equal(split.output.begin(), split.output.end(), static_cast<const unsigned char*>(text.data()),
                    text_end) ||
        split.output.size() != static_cast<std::size_t>(text_end - text.data()))
        fail("blocks change the playback");

    char problem_text[MAX_PROBLEM_TEXT_SIZE];
    if (player.has_problem && format_problem(player.problem, problem_text) == 0)
        fail("a problem without words");

    // The listing, through the same stream in other blocks.
    const ReadThrough listed = read_through(macro, PlaybackOutput::Events, 1 + size % 5);
    const std::size_t records = size > MACRO_HEADER_SIZE ? (size - MACRO_HEADER_SIZE) / MACRO_RECORD_SIZE : 0;
    const auto line_count = static_cast<std::size_t>(std::count(listed.output.begin(), listed.output.end(), '\n'));
    const std::size_t header_lines = size >= MACRO_HEADER_SIZE ? 1 : 0;
    if (line_count != header_lines + records + (player.has_problem ? 1 : 0))
        fail("the listing has", std::to_string(line_count) + " lines");
    // Every record line splits on blanks into seven fields.
    const std::string listing(listed.output.begin(), listed.output.end());
    std::size_t start = 0;
    for (std::size_t end = listing.find('\n'); end != std::string::npos; start = end + 1, end = listing.find('\n', start)) {
        std::size_t fields = 0;
        bool in_field = false;
        for (std::size_t at = start; at < end; ++at) {
            const bool blank = listing[at] == ' ';
            fields += !blank && !in_field ? 1 : 0;
            in_field = !blank;
        }
        const bool error_line = listing.find("  error: ", start) < end;
        const bool header_line = start == 0 && header_lines == 1;
        if (!error_line && !header_line && fields != 7)
            fail("a record line has", std::to_string(fields) + " fields");
    }
    if (listed.reading.player.has_problem != player.has_problem ||
        (player.has_problem && listed.reading.player.problem.offset != player.problem.offset))
        fail("the listing finds another problem");
    return 0;
}
