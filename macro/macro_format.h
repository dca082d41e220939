// The key-macro file format, shared by its writer and its reader.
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
#pragma once

#include <cstddef>
#include <cstdint>

namespace t2m {

inline constexpr char MACRO_SIGNATURE[12] = {'I', 'x', 'o', '-', 'K', 'e', 'y', 'M', 'a', 'c', 'r', 'o'};
inline constexpr std::uint32_t EVENT_TAG = 0x80000001;
inline constexpr std::size_t MACRO_HEADER_WORD_OFFSET = 12;
inline constexpr std::size_t MACRO_HEADER_SIZE = 16;
inline constexpr std::size_t MACRO_RECORD_SIZE = 8;
inline constexpr std::size_t RECORD_EVENT_OFFSET = 4;

}  // namespace t2m
