// How the input is taken apart into character units, decided once per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "keyboard/char_table.h"

// Byte: one byte per unit. Utf16Le / Utf16Be: two bytes per unit, combined in
// the byte order of the input's byte-order mark.
enum class InputMode : std::uint8_t {
    Byte = 0,
    Utf16Le = 1,
    Utf16Be = 2,
};

struct DetectedInputMode {
    InputMode mode;
    std::size_t mark_size;  // bytes of the byte-order mark to skip: 0 or 2
};

// Decides the mode from the first bytes of the input. `start` holds at least
// two bytes, or the whole input when it is shorter. FF FE selects UTF-16
// little-endian and FE FF big-endian; the mark is skipped and types nothing.
// Any other start (FF FF, a one-byte input) is byte mode, and every byte stays
// in the input.
DetectedInputMode detect_input_mode(std::span<const unsigned char> start);

// The unit formed by two input bytes in the given UTF-16 mode.
constexpr std::uint16_t combine_utf16_unit(InputMode mode, unsigned char first, unsigned char second)
{
    return mode == InputMode::Utf16Le ? static_cast<std::uint16_t>(first | (second << 8))
                                      : static_cast<std::uint16_t>((first << 8) | second);
}

// Units of byte mode are matched against the table's 8-bit codes, those of
// the UTF-16 modes against its 16-bit codes.
constexpr CodeWidth code_width(InputMode mode)
{
    return mode == InputMode::Byte ? CodeWidth::Narrow : CodeWidth::Wide;
}

// The row of `unit` in the run's mode, or null when it has none.
constexpr const CharKeyEntry* find_char_key(std::uint16_t unit, InputMode mode)
{
    return find_char_key(unit, code_width(mode));
}
