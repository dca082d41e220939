// The conversion core: input bytes in, macro records and report lines out.
// It never touches the process streams and never allocates; the caller owns
// the buffers and moves their contents on.
#pragma once

#include <cstddef>
#include <span>

#include "conversion/input_mode.h"
#include "keyboard/case_mode.h"

// Everything a run carries from one block of input to the next.
struct ConversionState {
    InputMode mode = InputMode::Byte;
    CaseMode case_mode;
    bool has_odd_byte = false;  // UTF-16: the first byte of a unit still waiting for its second
    unsigned char odd_byte = 0;
};

// Memory being filled: `size` bytes of `capacity` are in use.
struct OutputBuffer {
    unsigned char* data;
    std::size_t capacity;
    std::size_t size;
};

constexpr std::size_t buffer_room(const OutputBuffer& buffer)
{
    return buffer.capacity - buffer.size;
}

// The converter takes in a unit only while `macro` has this much room...
extern const std::size_t MACRO_ROOM_PER_UNIT;
// ...and `messages` this much.
extern const std::size_t MESSAGE_ROOM_PER_UNIT;

// Converts units from the front of `input`, appending their records to
// `macro` and a report line per unit without a row to `messages`, each unit
// finished before the next. Stops at the end of the input or when either
// buffer has less room than one unit may need, and returns the number of
// input bytes consumed. A UTF-16 unit split across two calls is kept in
// `state`. Call `finish_conversion` after the last block.
std::size_t convert_input(ConversionState& state, std::span<const unsigned char> input, OutputBuffer& macro,
                          OutputBuffer& messages);

// Ends the run: drops an odd final UTF-16 byte without a report and writes
// the case toggle if the keyboard is in lower case. Needs CASE_TOGGLE_SIZE
// bytes of room in `macro`.
void finish_conversion(ConversionState& state, OutputBuffer& macro);
