// Questions about one character, answered from the tables generated from
// ICU's data.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "unicode/code_range.h"
#include "unicode/unicode_tables.h"

// The character that a byte of Windows-1252 stands for, as browsers read
// 8-bit text: bytes below 0x80 and from 0xA0 are the character of the same
// number, and 0x80 to 0x9F are mostly typographic characters.
constexpr char32_t windows_1252_character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? WINDOWS_1252_80_TO_9F[byte - 0x80] : byte;
}

struct AsciiSpelling {
    bool found;             // the character has one; otherwise `text` is empty
    std::string_view text;  // printable ASCII, and empty for a character that types nothing
};

// The nearest spelling of `code` in printable ASCII that CLDR's
// transliterations give: "ss" for U+00DF, "->" for U+2192, "Moskva" letter
// by letter. Characters without one (ASCII itself, emoji, Chinese) are not found.
constexpr AsciiSpelling find_ascii_spelling(char32_t code)
{
    const char32_t* const codes = TRANSLITERATED_CODES;
    const char32_t* const found = std::lower_bound(codes, codes + TRANSLITERATION_COUNT, code);
    if (found == codes + TRANSLITERATION_COUNT || *found != code)
        return {false, {}};
    const auto index = static_cast<std::size_t>(found - codes);
    const std::size_t start = index == 0 ? 0 : TRANSLITERATION_ENDS[index - 1];
    return {true, std::string_view(TRANSLITERATION_TEXT + start, TRANSLITERATION_ENDS[index] - start)};
}

// What a line of text can show of a character.
enum class CharacterShape {
    Itself,     // shows as it is
    Control,    // an ASCII control character
    LineBreak,  // ends the line: next line, the line and paragraph separators
    Invisible,  // shows nothing: C1 controls, format characters, default ignorables, noncharacters
    Mark,       // a combining mark: shows on the character before it
    Space,      // a space other than the ASCII space
};

constexpr CharacterShape character_shape(char32_t code)
{
    if (code < 0x20 || code == 0x7F)
        return CharacterShape::Control;
    if (code < 0x80)
        return CharacterShape::Itself;
    if (in_ranges(LINE_BREAK_RANGES, code))
        return CharacterShape::LineBreak;
    if (in_ranges(INVISIBLE_RANGES, code))
        return CharacterShape::Invisible;
    if (in_ranges(MARK_RANGES, code))
        return CharacterShape::Mark;
    if (in_ranges(SPACE_RANGES, code))
        return CharacterShape::Space;
    return CharacterShape::Itself;
}
