// UTF-8: one character at a time, each byte of an invalid sequence a unit of
// its own, so that it is reported and never typed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace t2m {

// A unit that stands for one byte of no valid UTF-8 sequence: the flag and
// the byte. No code point has this bit, so no row of any table matches it.
inline constexpr char32_t INVALID_BYTE_FLAG = 0x80000000;

constexpr bool is_invalid_byte(char32_t unit)
{
    return (unit & INVALID_BYTE_FLAG) != 0;
}

struct Utf8Step {
    char32_t unit;      // a code point, or INVALID_BYTE_FLAG | the byte
    std::uint8_t size;  // bytes taken; 0 when more bytes are needed
};

// Decodes the unit at the front of `bytes` (`available` of them, at least
// one). A sequence is valid as Unicode's well-formed byte sequences have it:
// no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF, nothing cut short. Where a sequence is invalid, its first byte
// alone is the unit, and decoding goes on with the next byte. When the bytes
// end within a sequence that may still be valid, returns size 0, unless
// `at_end` (no more bytes come): then the first byte is invalid.
constexpr Utf8Step decode_utf8(const unsigned char* bytes, std::size_t available, bool at_end)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1};
    std::size_t size = 0;
    unsigned char second_low = 0x80;  // the range the second byte must lie in
    unsigned char second_high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0Fu;
        second_low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        second_high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07u;
        second_low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
        second_high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return {INVALID_BYTE_FLAG | lead, 1};  // a continuation byte, C0, C1 or F5 to FF
    }
    for (std::size_t i = 1; i < size; ++i) {
        if (i >= available)
            return at_end ? Utf8Step{INVALID_BYTE_FLAG | lead, 1} : Utf8Step{0, 0};
        const unsigned char next = bytes[i];
        const unsigned char low = i == 1 ? second_low : 0x80;
        const unsigned char high = i == 1 ? second_high : 0xBF;
        if (next < low || next > high)
            return {INVALID_BYTE_FLAG | lead, 1};
        code = code << 6 | (next & 0x3Fu);
    }
    return {code, static_cast<std::uint8_t>(size)};
}

// decode_utf8 for a text in the middle of a block, with the common cases
// first and small enough to inline where it is called: a whole sequence of
// two bytes, or of three whose second byte may take any continuation value
// (leads E1 to EF but ED). Everything else goes to decode_utf8.
constexpr Utf8Step decode_utf8_within(const unsigned char* bytes, std::size_t available)
{
    const unsigned char lead = bytes[0];
    if (available >= 2 && lead >= 0xC2 && lead <= 0xDF && (bytes[1] & 0xC0) == 0x80)
        return {static_cast<char32_t>((lead & 0x1Fu) << 6 | (bytes[1] & 0x3Fu)), 2};
    if (available >= 3 && lead >= 0xE1 && lead <= 0xEF && lead != 0xED && (bytes[1] & 0xC0) == 0x80 &&
        (bytes[2] & 0xC0) == 0x80)
        return {static_cast<char32_t>((lead & 0x0Fu) << 12 | (bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu)), 3};
    return decode_utf8(bytes, available, false);
}

// Writes `code` (a code point) in UTF-8; returns the position after it.
constexpr unsigned char* write_utf8(unsigned char* out, char32_t code)
{
    if (code < 0x80) {
        *out++ = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | code >> 6);
        *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<unsigned char>(0xE0 | code >> 12);
        *out++ = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<unsigned char>(0xF0 | code >> 18);
        *out++ = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace t2m
