// Fuzz target for the reading side: any bytes as a macro. The player must not
// crash, and its verdict (good, or the offset of the first problem) and the
// text typed before it must agree with the test model of the keyboard. The
// listing of the same bytes must hold one line per whole record, the header's
// line, and one more for the problem, if any.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "playback/event_listing.h"
#include "playback/player.h"
#include "support/keyboard_model.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "property violated: %s %s\n", what, detail.c_str());
    std::abort();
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
    // The same macro in blocks of a few records, as the command reads it,
    // so that strokes are split between blocks.
    Player split_player;
    std::vector<unsigned char> split_text(size / MACRO_RECORD_SIZE + 1);
    unsigned char* split_end = split_text.data();
    if (play_header(split_player, macro.first(std::min<std::size_t>(size, MACRO_HEADER_SIZE)))) {
        std::size_t from = MACRO_HEADER_SIZE;
        const std::size_t block = MACRO_RECORD_SIZE * (1 + size % 7);
        while (from + MACRO_RECORD_SIZE <= size && !split_player.has_problem) {
            const std::size_t whole = std::min((size - from) / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE, block);
            split_end = play_records(split_player, macro.subspan(from, whole), split_end);
            from += whole;
        }
        finish_playback(split_player, split_player.has_problem ? 0 : size - from);
    }
    if (split_player.has_problem != player.has_problem ||
        (player.has_problem && split_player.problem.offset != player.problem.offset) ||
        !std::equal(split_text.data(), split_end, static_cast<const unsigned char*>(text.data()), text_end))
        fail("blocks change the playback");

    char problem_text[MAX_PROBLEM_TEXT_SIZE];
    if (player.has_problem && format_problem(player.problem, problem_text) == 0)
        fail("a problem without words");

    // The listing, in steps of a few records as the command makes them.
    Player lister;
    EventListing listing{};
    std::vector<unsigned char> lines(MAX_LISTING_LINE_SIZE * (size / MACRO_RECORD_SIZE + 1) +
                                     2 * MAX_LISTING_PROBLEM_SIZE);
    unsigned char* out =
        list_header(lister, listing, macro.first(std::min<std::size_t>(size, MACRO_HEADER_SIZE)), lines.data());
    std::size_t at = MACRO_HEADER_SIZE;
    const std::size_t step = MACRO_RECORD_SIZE * (1 + size % 5);
    while (at + MACRO_RECORD_SIZE <= size) {
        const std::size_t whole = std::min((size - at) / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE, step);
        out = list_records(lister, listing, macro.subspan(at, whole), out);
        at += whole;
    }
    out = list_end(lister, size > MACRO_HEADER_SIZE ? size - at : 0, out);
    const std::size_t records = size > MACRO_HEADER_SIZE ? (size - MACRO_HEADER_SIZE) / MACRO_RECORD_SIZE : 0;
    const auto line_count = static_cast<std::size_t>(std::count(lines.data(), out, '\n'));
    if (line_count != 1 + records + (player.has_problem ? 1 : 0))
        fail("the listing has", std::to_string(line_count) + " lines");
    if (lister.has_problem != player.has_problem ||
        (player.has_problem && lister.problem.offset != player.problem.offset))
        fail("the listing finds another problem");
    return 0;
}
