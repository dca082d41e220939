// The tables generated from ICU's data, through the questions the converter
// asks of them.
#include "unicode/characters.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/conversion_run.h"

using namespace t2m;

namespace {

TEST(Characters, Windows1252BytesAreTheCharactersBrowsersRead)
{
    // The bytes 0x80 to 0x9F are where Windows-1252 parts from Latin-1: 0x85 is the ellipsis, not
    // the next-line control. 0x81, which the code page leaves unassigned, keeps its own value, and
    // from 0xA0 up byte and code point agree.
    const struct {
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {0x41, U'A'},      {0x7F, 0x7F},      {0x80, 0x20AC}, {0x81, 0x81},       {0x85, 0x2026}, {0x93, 0x201C},
        {0x94, 0x201D},    {0x96, 0x2013},    {0x9F, 0x0178}, {0xA0, 0xA0},       {0xE9, 0xE9},   {0xFF, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windows_1252_character(c.byte), c.character) << std::hex << int{c.byte};
}

TEST(Characters, AsciiSpellingsAreTheNearestCharacters)
{
    // `found` is kept apart from the spelling because two cases give an empty text: U+0301 has a
    // spelling that is empty, while U+6771 has none at all. Only the number, nonzero or 0, tells
    // them apart.
    const struct {
        char32_t code;
        bool found;
        std::string spelling;
    } cases[] = {
        {0x201C, true, "\""},   {0x2019, true, "'"},     {0x2013, true, "-"},  {0x2014, true, "-"},
        {0x2026, true, "..."},  {0x00A0, true, " "},     {0x00DF, true, "ss"}, {0x00C6, true, "AE"},
        {0x2192, true, "->"},   {0x00BD, true, " 1/2"},  {0x00EF, true, "i"},  {0x041C, true, "M"},
        {0x0448, true, "s"},    {0x0398, true, "Th"},    {0x03B8, true, "th"}, {0x33AE, true, "rad/s"},
        {0x02DC, true, "~"},    {0x0301, true, ""},      {0xFE0F, true, ""},   {0x0009, true, " "},
        {U'A', false, ""},      {U'_', false, ""},       {U';', false, ""},    {0x000B, false, ""},
        {0x6771, false, ""},    {0x1F600, false, ""},    {0x200B, false, ""},  {0x10FFFF, false, ""},
    };
    for (const auto& c : cases) {
        const std::size_t number = find_spelling_number(c.code);
        // The cast is for the message: C++20 does not let a char32_t be written to a narrow
        // stream.
        EXPECT_EQ(number != 0, c.found) << std::hex << static_cast<std::uint32_t>(c.code);
        // A character without a spelling (number 0) spells as nothing.
        EXPECT_EQ(std::string(spelling_text(number)), c.spelling) << std::hex << static_cast<std::uint32_t>(c.code);
    }
}

// Signs and units typed with -t as what they mean: the micro sign was
// typed as the Greek letter it looks like (5 µm as 5 mm), the ohm sign as O,
// low quotation marks as commas, and ℃ not at all (the C library spells it
// with the degree sign, which had no spelling). What was right stays so.
TEST(Characters, SignsAndUnitsTypeAsWhatTheyMean)
{
    const struct {
        const char* text;
        const char* typed;
    } cases[] = {
        {"5 \u00B5m, 3 \u00B5s", "5 um, 3 us"},  // the micro sign
        {"5 μm, 3μs, 10 μF; μήλο", "5 um, 3us, 10 uF; milo"},
        {"10 kΩ, 4.7 Ω, 4.7Ω, 2 MΩ, 5 mΩ; Ωμέγα", "10 kOhm, 4.7 Ohm, 4.7Ohm, 2 MOhm, 5 mOhm; Omega"},
        {"1 \u2126, 1 k\u2126, \u2126", "1 Ohm, 1 kOhm, Ohm"},  // the ohm sign
        {"㎛ ㎌ ㏀ ㏁", "um uF kOhm MOhm"},
        {"„German“ ‚so‘", "\"German\" 'so'"},
        {"20 ℃, 68 ℉, 20 °C, 90°", "20 degC, 68 degF, 20 degC, 90deg"},
        {"№ 5 ™ © ® € £ × ÷ ‑ – — …", "No 5 TM (C) (R) EUR GBP * / - - - ..."},
        {"1½ ¼ ¾ m² m³", "1 1/2  1/4  3/4 m2 m3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedText typed = type_utf8(c.text, {.transliterate = true});
        EXPECT_EQ(typed.typed, c.typed);
        EXPECT_EQ(typed.messages, "");
    }
}

TEST(Characters, SpellingTablesAgreeAndArePrintable)
{
    // The lookup table numbers each listed character's spelling and no other
    // character's, and every spelling is typed key by key.
    std::size_t numbered = 0;
    // This count and the loop below work together. The loop shows that each listed code has a
    // number of its own; as no more codes than that have one, no unlisted code can have a number.
    for (char32_t code = 0; code <= 0x10FFFF; ++code)
        numbered += find_spelling_number(code) != 0 ? 1u : 0u;
    EXPECT_EQ(numbered, TRANSLITERATION_COUNT);
    for (std::size_t i = 0; i < TRANSLITERATION_COUNT; ++i) {
        // Numbers start at 1 because 0 means no spelling, so entry `i` of the tables has the
        // number `i + 1`.
        ASSERT_EQ(find_spelling_number(TRANSLITERATED_CODES[i]), i + 1) << i;
        // ASCII keeps its meaning; only the tab, a blank, is typed as another.
        ASSERT_TRUE(TRANSLITERATED_CODES[i] >= 0x80u || TRANSLITERATED_CODES[i] == U'\t') << i;
        // The codes must rise strictly, which also rules out a code listed twice. The ends may
        // repeat, because an empty spelling such as U+0301's adds no text.
        if (i > 0) {
            ASSERT_LT(TRANSLITERATED_CODES[i - 1], TRANSLITERATED_CODES[i]) << i;
            ASSERT_LE(TRANSLITERATION_ENDS[i - 1], TRANSLITERATION_ENDS[i]) << i;
        }
        const std::string_view text = spelling_text(i + 1);
        ASSERT_LE(text.size(), LONGEST_TRANSLITERATION) << i;
        // The range is space to '~'. Where char is signed, a byte of 0x80 or more is negative and
        // fails the lower bound, so the test holds for either kind of char.
        for (char c : text)
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << i;
    }
    // The last spelling must end where the text ends, leaving no characters over. The 1 taken off
    // is the array's closing zero byte.
    EXPECT_EQ(TRANSLITERATION_ENDS[TRANSLITERATION_COUNT - 1], sizeof TRANSLITERATION_TEXT - 1);
}

TEST(Characters, ShapesSayWhatALineCannotShow)
{
    // Many cases stand on either side of a border: 0x1F and 0x20, U+FFFD and U+FFFE, or U+0085, a
    // line break with invisible characters around it. The ASCII cases matter most here, as the
    // test of the whole table begins at 0x80.
    const struct {
        char32_t code;
        CharacterShape shape;
    } cases[] = {
        {0x00, CharacterShape::Control},     {0x09, CharacterShape::Control},     {0x1F, CharacterShape::Control},
        {0x20, CharacterShape::Itself},      {U'~', CharacterShape::Itself},      {0x7F, CharacterShape::Control},
        {0x80, CharacterShape::Invisible},   {0x85, CharacterShape::LineBreak},   {0x9F, CharacterShape::Invisible},
        {0xA0, CharacterShape::Space},       {0xAD, CharacterShape::Invisible},   {0xE9, CharacterShape::Itself},
        {0x0301, CharacterShape::Mark},      {0x0903, CharacterShape::Mark},      {0x20DD, CharacterShape::Mark},
        {0x200B, CharacterShape::Invisible}, {0x200D, CharacterShape::Invisible}, {0x2028, CharacterShape::LineBreak},
        {0x2029, CharacterShape::LineBreak}, {0x3000, CharacterShape::Space},     {0xFE0F, CharacterShape::Invisible},
        {0xFEFF, CharacterShape::Invisible}, {0xFFFD, CharacterShape::Itself},    {0xFFFE, CharacterShape::Invisible},
        {0x1F600, CharacterShape::Itself},   {0xE0001, CharacterShape::Invisible}, {0x10FFFF, CharacterShape::Invisible},
    };
    for (const auto& c : cases)
        EXPECT_EQ(character_shape(c.code), c.shape) << std::hex << static_cast<std::uint32_t>(c.code);
}

TEST(Characters, ShapeTableAgreesWithTheRangesEverywhere)
{
    // Two forms of the same data: the two-stage table the lookup reads, and
    // the ranges a reader can check against Unicode's character database.
    for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
        // A code in none of the four lists is expected to show as itself, so a character missing
        // from a list fails here when the table gives it another shape. The order of the tests
        // decides for a code in two lists: the earlier one wins.
        CharacterShape expected = CharacterShape::Itself;
        if (in_ranges(LINE_BREAK_RANGES, code))
            expected = CharacterShape::LineBreak;
        else if (in_ranges(INVISIBLE_RANGES, code))
            expected = CharacterShape::Invisible;
        else if (in_ranges(MARK_RANGES, code))
            expected = CharacterShape::Mark;
        else if (in_ranges(SPACE_RANGES, code))
            expected = CharacterShape::Space;
        // ASSERT stops at the first difference; with EXPECT one shifted table could print over a
        // million failures.
        ASSERT_EQ(character_shape(code), expected) << std::hex << static_cast<std::uint32_t>(code);
    }
}

TEST(Characters, RangesIncludeBothEnds)
{
    // The ranges cover the edge cases of a search: a range of a single code, neighbours with a gap
    // between them, and a wider last one.
    constexpr CodeRange ranges[] = {{0x10, 0x10}, {0x20, 0x2F}, {0x100, 0x1FF}};
    for (char32_t code : {0x10u, 0x20u, 0x25u, 0x2Fu, 0x100u, 0x1FFu})
        EXPECT_TRUE(in_ranges(ranges, code)) << static_cast<std::uint32_t>(code);
    // These codes lie before the first range, directly beside an end (0x0F and 0x11 around 0x10,
    // 0x1F, 0x30, 0xFF, 0x200) and far past the last, so a bound that is off by one on either side
    // fails.
    for (char32_t code : {0x00u, 0x0Fu, 0x11u, 0x1Fu, 0x30u, 0xFFu, 0x200u, 0x10FFFFu})
        EXPECT_FALSE(in_ranges(ranges, code)) << static_cast<std::uint32_t>(code);
}

}  // namespace
