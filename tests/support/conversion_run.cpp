// Test helpers: run the conversion core over a whole input held in memory.
#include "support/conversion_run.h"

#include <algorithm>
#include <span>

#include <gtest/gtest.h>

namespace {

// Bytes past a buffer's capacity that must stay untouched.
constexpr std::size_t GUARD_SIZE = 64;
constexpr unsigned char GUARD_BYTE = 0xA5;

struct GuardedBuffer {
    Bytes storage;
    OutputBuffer buffer;
};

GuardedBuffer make_guarded(std::size_t capacity)
{
    GuardedBuffer guarded{Bytes(capacity + GUARD_SIZE, GUARD_BYTE), {}};
    guarded.buffer = {guarded.storage.data(), capacity, 0};
    return guarded;
}

void move_out(GuardedBuffer& guarded, Bytes& destination)
{
    const auto capacity = static_cast<std::ptrdiff_t>(guarded.buffer.capacity);
    EXPECT_TRUE(std::all_of(guarded.storage.begin() + capacity, guarded.storage.end(), [](unsigned char byte) {
        return byte == GUARD_BYTE;
    })) << "the converter wrote past the end of a buffer";
    destination.insert(destination.end(), guarded.storage.begin(),
                       guarded.storage.begin() + static_cast<std::ptrdiff_t>(guarded.buffer.size));
    guarded.buffer.size = 0;
}

}  // namespace

ConversionOutput convert_all(InputMode mode, const Bytes& input, std::size_t block_size, std::size_t macro_capacity,
                             std::size_t message_capacity)
{
    ConversionState state;
    state.mode = mode;
    GuardedBuffer macro = make_guarded(macro_capacity);
    GuardedBuffer messages = make_guarded(message_capacity);
    Bytes macro_bytes;
    Bytes message_bytes;

    for (std::size_t start = 0; start < input.size(); start += block_size) {
        std::span<const unsigned char> block(input.data() + start, std::min(block_size, input.size() - start));
        while (!block.empty()) {
            const std::size_t consumed = convert_input(state, block, macro.buffer, messages.buffer);
            block = block.subspan(consumed);
            if (consumed == 0 && buffer_room(macro.buffer) >= MACRO_ROOM_PER_UNIT &&
                buffer_room(messages.buffer) >= MESSAGE_ROOM_PER_UNIT) {
                ADD_FAILURE() << "the converter stopped with room left";
                return {};
            }
            move_out(macro, macro_bytes);
            move_out(messages, message_bytes);
        }
    }
    finish_conversion(state, macro.buffer);
    move_out(macro, macro_bytes);
    move_out(messages, message_bytes);
    return {macro_bytes, std::string(message_bytes.begin(), message_bytes.end())};
}

std::vector<std::uint32_t> record_events(const Bytes& records)
{
    EXPECT_EQ(records.size() % 8, 0u) << "records are 8 bytes each";
    std::vector<std::uint32_t> events;
    auto word_at = [&](std::size_t offset) {
        std::uint32_t word = 0;
        for (std::size_t i = 4; i-- > 0;)
            word = word << 8 | records[offset + i];
        return word;
    };
    for (std::size_t offset = 0; offset + 8 <= records.size(); offset += 8) {
        EXPECT_EQ(word_at(offset), 0x80000001u) << "tag of the record at " << offset;
        events.push_back(word_at(offset + 4));
    }
    return events;
}

Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes encode_units(const std::vector<std::uint16_t>& units, InputMode mode)
{
    Bytes bytes;
    for (std::uint16_t unit : units) {
        const auto high = static_cast<unsigned char>(unit >> 8);
        const auto low = static_cast<unsigned char>(unit);
        if (mode == InputMode::Byte)
            bytes.push_back(low);
        else if (mode == InputMode::Utf16Le)
            bytes.insert(bytes.end(), {low, high});
        else
            bytes.insert(bytes.end(), {high, low});
    }
    return bytes;
}
