// How the input is taken apart into character units, decided once per run
// from its first bytes, and the bytes a unit is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace t2m {

// Byte: one byte per unit. Utf16Le / Utf16Be: two bytes per unit, combined in
// the byte order of the input's byte-order mark. Utf8: one character (code
// point) per unit, of one to four bytes; a byte of no valid sequence is a
// unit of its own (see utf8.h).
enum class InputMode : std::uint8_t {
    Byte = 0,
    Utf16Le = 1,
    Utf16Be = 2,
    Utf8 = 3,
};

// A byte-order mark: the bytes that, at the very start of the input, select
// a mode. They are skipped and type nothing. The UTF-8 mark is one only when
// the text is read as UTF-8; otherwise its bytes are text like any other.
struct ByteOrderMark {
    InputMode mode;
    std::uint8_t size;
    unsigned char bytes[4];
};

inline constexpr ByteOrderMark BYTE_ORDER_MARKS[] = {
    {InputMode::Utf16Le, 2, {0xFF, 0xFE}},
    {InputMode::Utf16Be, 2, {0xFE, 0xFF}},
    {InputMode::Utf8, 3, {0xEF, 0xBB, 0xBF}},
};

// How many bytes the mode is decided on: the longest mark's.
inline constexpr std::size_t LONGEST_MARK_SIZE = [] {
    std::size_t longest = 0;
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS)
        longest = mark.size > longest ? mark.size : longest;
    return longest;
}();

struct DetectedInputMode {
    InputMode mode;
    std::size_t mark_size;  // bytes of the byte-order mark to skip
};

// Decides the mode from the first bytes of the input. `start` holds at least
// LONGEST_MARK_SIZE bytes, or the whole input when it is shorter. FF FE
// selects UTF-16 little-endian and FE FF big-endian; the mark is skipped and
// types nothing. Any other start (FF FF, a one-byte input) is byte mode, and
// every byte stays in the input. With `utf8`, the text is UTF-8 where it
// would be 8-bit: EF BB BF is its mark, and an input without a mark is UTF-8.
DetectedInputMode detect_input_mode(std::span<const unsigned char> start, bool utf8 = false);

// True when `start` is the beginning of a mark but shorter than it: only more
// bytes can tell the mode.
bool may_become_mark(std::span<const unsigned char> start, bool utf8 = false);

// The unit formed by two input bytes in the given UTF-16 mode.
constexpr char32_t combine_utf16_unit(InputMode mode, unsigned char first, unsigned char second)
{
    return mode == InputMode::Utf16Le ? static_cast<char32_t>(first | (second << 8))
                                      : static_cast<char32_t>((first << 8) | second);
}

}  // namespace t2m
