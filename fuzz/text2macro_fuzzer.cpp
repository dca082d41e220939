// Fuzz target for the conversion core, fed in blocks through small buffers
// as the programs feed it. It checks properties rather than exact bytes: the
// macro is well formed, each character without a key has its place, every event is a real key, each key
// is pressed and released in turn, the keyboard ends in upper case, and
// played back on a model of the keyboard the macro types the input less the
// carriage returns and the characters without a key, each of which has its
// own report line. The product's own player must type the same text back and
// find nothing wrong.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "conversion/converter.h"
#include "decoding/input_mode.h"
#include "playback/player.h"
#include "support/keyboard_model.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "property violated: %s %s\n", what, detail.c_str());
    std::abort();
}

// The units of the input as its description has them, decoded here on its own.
std::vector<std::uint16_t> decode_units(std::span<const std::uint8_t> data, bool& wide)
{
    std::vector<std::uint16_t> units;
    const bool little = data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool big = data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    wide = little || big;
    if (!wide) {
        units.assign(data.begin(), data.end());
        return units;
    }
    for (std::size_t i = 2; i + 1 < data.size(); i += 2)
        units.push_back(static_cast<std::uint16_t>(little ? data[i] | data[i + 1] << 8 : data[i] << 8 | data[i + 1]));
    return units;
}

struct Collected {
    std::vector<unsigned char> macro;
    std::vector<unsigned char> messages;
    std::vector<UnknownPlace> places;
};

bool take_macro(void* context, std::span<const unsigned char> records)
{
    auto& collected = *static_cast<Collected*>(context);
    collected.macro.insert(collected.macro.end(), records.begin(), records.end());
    return true;
}

bool take_reports(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace> places)
{
    auto& collected = *static_cast<Collected*>(context);
    collected.messages.insert(collected.messages.end(), lines.begin(), lines.end());
    collected.places.insert(collected.places.end(), places.begin(), places.end());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Vary how the input is split and how small the buffers are, from the size.
    const std::size_t block_size = 1 + size % 13;
    std::vector<unsigned char> macro_block(MACRO_ROOM_PER_UNIT + size % 97);
    std::vector<unsigned char> message_block(MAX_MESSAGE_ROOM_PER_UNIT + size % 31);
    std::vector<UnknownPlace> place_block(1 + size % 5);
    Collected collected;
    TextToMacro conversion = start_text_to_macro({macro_block.data(), macro_block.size(), 0},
                                                 {message_block.data(), message_block.size(), 0},
                                                 {place_block.data(), place_block.size(), 0},
                                                 {&collected, take_macro, take_reports});
    for (std::size_t start = 0; start < size; start += block_size)
        convert_text(conversion, input.subspan(start, std::min(block_size, size - start)));
    finish_text(conversion);
    const std::vector<unsigned char>& macro = collected.macro;
    const std::vector<unsigned char>& messages = collected.messages;

    bool wide = false;
    const std::vector<std::uint16_t> units = decode_units(input, wide);
    if (wide != (conversion.state.decoder.mode != InputMode::Byte))
        fail("wrong input mode");
    if (conversion.state.unit_count != units.size())
        fail("units counted:", std::to_string(conversion.state.unit_count));
    // Each place names a unit without a key, in order, where it stands.
    std::size_t next_place = 0;
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!keyboard_model::types(units[i]) && units[i] != '\r') {
            if (next_place >= collected.places.size())
                fail("a place is missing for unit", std::to_string(i));
            const UnknownPlace& place = collected.places[next_place++];
            if (place.unit != i || place.line != line || place.column != column || place.code != units[i])
                fail("a wrong place for unit", std::to_string(i));
        }
        column = units[i] == '\n' ? 1 : column + 1;
        line += units[i] == '\n' ? 1 : 0;
    }
    if (next_place != collected.places.size())
        fail("places without a unit");
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    if (!playback.fault.empty())
        fail("malformed macro:", playback.fault);
    if (!playback.ends_in_upper_case)
        fail("the macro ends in lower case");
    if (playback.typed != keyboard_model::typeable_units(units))
        fail("the macro types something else");
    if (std::string(messages.begin(), messages.end()) != keyboard_model::expected_reports(units, wide))
        fail("wrong report lines");

    Player player;
    std::vector<unsigned char> text(macro.size() / MACRO_RECORD_SIZE);
    const unsigned char* text_end = play_macro(player, macro, text.data());
    if (player.has_problem)
        fail("the player finds a problem at offset", std::to_string(player.problem.offset));
    if (!std::equal(playback.typed.begin(), playback.typed.end(), static_cast<const unsigned char*>(text.data()),
                    text_end) ||
        playback.typed.size() != static_cast<std::size_t>(text_end - text.data()))
        fail("the player types something else");
    return 0;
}
