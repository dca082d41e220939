/*
 * Judges a text by two independent signs. The search for a UTF-8 sequence keeps no state and hands
 * back an offset to resume from, while the zero-byte judgement builds up in a ZeroPattern that
 * take_zero_pattern updates and the last two functions just read.
 */
#include "decoding/text_look.h"

#include <cstdint>
#include <cstring>

#include "decoding/utf8.h"

namespace t2m {

Utf8Sign find_utf8_sign(std::span<const unsigned char> bytes, bool at_end)
{
    for (std::size_t at = 0; at < bytes.size();) {
        // ASCII eight bytes at a time: most texts read as 8-bit are ASCII
        // throughout, and are looked at to their end.
        std::uint64_t eight = 0;
        if (bytes.size() - at >= sizeof eight) {
            std::memcpy(&eight, bytes.data() + at, sizeof eight);
            // The mask picks the top bit of each of the eight bytes, so byte order does not
            // matter.
            if ((eight & 0x8080808080808080u) == 0) {
                at += sizeof eight;
                continue;
            }
        }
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

void take_zero_pattern(ZeroPattern& pattern, std::span<const unsigned char> start)
{
    // Rounded down to an even count: of 5 bytes 4 are taken, and the odd one waits for a longer
    // `start`.
    const std::size_t end = (start.size() < UTF16_LOOK_SIZE ? start.size() : UTF16_LOOK_SIZE) & ~std::size_t{1};
    for (std::size_t i = pattern.paired; i < end; i += 2) {
        pattern.zero_at_even = pattern.zero_at_even && start[i] == 0;
        pattern.zero_at_odd = pattern.zero_at_odd && start[i + 1] == 0;
    }
    if (end > pattern.paired)
        pattern.paired = end;
}

bool zero_pattern_settled(const ZeroPattern& pattern)
{
    return (!pattern.zero_at_even && !pattern.zero_at_odd) || pattern.paired >= UTF16_LOOK_SIZE;
}

bool looks_like_unmarked_utf16(const ZeroPattern& pattern)
{
    // Equal flags mean all zeros or no pattern; 41 00 42 00 leaves just zero_at_odd set.
    return pattern.paired >= 4 && pattern.zero_at_even != pattern.zero_at_odd;
}

}  // namespace t2m
