// The line that reports a unit without a row in the character table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoding/input_mode.h"

// "Unknown code: " + 1 byte + " <-> " + up to 6 digits + "h\n".
inline constexpr std::size_t MAX_UNKNOWN_CODE_LINE_SIZE = 14 + 1 + 5 + 6 + 2;

namespace unknown_code_detail {

inline constexpr char LINE_START[] = "Unknown code: ? <-> ";  // '?' is replaced by the raw byte
inline constexpr std::size_t LINE_START_SIZE = sizeof LINE_START - 1;
inline constexpr std::size_t CHARACTER_POSITION = 14;
inline constexpr char DIGITS[] = "0123456789ABCDEF";

// The two upper-case hex digits of every byte value.
inline constexpr auto HEX_PAIRS = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t value = 0; value < 256; ++value)
        pairs[value] = {DIGITS[value >> 4], DIGITS[value & 0xF]};
    return pairs;
}();

}  // namespace unknown_code_detail

// Writes the report for `unit` and returns the position after it. The
// character position holds one raw byte, the unit's low 8 bits, whatever its
// value (a zero byte or a line feed included). The code follows in upper-case
// hex: two digits in byte mode, otherwise four, or as many more as a unit
// above 0xFFFF needs (up to 0xFFFFFF). The line ends in a bare line feed; the
// error stream turns it into the platform's line end. Built from fixed-size
// copies: text with many such units is common, and this is its whole cost.
inline unsigned char* write_unknown_code_line(unsigned char* out, char32_t unit, InputMode mode)
{
    using namespace unknown_code_detail;
    std::memcpy(out, LINE_START, LINE_START_SIZE);
    out[CHARACTER_POSITION] = static_cast<unsigned char>(unit & 0xFF);
    out += LINE_START_SIZE;
    if (mode != InputMode::Byte) {
        const std::uint32_t above = static_cast<std::uint32_t>(unit) >> 16;
        if (above > 0xF) [[unlikely]]
            *out++ = static_cast<unsigned char>(DIGITS[above >> 4 & 0xF]);
        if (above > 0) [[unlikely]]
            *out++ = static_cast<unsigned char>(DIGITS[above & 0xF]);
        std::memcpy(out, HEX_PAIRS[unit >> 8 & 0xFF].data(), 2);
        out += 2;
    }
    std::memcpy(out, HEX_PAIRS[unit & 0xFF].data(), 2);
    std::memcpy(out + 2, "h\n", 2);
    return out + 4;
}
