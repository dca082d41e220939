#include "decoding/text_look.h"

#include "decoding/utf8.h"

Utf8Sign find_utf8_sign(std::span<const unsigned char> bytes, bool at_end)
{
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Step step = decode_utf8(bytes.data() + at, bytes.size() - at, at_end);
        if (step.size == 0)
            return {false, at};
        if (!is_invalid_byte(step.unit))
            return {true, at};
        at += step.size;
    }
    return {false, bytes.size()};
}

bool looks_like_unmarked_utf16(std::span<const unsigned char> first_block)
{
    if (first_block.size() < 4)
        return false;
    bool zero_at_even = true;
    bool zero_at_odd = true;
    for (std::size_t i = 0; i + 1 < first_block.size(); i += 2) {
        zero_at_even = zero_at_even && first_block[i] == 0;
        zero_at_odd = zero_at_odd && first_block[i + 1] == 0;
    }
    return zero_at_even != zero_at_odd;
}
