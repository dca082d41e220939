// Caller-owned memory that a writer fills, shared by both directions.
#pragma once

#include <cstddef>
#include <span>

namespace t2m {

// `size` bytes of `capacity` are in use.
struct OutputBuffer {
    unsigned char* data;
    std::size_t capacity;
    std::size_t size;
};

constexpr std::size_t buffer_room(const OutputBuffer& buffer)
{
    return buffer.capacity - buffer.size;
}

// Takes the bytes of a full or final buffer; false to stop the one who fills it.
using TakeBytes = bool (*)(void* context, std::span<const unsigned char> bytes);

// Hands the bytes in use to `take` and empties the buffer. True when there
// was nothing to hand on or `take` took it.
inline bool hand_on_buffer(OutputBuffer& buffer, TakeBytes take, void* context)
{
    if (buffer.size == 0)
        return true;
    const bool taken = take(context, std::span<const unsigned char>(buffer.data, buffer.size));
    buffer.size = 0;
    return taken;
}

}  // namespace t2m
