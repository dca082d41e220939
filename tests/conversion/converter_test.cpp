// The conversion core: report lines, UTF-16 units, and output that does not
// depend on how the input is split or how small the buffers are.
#include "conversion/converter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/unknown_code.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"

using namespace t2m;

namespace {

using namespace std::string_literals;

const ConversionOptions NUMBERED{.line_numbers = true};
const ConversionOptions SPELLED{.transliterate = true};

TEST(Converter, ReportsEachUnitWithoutARowOnce)
{
    const struct {
        const char* name;
        InputMode mode;
        Bytes input;
        std::string messages;
    } cases[] = {
        {"underscore", InputMode::Byte, {'x', '_', 'y'}, "Unknown code: _ <-> 5Fh\n"},
        {"backslash", InputMode::Byte, {0x5C}, "Unknown code: \\ <-> 5Ch\n"},
        {"zero byte", InputMode::Byte, {0x00}, "Unknown code: \0 <-> 00h\n"s},
        {"byte E9", InputMode::Byte, {0xE9}, "Unknown code: \xE9 <-> E9h\n"},
        {"tab then DEL", InputMode::Byte, {0x09, 0x7F}, "Unknown code: \t <-> 09h\nUnknown code: \x7F <-> 7Fh\n"},
        {"0141 shows its low byte", InputMode::Utf16Le, {0x41, 0x01}, "Unknown code: A <-> 0141h\n"},
        {"0100", InputMode::Utf16Le, {0x00, 0x01}, "Unknown code: \0 <-> 0100h\n"s},
        {"00E9", InputMode::Utf16Be, {0x00, 0xE9}, "Unknown code: \xE9 <-> 00E9h\n"},
        {"0D0A", InputMode::Utf16Be, {0x0D, 0x0A}, "Unknown code: \n <-> 0D0Ah\n"},
        {"mark later in the text", InputMode::Utf16Le, {0xFF, 0xFE}, "Unknown code: \xFF <-> FEFFh\n"},
        {"surrogate pair",
         InputMode::Utf16Le,
         {0x3D, 0xD8, 0x00, 0xDE},
         "Unknown code: = <-> D83Dh\nUnknown code: \0 <-> DE00h\n"s},
        {"007E", InputMode::Utf16Le, {0x7E, 0x00}, "Unknown code: ~ <-> 007Eh\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(convert_all(row.mode, row.input).messages, row.messages);
    }
}

TEST(Converter, DropsAnOddFinalByteSilently)
{
    const ConversionOutput output = convert_all(InputMode::Utf16Le, {0x41, 0x00, 0x41});
    EXPECT_EQ(record_events(output.macro), (std::vector<std::uint32_t>{0x01020001, 0x00020001}));
    EXPECT_EQ(output.messages, "");
}

TEST(Converter, ReportedUnitsTypeNothing)
{
    const ConversionOutput output = convert_all(InputMode::Byte, {0x00, 0x5F, 0x80, 0xFF});
    EXPECT_TRUE(output.macro.empty());
}

// Prose, every 8-bit value between letters of both cases, and in the UTF-16
// modes some wide units.
std::vector<std::uint16_t> mixed_units(InputMode mode)
{
    std::vector<std::uint16_t> units;
    for (char c : std::string("The quick Brown fox, 42 (or 43) - jumps! Over {the} lazy dog?\r\n"))
        units.push_back(static_cast<unsigned char>(c));
    for (std::uint16_t value = 0; value < 256; ++value) {
        units.push_back(value);
        units.push_back(value % 3 == 0 ? 'a' : 'Z');
    }
    if (mode != InputMode::Byte)
        units.insert(units.end(), {0x0141, 'b', 0xFEFF, 0xD83D, 0xDE00, 0x0D0A, 'c', 0x1A00});
    return units;
}

// The units encoded for `mode`, with an odd final byte in the UTF-16 modes.
Bytes mixed_sample(InputMode mode)
{
    Bytes sample = encode_units(mixed_units(mode), mode);
    if (mode != InputMode::Byte)
        sample.push_back('a');
    return sample;
}

TEST(Converter, OutputDoesNotDependOnBlocksOrBufferSizes)
{
    const struct {
        std::size_t block_size;
        std::size_t macro_capacity;
        std::size_t message_capacity;
    } splits[] = {
        {1, 1 << 20, 1 << 20},                            // one byte at a time: UTF-16 units split
        {3, MACRO_ROOM_PER_UNIT, MESSAGE_ROOM_PER_UNIT},  // room for one unit at a time
        {7, MACRO_ROOM_PER_UNIT + 7, MESSAGE_ROOM_PER_UNIT * 2 + 1},
        {4096, 100, 1 << 20},
        {4096, 1 << 20, 30},
    };
    for (InputMode mode : {InputMode::Byte, InputMode::Utf16Le, InputMode::Utf16Be}) {
        const Bytes sample = mixed_sample(mode);
        const ConversionOutput whole = convert_all(mode, sample);
        EXPECT_FALSE(whole.macro.empty());
        EXPECT_FALSE(whole.messages.empty());
        for (const auto& split : splits) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", blocks of " +
                         std::to_string(split.block_size) + ", macro room " + std::to_string(split.macro_capacity) +
                         ", message room " + std::to_string(split.message_capacity));
            const ConversionOutput pieces =
                convert_all(mode, sample, split.block_size, split.macro_capacity, split.message_capacity);
            EXPECT_EQ(pieces.macro, whole.macro);
            EXPECT_EQ(pieces.messages, whole.messages);
        }
    }
}

TEST(Converter, Utf8DecodesTheSameInBlocksOfAnySize)
{
    // Sequences of every length, bad bytes between them and one cut short at
    // the end, in blocks that split them everywhere, through the least room.
    const std::string text = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80 na\xC3\xAFve\n"
                             "x\x80y\xC0\xAFz\xED\xA0\x80_\xE2\x82" "A\xF0\x9F\x98";
    const ConversionOutput whole = convert_all(InputMode::Utf8, bytes_of(text), 1 << 20, 1 << 20, 1 << 20, MAX_PLACE_ROOM, NUMBERED);
    EXPECT_EQ(whole.messages,
              "1:4: Unknown code: \xC3\xA9 <-> 00E9h\n"
              "1:6: Unknown code: \xE6\x9D\xB1 <-> 6771h\n"
              "1:7: Unknown code: \xE4\xBA\xAC <-> 4EACh\n"
              "1:9: Unknown code: \xF0\x9F\x98\x80 <-> 1F600h\n"
              "1:13: Unknown code: \xC3\xAF <-> 00EFh\n"
              "2:2: Unknown code: \xEF\xBF\xBD <-> 80h\n"
              "2:4: Unknown code: \xEF\xBF\xBD <-> C0h\n"
              "2:5: Unknown code: \xEF\xBF\xBD <-> AFh\n"
              "2:7: Unknown code: \xEF\xBF\xBD <-> EDh\n"
              "2:8: Unknown code: \xEF\xBF\xBD <-> A0h\n"
              "2:9: Unknown code: \xEF\xBF\xBD <-> 80h\n"
              "2:10: Unknown code: _ <-> 005Fh\n"
              "2:11: Unknown code: \xEF\xBF\xBD <-> E2h\n"
              "2:12: Unknown code: \xEF\xBF\xBD <-> 82h\n"
              "2:14: Unknown code: \xEF\xBF\xBD <-> F0h\n"
              "2:15: Unknown code: \xEF\xBF\xBD <-> 9Fh\n"
              "2:16: Unknown code: \xEF\xBF\xBD <-> 98h\n");
    // The letters are typed as in 8-bit text without the other characters.
    EXPECT_EQ(whole.macro, convert_all(InputMode::Byte, bytes_of("Caf   nave\nxyzA")).macro);
    for (std::size_t block_size : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE("blocks of " + std::to_string(block_size));
        const ConversionOutput split = convert_all(InputMode::Utf8, bytes_of(text), block_size, MACRO_ROOM_PER_UNIT,
                                                   MAX_MESSAGE_ROOM_PER_UNIT, 1, NUMBERED);
        EXPECT_EQ(split.macro, whole.macro);
        EXPECT_EQ(split.messages, whole.messages);
        EXPECT_EQ(split.places.size(), whole.places.size());
    }
}

TEST(Converter, Utf16WithTheUtf8OptionTakesWholeCharactersInBlocksOfAnySize)
{
    // A pair (an emoji), a pair whose first half is alone, a second half
    // alone, U+010A, and a first half alone at the very end, in both orders.
    const std::vector<std::uint16_t> units = {'H', 0xD83D, 0xDE00, 'i', 0xD83D, '_', 0xDC00, 0x010A, '\n', 0xD83D};
    const ConversionOptions whole_characters{.utf8 = true, .line_numbers = true};
    for (InputMode mode : {InputMode::Utf16Le, InputMode::Utf16Be}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const ConversionOutput whole =
            convert_all(mode, encode_units(units, mode), 1 << 20, 1 << 20, 1 << 20, MAX_PLACE_ROOM, whole_characters);
        EXPECT_EQ(whole.messages,
                  "1:2: Unknown code: \xF0\x9F\x98\x80 <-> 1F600h\n"
                  "1:4: Unknown code: \xEF\xBF\xBD <-> D83Dh\n"
                  "1:5: Unknown code: _ <-> 005Fh\n"
                  "1:6: Unknown code: \xEF\xBF\xBD <-> DC00h\n"
                  "1:7: Unknown code: \xC4\x8A <-> 010Ah\n"
                  "2:1: Unknown code: \xEF\xBF\xBD <-> D83Dh\n");
        EXPECT_EQ(whole.places.size(), 6u);
        EXPECT_EQ(whole.places[0].code, U'\U0001F600');
        EXPECT_EQ(whole.places[0].unit, 1u) << "a pair is one character";
        EXPECT_EQ(whole.macro, convert_all(InputMode::Byte, bytes_of("Hi\n")).macro);
        for (std::size_t block_size : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE("blocks of " + std::to_string(block_size));
            const ConversionOutput split = convert_all(mode, encode_units(units, mode), block_size, MAX_MACRO_ROOM_PER_UNIT,
                                                       MAX_MESSAGE_ROOM_PER_UNIT, 1, whole_characters);
            EXPECT_EQ(split.macro, whole.macro);
            EXPECT_EQ(split.messages, whole.messages);
            EXPECT_EQ(split.places.size(), whole.places.size());
        }
    }
    // An odd final byte after a first half: the half is reported, the byte dropped.
    Bytes odd = encode_units({'a', 0xD83D}, InputMode::Utf16Le);
    odd.push_back('x');
    EXPECT_EQ(convert_all(InputMode::Utf16Le, odd, 1, 1 << 20, 1 << 20, 0, {.utf8 = true}).messages,
              "Unknown code: \xEF\xBF\xBD <-> D83Dh\n");
}

TEST(Converter, SpellsCharactersWithoutAKeyInEveryMode)
{
    // Each input types as its ASCII spelling does in 8-bit text, letters
    // with their case toggles; what has no spelling, or one with a character
    // that has no key (U+02DC "~", U+FF3F "_"), is reported and types nothing.
    const struct {
        InputMode mode;
        Bytes input;
        std::string typed;
        std::string messages;
    } cases[] = {
        {InputMode::Utf8, bytes_of("\xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xC3\x86" "b \xE3\x8E\xAE \xCE\x98\xCE\xB5"),
         "\"naive\" AEb rad/s The", ""},
        {InputMode::Utf8, bytes_of("x\xCB\x9C\xEF\xBC\xBF" "e\xCC\x81\xF0\x9F\x98\x80\x80"), "xe",
         "Unknown code: \xCB\x9C <-> 02DCh\nUnknown code: \xEF\xBC\xBF <-> FF3Fh\n"
         "Unknown code: \xF0\x9F\x98\x80 <-> 1F600h\nUnknown code: \xEF\xBF\xBD <-> 80h\n"},
        {InputMode::Byte, bytes_of("\x93q\x94 caf\xE9 \xDF\x81\x98"), "\"q\" cafe ss",
         "Unknown code: \x81 <-> 81h\nUnknown code: \x98 <-> 98h\n"},
        {InputMode::Utf16Le, encode_units({0x201C, 0x041C, 0x00E9, 0xD83D, 0xDE00, 0x00BD}, InputMode::Utf16Le),
         "\"Me 1/2", "Unknown code: = <-> D83Dh\nUnknown code: \0 <-> DE00h\n"s},
        {InputMode::Utf16Be, encode_units({0x2192, 0x0416}, InputMode::Utf16Be), "->Zh", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ConversionOutput spelled = convert_all(c.mode, c.input, 1 << 20, 1 << 20, 1 << 20, 0, SPELLED);
        EXPECT_EQ(spelled.macro, convert_all(InputMode::Byte, bytes_of(c.typed)).macro);
        EXPECT_EQ(spelled.messages, c.messages);
        // Without the option, nothing is spelled: more is reported.
        EXPECT_GT(convert_all(c.mode, c.input).messages.size(), spelled.messages.size());
    }
}

TEST(Converter, SpellsOneUnitAsTheTextWouldTypeIt)
{
    // What the page shows for one character: its spelling, or nothing for a
    // character without one (read past the table's start before).
    const struct {
        InputMode mode;
        char32_t unit;
        std::string spelling;
    } cases[] = {
        {InputMode::Utf8, 0xE9, "e"},     {InputMode::Utf8, 0x0416, "Zh"},  {InputMode::Utf8, 0x2192, "->"},
        {InputMode::Byte, 0x93, "\""},    {InputMode::Utf16Le, 0x00DF, "ss"}, {InputMode::Utf8, 0x1F600, ""},
        {InputMode::Utf8, 0x6771, ""},    {InputMode::Utf8, U'A', ""},      {InputMode::Byte, 0x81, ""},
    };
    for (const auto& c : cases) {
        char spelling[LONGEST_UNIT_SPELLING];
        const std::size_t size = unit_spelling(c.mode, c.unit, spelling);
        EXPECT_EQ(std::string(spelling, size), c.spelling) << std::hex << static_cast<std::uint32_t>(c.unit);
    }
}

// A sound change that looks at the next syllable (신라 Silla, 같이 gachi),
// an inherent vowel kept or dropped by the letters to the word's end
// (कमल kamal, नमस्ते namaste), the Arabic article before a sun letter, a
// name, a word space of Ethiopic: the same wherever the blocks end.
// `text` (UTF-8) types what the ASCII `typed` types, with nothing said, and
// the same in blocks of every size up to a few characters.
void expect_typed_in_blocks_of_any_size(const Bytes& text, const char* typed, const ConversionOptions& options)
{
    const ConversionOutput whole = convert_all(InputMode::Utf8, text, 1 << 20, 1 << 20, 1 << 20, MAX_PLACE_ROOM, options);
    EXPECT_EQ(whole.macro, convert_all(InputMode::Byte, bytes_of(typed)).macro);
    EXPECT_EQ(whole.messages, "");
    for (std::size_t block_size : {1u, 2u, 3u, 4u, 5u, 7u, 11u}) {
        SCOPED_TRACE("blocks of " + std::to_string(block_size));
        const ConversionOutput split = convert_all(InputMode::Utf8, text, block_size, MAX_MACRO_ROOM_PER_UNIT,
                                                   MAX_MESSAGE_ROOM_PER_UNIT, MAX_PLACE_ROOM, options);
        EXPECT_EQ(split.macro, whole.macro);
        EXPECT_EQ(split.messages, whole.messages);
    }
}

TEST(Converter, WordsOfEveryScriptAreTheSameInBlocksOfAnySize)
{
    expect_typed_in_blocks_of_any_size(
        bytes_of("\uC2E0\uB77C \uAC19\uC774 \u0915\u092E\u0932 \u0928\u092E\u0938\u094D\u0924\u0947 "
                 "\u0627\u0644\u0631\u064A\u0627\u0636 \u05D7\u05D9\u05E4\u05D4 "
                 "\u0B9A\u0BC6\u0BA9\u0BCD\u0BA9\u0BC8 \u12A0\u12F2\u1235\u1361\u12A0\u1260\u1263\n"),
        "Silla gachi kamal namaste ar-Riyad Haifa Chennai Addis Ababa\n", SPELLED);
}

// Thai, cut into words: a word split between blocks at every place, and a
// run longer than the letters cut at once, whose last words wait for what
// follows; the same macro as one block gives, and as its spelling typed.
// Runs longer than one cut, in each script written without spaces: the
// words, and the names the rules read across the space between two words,
// come out the same however the text is cut into blocks.
TEST(Converter, ScriptsWithoutSpacesAreCutIntoTheSameWordsInBlocksOfAnySize)
{
    if (test_word_file() == nullptr)
        GTEST_SKIP() << "no word file: the build had no ICU's development files";
    struct Row {
        const char* text;
        const char* typed;
    };
    const Row rows[] = {
        {"\u0E01\u0E23\u0E38\u0E07\u0E40\u0E17\u0E1E\u0E21\u0E2B\u0E32\u0E19\u0E04\u0E23 "
         "\u0E41\u0E21\u0E48\u0E19\u0E49\u0E33\u0E40\u0E08\u0E49\u0E32\u0E1E\u0E23\u0E30"
         "\u0E22\u0E32\u0E44\u0E2B\u0E25\u0E1C\u0E48\u0E32\u0E19\u0E01\u0E23\u0E38\u0E07"
         "\u0E40\u0E17\u0E1E\u0E21\u0E2B\u0E32\u0E19\u0E04\u0E23\u0E41\u0E25\u0E30\u0E21"
         "\u0E35\u0E1B\u0E23\u0E30\u0E27\u0E31\u0E15\u0E34\u0E28\u0E32\u0E2A\u0E15\u0E23"
         "\u0E4C\u0E22\u0E32\u0E27\u0E19\u0E32\u0E19\u0E14\u0E35\u0E46\n",
         "Krung Thep Maha Nakhon Maenam Chao Phraya lai phan Krung Thep Maha Nakhon lae mi prawattisat yaonan di di\n"},
        // Khmer's rules see a run's words in one text: ខេត្ត before កណ្ដាល
        // makes it the province, where a cut falls between the two.
        {"ភ្នំពេញបាត់ដំបងកំពង់ចាមកំពង់ឆ្នាំងកំពង់ស្ពឺខេត្តកណ្ដាលសៀមរាបតាកែវ ឧត្តរមានជ័យ ផ្សេងៗ។\n",
         "Phnom Penh Battambang Kampong Cham Kampong Chhnang Kampong Speu khett Kandal Siem Reap Takeo Oddar Meanchey "
         "phseng phseng.\n"},
        {"ရန်ကုန်မြို့သည်မြန်မာနိုင်ငံ၏အကြီးဆုံးမြို့ဖြစ်သည်။ရန်ကုန်မြို့သည်မြန်မာနိုင်ငံ၏အကြီးဆုံးမြို့ဖြစ်သည်။\n",
         "Yangon myo thi Myanmar naingngan e agyi son myo pyitthi. Yangon myo thi Myanmar naingngan e agyi son myo "
         "pyitthi.\n"},
        {"ສາທາລະນະລັດປະຊາທິປະໄຕປະຊາຊົນລາວສາທາລະນະລັດປະຊາທິປະໄຕປະຊາຊົນລາວສາທາລະນະລັດປະຊາທິປະໄຕປະຊາຊົນລາວ\n",
         "Sathalanalat Paxathipatai Paxaxon Lao Sathalanalat Paxathipatai Paxaxon Lao Sathalanalat Paxathipatai "
         "Paxaxon Lao\n"},
    };
    ConversionOptions options = SPELLED;
    options.words = test_word_file();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        expect_typed_in_blocks_of_any_size(bytes_of(row.text), row.typed, options);
    }
}

TEST(Converter, SpellingsAreTheSameInBlocksOfAnySize)
{
    // The longest spellings, through a macro buffer with room for one unit.
    const Bytes text = bytes_of("\xE3\x8E\xAE\xE3\x8E\xAE x \xE2\x80\xA6\xC3\x86\xC3\xA6 \xF0\x9F\x98\x80_"
                                "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n");
    const ConversionOutput whole = convert_all(InputMode::Utf8, text, 1 << 20, 1 << 20, 1 << 20, MAX_PLACE_ROOM, SPELLED);
    EXPECT_EQ(whole.macro, convert_all(InputMode::Byte, bytes_of("rad/srad/s x ...AEae Moskva\n")).macro);
    for (std::size_t block_size : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE("blocks of " + std::to_string(block_size));
        const ConversionOutput split = convert_all(InputMode::Utf8, text, block_size, MAX_MACRO_ROOM_PER_UNIT,
                                                   MAX_MESSAGE_ROOM_PER_UNIT, MAX_PLACE_ROOM, SPELLED);
        EXPECT_EQ(split.macro, whole.macro);
        EXPECT_EQ(split.messages, whole.messages);
    }
}

TEST(Converter, SpellsWordsInContextInBlocksOfAnySize)
{
    // Letters whose spelling depends on the next one, cut from it at every
    // place: a capital before a capital or a small letter, a word's start,
    // a group of two letters (t and s, whose middle dot types nothing), the
    // text's end; and a report among them.
    const Bytes text = bytes_of("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xD0\x96\xD0\xA3\xD0\x9A, \xD0\x96\xD1\x83\xD0\xBA_ "
                                "\xCE\xB1\xCF\x85\xCF\x84\xCF\x8C \xCE\x98\xCE\x95\xCE\x9F\xCE\xA3\n"
                                "\xD0\xB4\xD0\xB5\xD1\x82\xD1\x81\xD1\x82\xD0\xB2\xD0\xBE \xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0 \xD0\x96");
    const ConversionOptions spelled_in_context{.utf8 = true, .line_numbers = true, .transliterate = true};
    const ConversionOutput whole = convert_all(InputMode::Utf8, text, 1 << 20, 1 << 20, 1 << 20, 256, spelled_in_context);
    EXPECT_EQ(whole.macro, convert_all(InputMode::Byte, bytes_of("Yelka ZHUK, Zhuk afto THEOS\ndetstvo Shchuka Zh")).macro);
    EXPECT_EQ(whole.messages, "1:14: Unknown code: _ <-> 005Fh\n");
    ASSERT_EQ(whole.places.size(), 31u);
    EXPECT_EQ(whole.places[0].unit, 0u);
    EXPECT_TRUE(whole.places[0].spelled);
    EXPECT_EQ(whole.places[10].code, U'_');
    EXPECT_FALSE(whole.places[10].spelled);
    EXPECT_EQ(whole.places[19].line, 2u) << "the places of waiting units are where they stood";
    EXPECT_EQ(whole.places[19].column, 1u);
    EXPECT_EQ(whole.places[19].unit, 25u);
    for (std::size_t block_size : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("blocks of " + std::to_string(block_size));
        const ConversionOutput split = convert_all(InputMode::Utf8, text, block_size, MAX_MACRO_ROOM_PER_UNIT,
                                                   MAX_MESSAGE_ROOM_PER_UNIT, MAX_PLACE_ROOM, spelled_in_context);
        EXPECT_EQ(split.macro, whole.macro);
        EXPECT_EQ(split.messages, whole.messages);
        ASSERT_EQ(split.places.size(), whole.places.size());
        for (std::size_t i = 0; i < whole.places.size(); ++i)
            EXPECT_EQ(split.places[i].unit, whole.places[i].unit) << i;
    }
    // A language's own rules; German's umlaut in 8-bit text too.
    EXPECT_EQ(convert_all(InputMode::Utf8, bytes_of("\xD0\x87\xD0\xB6\xD0\xB0\xD0\xBA"), 3, 1 << 20, 1 << 20, 0,
                          {.utf8 = true, .transliterate = true, .language = "uk"})
                  .macro,
              convert_all(InputMode::Byte, bytes_of("Yizhak")).macro);
    // A capital alone takes the case of the next word, seen past a stop and
    // a space however the text is cut.
    const Bytes alone = bytes_of("\xD0\xAF \xD0\x98\xD0\x94\xD0\xA3. \xD0\xAE. \xD0\x93\xD0\xB0\xD0\xB3\xD0\xB0\xD1\x80\xD0\xB8\xD0\xBD, "
                                 "\xD0\xAF \xD0\xB8\xD0\xB4\xD1\x83 \xD0\xA9");
    const Bytes alone_typed = convert_all(InputMode::Byte, bytes_of("YA IDU. Yu. Gagarin, Ya idu Shch")).macro;
    for (std::size_t block_size : {1u, 2u, 3u, 5u, 64u})
        EXPECT_EQ(convert_all(InputMode::Utf8, alone, block_size, MAX_MACRO_ROOM_PER_UNIT, MAX_MESSAGE_ROOM_PER_UNIT, 0,
                              {.utf8 = true, .transliterate = true})
                      .macro,
                  alone_typed)
            << "blocks of " << block_size;
    EXPECT_EQ(convert_all(InputMode::Byte, bytes_of("\xC4rger \xC4R"), 1, MAX_MACRO_ROOM_PER_UNIT, MAX_MESSAGE_ROOM_PER_UNIT,
                          0, {.transliterate = true, .language = "de"})
                  .macro,
              convert_all(InputMode::Byte, bytes_of("Aerger AER")).macro);
}

TEST(Converter, SaysWhereEachUnitWithoutAKeyStands)
{
    // Lines end at each line feed; a carriage return is a unit of its line.
    const std::vector<std::uint16_t> units = {'a', '_', '\r', '\n', '\n', '~', 'b', 0x00E9, '\n', 0xD83D, 0xDE00};
    const std::vector<UnknownPlace> expected = {
        {1, 1, 2, U'_', false}, {5, 3, 1, U'~', false}, {7, 3, 3, 0x00E9, false}, {9, 4, 1, 0xD83D, false}, {10, 4, 2, 0xDE00, false}};
    for (InputMode mode : {InputMode::Byte, InputMode::Utf16Le, InputMode::Utf16Be}) {
        std::vector<std::uint16_t> mode_units = units;
        if (mode == InputMode::Byte)
            mode_units.resize(9);  // the wide units have no byte of their own
        const std::size_t place_count = mode == InputMode::Byte ? 3 : expected.size();
        for (std::size_t block_size : {1u, 5u, 4096u}) {
            for (std::size_t place_capacity : {1u, 2u, 64u}) {
                SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", blocks of " +
                             std::to_string(block_size) + ", room for " + std::to_string(place_capacity) + " places");
                const ConversionOutput output =
                    convert_all(mode, encode_units(mode_units, mode), block_size, 1 << 20, 1 << 20, place_capacity);
                ASSERT_EQ(output.places.size(), place_count);
                for (std::size_t i = 0; i < place_count; ++i) {
                    EXPECT_EQ(output.places[i].unit, expected[i].unit) << i;
                    EXPECT_EQ(output.places[i].line, expected[i].line) << i;
                    EXPECT_EQ(output.places[i].column, expected[i].column) << i;
                    EXPECT_EQ(output.places[i].code, expected[i].code) << i;
                }
                // Keeping the places changes neither output.
                const ConversionOutput without = convert_all(mode, encode_units(mode_units, mode), block_size);
                EXPECT_EQ(output.macro, without.macro);
                EXPECT_EQ(output.messages, without.messages);
            }
        }
    }
}

TEST(Converter, PlacesTheSpelledUnitsApartFromTheReportedOnes)
{
    // "é" and "—" are spelled, "_" and the emoji reported; with spellings
    // on, a place is kept for each, in order, and only the reported ones have
    // a report line.
    const Bytes input = bytes_of("\xC3\xA9_\n\xE2\x80\x94\xF0\x9F\x98\x80");
    const struct {
        std::uint64_t unit, line, column;
        char32_t code;
        bool spelled;
    } expected[] = {{0, 1, 1, 0x00E9, true}, {1, 1, 2, U'_', false}, {3, 2, 1, 0x2014, true}, {4, 2, 2, 0x1F600, false}};
    for (std::size_t place_capacity : {MAX_PLACE_ROOM, MAX_PLACE_ROOM + 2, std::size_t{256}}) {
        SCOPED_TRACE("room for " + std::to_string(place_capacity) + " places");
        const ConversionOutput output =
            convert_all(InputMode::Utf8, input, 2, 1 << 20, 1 << 20, place_capacity, {true, false, true});
        ASSERT_EQ(output.places.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(output.places[i].unit, expected[i].unit) << i;
            EXPECT_EQ(output.places[i].line, expected[i].line) << i;
            EXPECT_EQ(output.places[i].column, expected[i].column) << i;
            EXPECT_EQ(output.places[i].code, expected[i].code) << i;
            EXPECT_EQ(output.places[i].spelled, expected[i].spelled) << i;
        }
        EXPECT_EQ(output.messages, convert_all(InputMode::Utf8, input, 2, 1 << 20, 1 << 20, 0, {true, false, true}).messages);
    }
}

TEST(Converter, ReportsUnitsAboveFFFFWithAllTheirDigits)
{
    // The report line itself, for any character unit the decoding may give.
    const struct {
        char32_t unit;
        std::string line;
    } cases[] = {
        {0x00E9, "Unknown code: \xE9 <-> 00E9h\n"},
        {0xFFFF, "Unknown code: \xFF <-> FFFFh\n"},
        {0x1F600, "Unknown code: \0 <-> 1F600h\n"s},
        {0x10FFFF, "Unknown code: \xFF <-> 10FFFFh\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        unsigned char line[MAX_UNKNOWN_CODE_LINE_SIZE + 8] = {};
        const unsigned char* end = write_unknown_code_line(line, row.unit, InputMode::Utf16Le);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(line), reinterpret_cast<const char*>(end)), row.line);
        EXPECT_LE(static_cast<std::size_t>(end - line), MAX_UNKNOWN_CODE_LINE_SIZE);
    }
}

// What a macro of records types on the keyboard.
std::vector<std::uint16_t> typed_by(const Bytes& records)
{
    Bytes macro = bytes_of(std::string("Ixo-KeyMacro\0\0\0\0", 16));
    macro.insert(macro.end(), records.begin(), records.end());
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    EXPECT_EQ(playback.fault, "");
    return playback.typed;
}

TEST(Converter, WordsThatComeAgainTypeAsInTheirOwnContext)
{
    // Many more distinct words than the converter keeps of the runs it
    // spelled, each in contexts that change its spelling (a word's start,
    // after a Latin letter, before one), again and again: each piece types
    // what it types converted on its own, with the same eight characters of
    // space around it, whatever ran through the converter before.
    const char* const letters[] = {"\xD0\xB5", "\xD0\xB6", "\xD1\x91", "\xD1\x8E", "\xD0\xB0", "\xD1\x82",
                                   "\xD1\x81", "\xD0\xAA", "\xD0\x95", "\xD1\x8C", "\xD1\x8F", "\xD0\xA9"};
    const char* const before[] = {" ", "x", "."};
    const char* const after[] = {" ", "Y", "!"};
    const std::string space(8, ' ');
    std::vector<std::string> pieces;
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t word = 0; word < 400; ++word) {
            std::string letters_of_word;
            for (std::size_t n = word + 3; n > 0; n /= 5)
                letters_of_word += letters[(n * 7 + word) % 12];
            pieces.push_back(space + before[word % 3] + letters_of_word + after[(word / 3 + round) % 3] + space);
        }
    }
    const ConversionOptions spelled{.utf8 = true, .transliterate = true};
    std::string whole_text;
    std::vector<std::uint16_t> expected;
    for (const std::string& piece : pieces) {
        whole_text += piece;
        const std::vector<std::uint16_t> typed = typed_by(convert_all(InputMode::Utf8, bytes_of(piece), 1 << 20, 1 << 20,
                                                                      1 << 20, 0, spelled).macro);
        expected.insert(expected.end(), typed.begin(), typed.end());
    }
    const ConversionOutput whole = convert_all(InputMode::Utf8, bytes_of(whole_text), 1 << 20, 1 << 20, 1 << 20, 0, spelled);
    EXPECT_EQ(whole.messages, "");
    EXPECT_EQ(typed_by(whole.macro), expected);
}

TEST(Converter, MacroTypesTheTextBackOnTheKeyboard)
{
    for (InputMode mode : {InputMode::Byte, InputMode::Utf16Le, InputMode::Utf16Be}) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
        Bytes macro = bytes_of(std::string("Ixo-KeyMacro\0\0\0\0", 16));
        const Bytes records = convert_all(mode, mixed_sample(mode)).macro;
        macro.insert(macro.end(), records.begin(), records.end());
        const keyboard_model::Playback playback = keyboard_model::play_back(macro);
        EXPECT_EQ(playback.fault, "");
        EXPECT_EQ(playback.typed, keyboard_model::typeable_units(mixed_units(mode)));
        EXPECT_TRUE(playback.ends_in_upper_case);
    }
}

}  // namespace
