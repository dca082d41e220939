// Test helpers: run the conversion core over a whole input held in memory and
// read the records back as event words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/converter.h"
#include "decoding/input_mode.h"

namespace t2m {

using Bytes = std::vector<unsigned char>;

struct ConversionOutput {
    Bytes macro;  // the records, without the file header
    std::string messages;
    std::vector<UnknownPlace> places;  // when a place capacity was given
};

// Feeds `input`, after the byte-order mark of its mode (UTF-8's with the
// UTF-8 option), to the converter's stream in blocks of `block_size` bytes
// through buffers of the given capacities (at least one unit's room each; a
// place capacity of 0 keeps no places) and with the given options (the UTF-8
// option follows the mode, and a UTF-16 mode keeps it: -u on UTF-16), then
// finishes the run. Fails the current test if the
// core writes past a buffer's capacity or the file header is wrong.
ConversionOutput convert_all(InputMode mode, const Bytes& input, std::size_t block_size = 1 << 20,
                             std::size_t macro_capacity = 1 << 20, std::size_t message_capacity = 1 << 20,
                             std::size_t place_capacity = 0, ConversionOptions options = {});

// What the converter types for the UTF-8 `text` with `options` (the UTF-8
// option set), as the keyboard model plays its macro back; fails the test
// where the macro has a fault.
struct TypedText {
    std::string typed;
    std::string messages;
};
TypedText type_utf8(const std::string& text, ConversionOptions options);

// The word file the build made (beside the commands), opened once for the
// tests; null where the build had no ICU to make it from.
const WordFile* test_word_file();

// The event words of back-to-back records; fails the test on a wrong tag or a
// partial record.
std::vector<std::uint32_t> record_events(const Bytes& records);

Bytes bytes_of(const std::string& text);

// The bytes of `units` in `mode`: one byte each (the low byte) in byte mode,
// two in the byte order of a UTF-16 mode. No byte-order mark.
Bytes encode_units(const std::vector<std::uint16_t>& units, InputMode mode);

// The byte-order mark that selects `mode` (UTF-8's under the UTF-8 option); none for byte mode.
Bytes mark_of(InputMode mode);

}  // namespace t2m
