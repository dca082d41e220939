// Fuzz target for the conversion core. It checks properties rather than
// exact bytes: the macro is well formed, every event is a real key, each key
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
#include "conversion/input_mode.h"
#include "macro/macro_writer.h"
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

void move_out(OutputBuffer& buffer, std::vector<unsigned char>& destination)
{
    destination.insert(destination.end(), buffer.data, buffer.data + buffer.size);
    buffer.size = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Vary how the input is split and how small the buffers are, from the size.
    const std::size_t block_size = 1 + size % 13;
    std::vector<unsigned char> macro_block(MACRO_ROOM_PER_UNIT + size % 97);
    std::vector<unsigned char> message_block(MESSAGE_ROOM_PER_UNIT + size % 31);
    OutputBuffer macro_buffer{macro_block.data(), macro_block.size(), 0};
    OutputBuffer message_buffer{message_block.data(), message_block.size(), 0};
    std::vector<unsigned char> macro(MACRO_HEADER_SIZE);
    std::vector<unsigned char> messages;
    write_header(macro.data());

    const DetectedInputMode detected = detect_input_mode(input.first(size < 2 ? size : 2));
    ConversionState state;
    state.mode = detected.mode;
    for (std::size_t start = detected.mark_size; start < size; start += block_size) {
        std::span<const unsigned char> block = input.subspan(start, std::min(block_size, size - start));
        while (!block.empty()) {
            block = block.subspan(convert_input(state, block, macro_buffer, message_buffer));
            move_out(macro_buffer, macro);
            move_out(message_buffer, messages);
        }
    }
    finish_conversion(state, macro_buffer);
    move_out(macro_buffer, macro);

    bool wide = false;
    const std::vector<std::uint16_t> units = decode_units(input, wide);
    if (wide != (detected.mode != InputMode::Byte))
        fail("wrong input mode");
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
