// The decoding state that spans blocks of input: the mode, once the first
// bytes have told it, and the bytes that cannot be taken apart into units yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "decoding/input_mode.h"

namespace t2m {

// The most bytes held: a mark's, or a UTF-8 sequence's.
inline constexpr std::size_t MAX_HELD_SIZE = LONGEST_MARK_SIZE > 4 ? LONGEST_MARK_SIZE : 4;

struct TextDecoder {
    bool utf8 = false;  // the text is UTF-8 where it would be 8-bit
    InputMode mode = InputMode::Byte;
    bool mode_known = false;
    bool input_ended = false;  // no more bytes come: what is held is all there is
    // Until the mode is known, the first bytes of the input. Then the bytes
    // of the text that are not converted yet: the bytes looked at that
    // turned out to be no mark, the first byte of a UTF-16 unit or the first
    // bytes of a UTF-8 sequence split between two blocks.
    std::uint8_t held_size = 0;
    unsigned char held[MAX_HELD_SIZE];
};

// Takes bytes from the front of `input` while the mode is not known, and
// decides it as soon as no mark can begin the input any more (the bytes seen
// are a whole mark, or begin none). Returns the number of bytes taken; a
// mark's bytes are dropped, the others stay held.
std::size_t take_mode_bytes(TextDecoder& decoder, std::span<const unsigned char> input);

// At the end of the input: decides the mode on what is held, if it is not
// known yet (an input shorter than a mark is byte mode, or UTF-8), and notes
// that no more bytes come.
void end_input(TextDecoder& decoder);

}  // namespace t2m
