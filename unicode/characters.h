// Questions about one character, answered from the tables generated from
// ICU's data.
#pragma once

#include <cstddef>
#include <string_view>

#include "unicode/unicode_tables.h"

namespace t2m {

// The character that a byte of Windows-1252 stands for, as browsers read
// 8-bit text: bytes below 0x80 and from 0xA0 are the character of the same
// number, and 0x80 to 0x9F are mostly typographic characters.
constexpr char32_t windows_1252_character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? WINDOWS_1252_80_TO_9F[byte - 0x80] : byte;
}

// The number of the nearest spelling of `code` in printable ASCII that
// CLDR's transliterations give ("ss" for U+00DF, "->" for U+2192, "M" for
// Cyrillic U+041C), from 1 to TRANSLITERATION_COUNT, or 0 for a character
// without one (ASCII itself, emoji, Chinese).
constexpr std::size_t find_spelling_number(char32_t code)
{
    return code > 0x10FFFF ? 0 : SPELLING_BLOCKS[SPELLING_BLOCK_INDEX[code >> 8]][code & 0xFF];
}

// The spelling of that number: printable ASCII, empty for a character that
// types nothing (an accent written apart from its letter) and for 0.
constexpr std::string_view spelling_text(std::size_t number)
{
    if (number == 0)
        return {};
    const std::size_t start = number <= 1 ? 0 : TRANSLITERATION_ENDS[number - 2];
    return {TRANSLITERATION_TEXT + start, TRANSLITERATION_ENDS[number - 1] - start};
}

// What a line of text can show of `code`, a code point.
constexpr CharacterShape character_shape(char32_t code)
{
    if (code > 0x10FFFF)
        return CharacterShape::Itself;
    return static_cast<CharacterShape>(SHAPE_BLOCKS[SHAPE_BLOCK_INDEX[code >> 8]][code & 0xFF]);
}

}  // namespace t2m
