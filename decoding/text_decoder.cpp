// The decoding state that spans blocks of input.
#include "decoding/text_decoder.h"

#include <cstring>

namespace t2m {

namespace {

// The new held_size is set before the move, so it counts just the bytes behind the mark. Source
// and destination may overlap, hence memmove.
void decide_mode(TextDecoder& decoder)
{
    const DetectedInputMode detected = detect_input_mode(std::span(decoder.held, decoder.held_size), decoder.utf8);
    decoder.mode = detected.mode;
    decoder.mode_known = true;
    decoder.held_size = static_cast<std::uint8_t>(decoder.held_size - detected.mark_size);
    std::memmove(decoder.held, decoder.held + detected.mark_size, decoder.held_size);
}

}  // namespace

std::size_t take_mode_bytes(TextDecoder& decoder, std::span<const unsigned char> input)
{
    std::size_t taken = 0;
    // One byte at a time, so nothing past the deciding byte is taken. With FF 41, FF alone may
    // still become a mark; 41 rules that out, and both stay held.
    while (!decoder.mode_known && taken < input.size()) {
        decoder.held[decoder.held_size++] = input[taken++];
        if (!may_become_mark(std::span(decoder.held, decoder.held_size), decoder.utf8))
            decide_mode(decoder);
    }
    return taken;
}

void end_input(TextDecoder& decoder)
{
    if (!decoder.mode_known)
        decide_mode(decoder);
    decoder.input_ended = true;
}

}  // namespace t2m
