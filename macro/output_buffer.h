// Caller-owned memory that a writer fills, shared by both directions.
#pragma once

#include <cstddef>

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
