// Byte-order detection at the start of the input.
#include "decoding/input_mode.h"

#include <algorithm>

namespace t2m {

namespace {

// Whether `start` holds the first `count` bytes of the mark.
bool begins_with(std::span<const unsigned char> start, const ByteOrderMark& mark, std::size_t count)
{
    return start.size() >= count && std::equal(mark.bytes, mark.bytes + count, start.begin());
}

}  // namespace

DetectedInputMode detect_input_mode(std::span<const unsigned char> start, bool utf8)
{
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if ((utf8 || mark.mode != InputMode::Utf8) && begins_with(start, mark, mark.size))
            return {mark.mode, mark.size};
    }
    return {utf8 ? InputMode::Utf8 : InputMode::Byte, 0};
}

bool may_become_mark(std::span<const unsigned char> start, bool utf8)
{
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if ((utf8 || mark.mode != InputMode::Utf8) && start.size() < mark.size &&
            begins_with(start, mark, start.size()))
            return true;
    }
    return false;
}

}  // namespace t2m
