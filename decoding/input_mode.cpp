// Byte-order detection at the start of the input.
#include "decoding/input_mode.h"

#include <algorithm>

namespace {

// How many of the mark's bytes `start` holds, and whether they agree with it.
bool begins_with(std::span<const unsigned char> start, const ByteOrderMark& mark, std::size_t count)
{
    return start.size() >= count && std::equal(mark.bytes, mark.bytes + count, start.begin());
}

}  // namespace

DetectedInputMode detect_input_mode(std::span<const unsigned char> start)
{
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (begins_with(start, mark, mark.size))
            return {mark.mode, mark.size};
    }
    return {InputMode::Byte, 0};
}

bool may_become_mark(std::span<const unsigned char> start)
{
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (start.size() < mark.size && begins_with(start, mark, start.size()))
            return true;
    }
    return false;
}
