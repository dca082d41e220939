// The decoding state that spans blocks of input: the mode, once the first
// bytes have told it, and the bytes that cannot be taken apart into units yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "decoding/input_mode.h"

struct TextDecoder {
    InputMode mode = InputMode::Byte;
    bool mode_known = false;
    // Until the mode is known, the first bytes of the input. Then the bytes
    // of the text that are not converted yet: in byte mode the bytes looked
    // at that turned out to be no mark, in UTF-16 the first byte of a unit
    // split between two blocks.
    std::uint8_t held_size = 0;
    unsigned char held[LONGEST_MARK_SIZE];
};

// Takes bytes from the front of `input` while the mode is not known, and
// decides it as soon as no mark can begin the input any more (the bytes seen
// are a whole mark, or begin none). Returns the number of bytes taken; a
// mark's bytes are dropped, the others stay held.
std::size_t take_mode_bytes(TextDecoder& decoder, std::span<const unsigned char> input);

// At the end of the input: decides the mode on what is held, if it is not
// known yet (an input shorter than a mark is byte mode).
void end_mode_bytes(TextDecoder& decoder);
