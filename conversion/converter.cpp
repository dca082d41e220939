// The conversion core: one table lookup and one copy per unit.
#include "conversion/converter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "conversion/case_steps.h"
#include "conversion/unit_records.h"
#include "conversion/unknown_code.h"

const std::size_t MACRO_ROOM_PER_UNIT = MAX_UNIT_MACRO_SIZE;
const std::size_t MESSAGE_ROOM_PER_UNIT = MAX_UNKNOWN_CODE_LINE_SIZE;

namespace {

// Output cursors and the case, kept in registers across a block.
struct UnitWriter {
    unsigned char* macro;
    unsigned char* messages;
    bool lower_mode;
};

template <InputMode MODE> inline void convert_unit(UnitWriter& writer, std::uint16_t unit)
{
    const std::size_t index = unit_records_index(unit);
    const UnitRecords& records = UNIT_RECORDS[writer.lower_mode][index];
    // A fixed-size copy is a few wide stores; only `size` bytes are kept.
    std::memcpy(writer.macro, records.bytes, sizeof records.bytes);
    writer.macro += records.size;
    writer.lower_mode = (CASE_AFTER.bits[index] >> writer.lower_mode) & 1;
    if (!records.known) [[unlikely]]
        writer.messages = write_unknown_code_line(writer.messages, unit, MODE);
}

template <InputMode MODE>
std::size_t convert_utf16(ConversionState& state, std::span<const unsigned char> input, std::size_t unit_budget,
                          UnitWriter& writer)
{
    std::size_t consumed = 0;
    if (state.has_odd_byte && !input.empty() && unit_budget > 0) {
        convert_unit<MODE>(writer, combine_utf16_unit(MODE, state.odd_byte, input[0]));
        state.has_odd_byte = false;
        consumed = 1;
        --unit_budget;
    }
    const std::size_t pairs_available = (input.size() - consumed) / 2;
    const std::size_t pairs = std::min(pairs_available, unit_budget);
    const unsigned char* bytes = input.data() + consumed;
    for (std::size_t i = 0; i < pairs; ++i)
        convert_unit<MODE>(writer, combine_utf16_unit(MODE, bytes[2 * i], bytes[2 * i + 1]));
    consumed += 2 * pairs;
    if (pairs == pairs_available && consumed + 1 == input.size() && !state.has_odd_byte) {
        state.odd_byte = input[consumed];
        state.has_odd_byte = true;
        ++consumed;
    }
    return consumed;
}

}  // namespace

std::size_t convert_input(ConversionState& state, std::span<const unsigned char> input, OutputBuffer& macro,
                          OutputBuffer& messages)
{
    assert(macro.size <= macro.capacity && messages.size <= messages.capacity && "buffer overrun");
    const std::size_t unit_budget =
        std::min(buffer_room(macro) / MACRO_ROOM_PER_UNIT, buffer_room(messages) / MESSAGE_ROOM_PER_UNIT);
    UnitWriter writer{macro.data + macro.size, messages.data + messages.size, state.case_mode.lower_mode};

    std::size_t consumed = 0;
    switch (state.mode) {
    case InputMode::Byte: {
        consumed = std::min(input.size(), unit_budget);
        for (std::size_t i = 0; i < consumed; ++i)
            convert_unit<InputMode::Byte>(writer, input[i]);
        break;
    }
    case InputMode::Utf16Le:
        consumed = convert_utf16<InputMode::Utf16Le>(state, input, unit_budget, writer);
        break;
    case InputMode::Utf16Be:
        consumed = convert_utf16<InputMode::Utf16Be>(state, input, unit_budget, writer);
        break;
    }

    macro.size = static_cast<std::size_t>(writer.macro - macro.data);
    messages.size = static_cast<std::size_t>(writer.messages - messages.data);
    state.case_mode.lower_mode = writer.lower_mode;
    return consumed;
}

void finish_conversion(ConversionState& state, OutputBuffer& macro)
{
    assert(buffer_room(macro) >= CASE_TOGGLE_SIZE && "no room for the closing toggle");
    state.has_odd_byte = false;
    unsigned char* end = finish_case_mode(state.case_mode, macro.data + macro.size);
    macro.size = static_cast<std::size_t>(end - macro.data);
}
