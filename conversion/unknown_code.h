// The line that reports a unit without a row in the character table.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoding/input_mode.h"
#include "decoding/utf8.h"
#include "unicode/characters.h"

namespace t2m {

// "LINE:COLUMN: " with both numbers of up to 20 digits.
inline constexpr std::size_t MAX_LINE_COLUMN_SIZE = 20 + 1 + 20 + 2;

// The most bytes of UTF-8 that show one character: a combining mark on a
// dotted circle.
inline constexpr std::size_t MAX_SHOWN_CHARACTER_SIZE = 3 + 4;

// The longest report line: "Unknown code: ", the character (one byte, or
// what shows it in UTF-8), " <-> ", up to 6 digits and "h\n", after
// "LINE:COLUMN: " when the lines are numbered.
constexpr std::size_t max_unknown_code_line_size(bool utf8, bool numbered)
{
    return (numbered ? MAX_LINE_COLUMN_SIZE : 0) + 14 + (utf8 ? MAX_SHOWN_CHARACTER_SIZE : 1) + 5 + 6 + 2;
}

inline constexpr std::size_t MAX_UNKNOWN_CODE_LINE_SIZE = max_unknown_code_line_size(true, true);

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

// The code in upper-case hex, at least four digits, up to six.
inline unsigned char* write_wide_code(unsigned char* out, char32_t unit)
{
    const std::uint32_t above = static_cast<std::uint32_t>(unit) >> 16;
    if (above > 0xF) [[unlikely]]
        *out++ = static_cast<unsigned char>(DIGITS[above >> 4 & 0xF]);
    if (above > 0) [[unlikely]]
        *out++ = static_cast<unsigned char>(DIGITS[above & 0xF]);
    std::memcpy(out, HEX_PAIRS[unit >> 8 & 0xFF].data(), 2);
    std::memcpy(out + 2, HEX_PAIRS[unit & 0xFF].data(), 2);
    return out + 4;
}

inline unsigned char* write_line_end(unsigned char* out)
{
    std::memcpy(out, "h\n", 2);
    return out + 2;
}

}  // namespace unknown_code_detail

// Writes what shows `code` in a UTF-8 report line: the character itself,
// or a visible stand-in for one that would break the line or not show. The
// ASCII controls show as their control pictures (U+2409 for a tab), the
// characters that end a line as the symbol for newline (U+2424), those that
// show nothing as a dotted square (U+2B1A), other spaces as an open box
// (U+2423), and a combining mark on a dotted circle (U+25CC).
inline unsigned char* write_shown_character(unsigned char* out, char32_t code)
{
    switch (character_shape(code)) {
    case CharacterShape::Itself:
        return write_utf8(out, code);
    case CharacterShape::Control:
        return write_utf8(out, code == 0x7F ? 0x2421 : 0x2400 + code);
    case CharacterShape::LineBreak:
        return write_utf8(out, 0x2424);
    case CharacterShape::Invisible:
        return write_utf8(out, 0x2B1A);
    case CharacterShape::Mark:
        return write_utf8(write_utf8(out, 0x25CC), code);
    case CharacterShape::Space:
        return write_utf8(out, 0x2423);
    }
    return out;
}

// Writes "LINE:COLUMN: " in decimal.
inline unsigned char* write_line_column(unsigned char* out, std::uint64_t line, std::uint64_t column)
{
    char* text = reinterpret_cast<char*>(out);
    char* const end = text + MAX_LINE_COLUMN_SIZE;
    text = std::to_chars(text, end, line).ptr;
    *text++ = ':';
    text = std::to_chars(text, end, column).ptr;
    std::memcpy(text, ": ", 2);
    return reinterpret_cast<unsigned char*>(text + 2);
}

// Writes the report for `unit` and returns the position after it. In byte
// and UTF-16 modes the character position holds one raw byte, the unit's low
// 8 bits, whatever its value (a zero byte or a line feed included), and the
// code follows in upper-case hex: two digits in byte mode, otherwise four,
// or as many more as a unit above 0xFFFF needs. In UTF-8 mode (and for -u's
// whole characters of UTF-16) the line is valid UTF-8: the character itself
// or its stand-in, and its code point in at least four digits; a byte of no
// valid sequence shows as U+FFFD and its two digits, and half of a UTF-16
// pair on its own as U+FFFD and its four. The line ends in a bare line feed; the error stream turns it
// into the platform's line end. Built from fixed-size copies: text with many
// such units is common, and this is its whole cost.
inline unsigned char* write_unknown_code_line(unsigned char* out, char32_t unit, InputMode mode)
{
    using namespace unknown_code_detail;
    std::memcpy(out, LINE_START, LINE_START_SIZE);
    if (mode == InputMode::Utf8) [[unlikely]] {
        out += CHARACTER_POSITION;
        if (is_invalid_byte(unit)) {
            out = write_utf8(out, 0xFFFD);
            std::memcpy(out, " <-> ", 5);
            std::memcpy(out + 5, HEX_PAIRS[unit & 0xFF].data(), 2);
            return write_line_end(out + 7);
        }
        // Half of a UTF-16 pair on its own (-u on UTF-16) has no UTF-8.
        out = unit >= 0xD800 && unit < 0xE000 ? write_utf8(out, 0xFFFD) : write_shown_character(out, unit);
        std::memcpy(out, " <-> ", 5);
        return write_line_end(write_wide_code(out + 5, unit));
    }
    out[CHARACTER_POSITION] = static_cast<unsigned char>(unit & 0xFF);
    out += LINE_START_SIZE;
    if (mode != InputMode::Byte)
        return write_line_end(write_wide_code(out, unit));
    std::memcpy(out, HEX_PAIRS[unit & 0xFF].data(), 2);
    return write_line_end(out + 2);
}

// The longest summary line: a report line without its line end, then
// ", N times, first at LINE:COLUMN" and a line feed.
inline constexpr std::size_t MAX_SUMMARY_LINE_SIZE = 14 + MAX_SHOWN_CHARACTER_SIZE + 5 + 6 + 1 + 2 + 20 + 17 + 20 + 1 + 20 + 1;

// Writes the summary line of a unit without a key that came `count` times,
// first at `line` and `column`: "Unknown code: é <-> E9h, 3 times, first at
// 1:4". The character shows as in a UTF-8 report line, in every mode: in
// 8-bit text a byte shows as its Windows-1252 character, and half of a
// UTF-16 pair as U+FFFD; the code has the digits of the mode's report line.
inline unsigned char* write_summary_line(unsigned char* out, char32_t unit, InputMode mode, std::uint64_t count,
                                         std::uint64_t line, std::uint64_t column)
{
    using namespace unknown_code_detail;
    std::memcpy(out, LINE_START, CHARACTER_POSITION);
    out += CHARACTER_POSITION;
    const bool no_character = (mode == InputMode::Utf8 && is_invalid_byte(unit)) || (unit >= 0xD800 && unit < 0xE000);
    if (no_character)
        out = write_utf8(out, 0xFFFD);
    else
        out = write_shown_character(out, mode == InputMode::Byte ? windows_1252_character(unit & 0xFF) : unit);
    std::memcpy(out, " <-> ", 5);
    out += 5;
    if (mode == InputMode::Byte || (mode == InputMode::Utf8 && is_invalid_byte(unit))) {
        std::memcpy(out, HEX_PAIRS[unit & 0xFF].data(), 2);
        out += 2;
    } else {
        out = write_wide_code(out, unit);
    }
    char* text = reinterpret_cast<char*>(out);
    char* const end = text + 80;
    std::memcpy(text, "h, ", 3);
    text = std::to_chars(text + 3, end, count).ptr;
    const char* const times = count == 1 ? " time, first at " : " times, first at ";
    std::memcpy(text, times, std::strlen(times));
    text += std::strlen(times);
    text = std::to_chars(text, end, line).ptr;
    *text++ = ':';
    text = std::to_chars(text, end, column).ptr;
    *text++ = '\n';
    return reinterpret_cast<unsigned char*>(text);
}

}  // namespace t2m
