// The operations that write a key macro (the layout is in macro_format.h).
//
// The writers fill caller-owned memory and return the position after what they
// wrote; the caller guarantees the room. They are constexpr so that the record
// bytes of every character can be computed at compile time by these same
// functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "keyboard/key_event.h"
#include "macro/macro_format.h"

namespace t2m {

// Writes `value` as four bytes, least significant first.
constexpr unsigned char* write_word(unsigned char* out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<unsigned char>(value >> shift);
    return out;
}

// Writes the 16-byte file header; once per macro, before any event.
constexpr unsigned char* write_header(unsigned char* out)
{
    for (char signature_byte : MACRO_SIGNATURE)
        *out++ = static_cast<unsigned char>(signature_byte);
    return write_word(out, 0);
}

// Writes one event record: the tag, then the event. Every event of a macro,
// from a character or from the case toggle, goes through here.
constexpr unsigned char* write_event(unsigned char* out, KeyEvent event)
{
    return write_word(write_word(out, EVENT_TAG), event);
}

}  // namespace t2m
