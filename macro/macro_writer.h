// The key-macro file format and the operations that write it.
//
// A key macro is a header and then one record per key event, nothing else:
//
//   offset  size  field
//   0       12    signature, the ASCII text "Ixo-KeyMacro", no terminating zero
//   12      4     header word, always 0
//   16      8*n   event records, back to back, in the order the keys are struck
//
//   record: offset 0, 4 bytes: tag, always 0x80000001
//           offset 4, 4 bytes: the KeyEvent, stored unchanged
//
// Every word is an unsigned 32-bit value stored little-endian. There is no
// count and no end marker, so a macro is always 16 + 8 * events bytes long.
//
// The writers fill caller-owned memory and return the position after what they
// wrote; the caller guarantees the room. They are constexpr so that the record
// bytes of every character can be computed at compile time by these same
// functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "keyboard/key_event.h"

inline constexpr char MACRO_SIGNATURE[12] = {'I', 'x', 'o', '-', 'K', 'e', 'y', 'M', 'a', 'c', 'r', 'o'};
inline constexpr std::uint32_t EVENT_TAG = 0x80000001;
inline constexpr std::size_t MACRO_HEADER_SIZE = 16;
inline constexpr std::size_t MACRO_RECORD_SIZE = 8;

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
