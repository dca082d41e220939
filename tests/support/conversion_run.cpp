// Test helpers: run the conversion core over a whole input held in memory.
#include "support/conversion_run.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>

#include <gtest/gtest.h>

#include "macro/macro_writer.h"
#include "support/keyboard_model.h"

namespace t2m {

namespace {

// Bytes past a buffer's capacity that must stay untouched.
constexpr std::size_t GUARD_SIZE = 64;
constexpr unsigned char GUARD_BYTE = 0xA5;

// The buffer handed to the converter points into `storage`, so the two must stay together. Moving
// the struct keeps the pointer good, since a moved vector keeps its block, but a copy's `buffer`
// would still point into the original's storage.
struct GuardedBuffer {
    Bytes storage;
    OutputBuffer buffer;
};

GuardedBuffer make_guarded(std::size_t capacity)
{
    GuardedBuffer guarded{Bytes(capacity + GUARD_SIZE, GUARD_BYTE), {}};
    // The converter is told of `capacity` bytes only. The 64 bytes behind them belong to the
    // storage, so a write past the end lands in memory the test owns and shows as a changed guard
    // byte.
    guarded.buffer = {guarded.storage.data(), capacity, 0};
    return guarded;
}

void expect_guard_intact(const GuardedBuffer& guarded)
{
    const auto capacity = static_cast<std::ptrdiff_t>(guarded.buffer.capacity);
    EXPECT_TRUE(std::all_of(guarded.storage.begin() + capacity, guarded.storage.end(), [](unsigned char byte) {
        return byte == GUARD_BYTE;
    })) << "the converter wrote past the end of a buffer";
}

struct Collected {
    GuardedBuffer* macro_buffer;
    GuardedBuffer* message_buffer;
    Bytes macro;
    Bytes messages;
    std::vector<UnknownPlace> places;
};

// The guard is checked at each delivery, so an overrun is reported with the delivery that follows
// it. The records are appended to a vector of the test's own, which joins all deliveries into one
// macro.
bool take_macro(void* context, std::span<const unsigned char> records)
{
    Collected& collected = *static_cast<Collected*>(context);
    expect_guard_intact(*collected.macro_buffer);
    collected.macro.insert(collected.macro.end(), records.begin(), records.end());
    return true;
}

bool take_reports(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace> places)
{
    Collected& collected = *static_cast<Collected*>(context);
    expect_guard_intact(*collected.message_buffer);
    collected.messages.insert(collected.messages.end(), lines.begin(), lines.end());
    collected.places.insert(collected.places.end(), places.begin(), places.end());
    return true;
}

}  // namespace

ConversionOutput convert_all(InputMode mode, const Bytes& input, std::size_t block_size, std::size_t macro_capacity,
                             std::size_t message_capacity, std::size_t place_capacity, ConversionOptions options)
{
    options.utf8 = mode == InputMode::Utf8 || (options.utf8 && mode != InputMode::Byte);
    GuardedBuffer macro = make_guarded(macro_capacity);
    GuardedBuffer messages = make_guarded(message_capacity);
    std::vector<UnknownPlace> place_storage(place_capacity);
    // The callbacks reach this object, and through it the two buffers, by address. All three are
    // locals that have to live until finish_text has returned.
    Collected collected{&macro, &messages, {}, {}, {}};
    TextToMacro conversion;
    const bool started =
        start_text_to_macro(conversion, macro.buffer, messages.buffer,
                            {place_capacity > 0 ? place_storage.data() : nullptr, place_capacity, 0},
                            {&collected, take_macro, take_reports}, options);
    EXPECT_TRUE(started);

    // The mark is joined to the input before the cutting, so small blocks split the mark as well
    // as the characters. With a 3-byte mark, 5 bytes of input and a `block_size` of 4 the blocks
    // are 4 and 4 bytes; with 1, each byte of the mark comes alone. A `block_size` of 0 would
    // never end the loop.
    Bytes text = mark_of(mode);
    text.insert(text.end(), input.begin(), input.end());
    for (std::size_t start = 0; start < text.size(); start += block_size)
        convert_text(conversion, std::span(text.data() + start, std::min(block_size, text.size() - start)));
    finish_text(conversion);
    EXPECT_EQ(conversion.state.decoder.mode, mode) << "the mark selects the mode";

    // The length is given because the literal holds zero bytes: without it the string would stop
    // after the 12 letters and the 4 zeros would go unchecked.
    const Bytes header = bytes_of(std::string("Ixo-KeyMacro\0\0\0\0", 16));
    if (collected.macro.size() < header.size() || !std::equal(header.begin(), header.end(), collected.macro.begin())) {
        // ADD_FAILURE does not leave the function, so the return is needed: erasing 16 bytes from
        // a shorter macro would be undefined.
        ADD_FAILURE() << "the macro does not start with the file header";
        return {};
    }
    collected.macro.erase(collected.macro.begin(), collected.macro.begin() + 16);
    return {collected.macro, std::string(collected.messages.begin(), collected.messages.end()), collected.places};
}

std::vector<std::uint32_t> record_events(const Bytes& records)
{
    EXPECT_EQ(records.size() % 8, 0u) << "records are 8 bytes each";
    std::vector<std::uint32_t> events;
    auto word_at = [&](std::size_t offset) {
        std::uint32_t word = 0;
        // The bytes are read from the last to the first, which makes the word little-endian: 01 00
        // 00 80 gives 0x80000001.
        for (std::size_t i = 4; i-- > 0;)
            word = word << 8 | records[offset + i];
        return word;
    };
    // The size check above does not stop the test, so the bound is on the whole record: with 12
    // bytes the first 8 are read and the last 4 are left alone.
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

Bytes mark_of(InputMode mode)
{
    switch (mode) {
    case InputMode::Byte:
        return {};
    case InputMode::Utf16Le:
        return {0xFF, 0xFE};
    case InputMode::Utf16Be:
        return {0xFE, 0xFF};
    case InputMode::Utf8:
        return {0xEF, 0xBB, 0xBF};
    }
    return {};
}

Bytes encode_units(const std::vector<std::uint16_t>& units, InputMode mode)
{
    Bytes bytes;
    for (std::uint16_t unit : units) {
        // The unit 0x0416 becomes 16 in byte mode, 16 04 in Utf16Le and 04 16 in Utf16Be.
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

const WordFile* test_word_file()
{
    static const Bytes bytes = [] {
        std::ifstream in(TEST_WORD_FILE, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    static WordFile file;
    static const bool opened = !bytes.empty() && open_word_file(bytes, file) == WordFileProblem::None;
    return opened ? &file : nullptr;
}

TypedText type_utf8(const std::string& text, ConversionOptions options)
{
    options.utf8 = true;
    const ConversionOutput output = convert_all(InputMode::Utf8, bytes_of(text), 1 << 20, 1 << 20, 1 << 20, 0, options);
    // convert_all has cut the header off, while play_back takes a whole file, so a header is
    // written again in front of the records.
    Bytes file(MACRO_HEADER_SIZE);
    write_header(file.data());
    file.insert(file.end(), output.macro.begin(), output.macro.end());
    const keyboard_model::Playback playback = keyboard_model::play_back(file);
    EXPECT_EQ(playback.fault, "");
    // play_back gives 16-bit units, but each was made from one ASCII character, so narrowing them
    // to char loses nothing.
    return {std::string(playback.typed.begin(), playback.typed.end()), output.messages};
}

}  // namespace t2m
