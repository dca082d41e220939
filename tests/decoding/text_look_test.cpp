// What a text read as 8-bit looks like: the first valid UTF-8 sequence, and
// UTF-16 without its mark, in which byte order.
#include "decoding/text_look.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "macro/macro_format.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

TEST(TextLook, FindsTheFirstValidUtf8SequenceOrWhereOneMayBegin)
{
    const struct {
        std::string bytes;
        bool at_end;
        bool found;
        std::size_t at;
    } cases[] = {
        {"", false, false, 0},
        {"plain ASCII", false, false, 11},
        {"Caf\xC3\xA9", false, true, 3},                // é
        {"\xEF\xBB\xBFtext", false, true, 0},           // a UTF-8 mark is a sequence too
        {"Caf\xE9 au lait", false, false, 12},          // Latin-1: a lone lead byte
        {"\xE9\xC3\xA9", false, true, 1},               // a bad byte, then a good sequence
        {"\x80\xBF\xC0\x80 \xED\xA0\x80", false, false, 8},  // stray, overlong, surrogate
        {"ab\xE2\x82", false, false, 2},                // cut short: more bytes may finish it
        {"ab\xE2\x82", true, false, 4},                 // at the end it is no sequence
        {"ab\xF0\x9F\x98", false, false, 2},
        {"ab\xF0\x9F\x98\x80", false, true, 2},         // an emoji
        {"\xC3", false, false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.bytes));
        const std::vector<unsigned char> input = bytes_of(row.bytes);
        const Utf8Sign sign = find_utf8_sign(input, row.at_end);
        EXPECT_EQ(sign.found, row.found);
        EXPECT_EQ(sign.at, row.at);
    }
}

const char* order_name(InputMode mode)
{
    return mode == InputMode::Utf16Le ? "little-endian" : mode == InputMode::Utf16Be ? "big-endian" : "neither";
}

// A text in UTF-16 of the given byte order, without its mark.
Bytes utf16_without_mark(std::u16string_view text, InputMode mode)
{
    return encode_units(std::vector<std::uint16_t>(text.begin(), text.end()), mode);
}

// `text` again and again, beyond the bytes looked at.
std::u16string beyond_the_look(std::u16string_view text)
{
    std::u16string long_text;
    while (long_text.size() * 2 <= UTF16_LOOK_SIZE)
        long_text += text;
    return long_text;
}

struct Judged {
    InputMode mode;
    bool settled;
    std::size_t settled_at;  // the bytes it took to settle, fed one at a time; 0 for never
};

// The judgement of `start`, fed whole and fed a byte at a time as a session
// feeds it (all bytes so far each time): both must agree, and once settled
// no later byte may change it.
Judged judge(const Bytes& start)
{
    Utf16Look whole;
    take_utf16_look(whole, start);
    Utf16Look pieces;
    std::size_t settled_at = 0;
    InputMode settled_mode = InputMode::Byte;
    for (std::size_t seen = 1; seen <= start.size(); ++seen) {
        take_utf16_look(pieces, std::span(start).first(seen));
        if (settled_at == 0 && utf16_look_settled(pieces)) {
            settled_at = seen;
            settled_mode = unmarked_utf16_mode(pieces);
        }
    }
    EXPECT_EQ(unmarked_utf16_mode(pieces), unmarked_utf16_mode(whole));
    EXPECT_EQ(utf16_look_settled(pieces), utf16_look_settled(whole));
    if (settled_at != 0) {
        EXPECT_EQ(unmarked_utf16_mode(whole), settled_mode) << "changed after settling at " << settled_at;
    }
    return {unmarked_utf16_mode(whole), utf16_look_settled(whole), settled_at};
}

// The start's zero pattern (mostly Latin UTF-16) is the same fed whole or a
// byte at a time, and settles as soon as more bytes could not change it.
TEST(TextLook, UnmarkedUtf16IsZeroAtEveryOtherPlace)
{
    std::vector<unsigned char> long_utf16;
    for (std::size_t i = 0; i < UTF16_LOOK_SIZE / 2; ++i)
        long_utf16.insert(long_utf16.end(), {'a', 0});
    std::vector<unsigned char> broken_after = long_utf16;
    broken_after.insert(broken_after.end(), {'b', 'c'});  // beyond the bytes looked at
    const struct {
        std::vector<unsigned char> start;
        InputMode mode;
        bool settled;
    } cases[] = {
        {{'H', 0, 'i', 0}, InputMode::Utf16Le, false},
        {{0, 'H', 0, 'i', 0, '\n'}, InputMode::Utf16Be, false},
        {{'H', 0, 'i', 0, '!'}, InputMode::Utf16Le, false},        // an odd last byte is half a unit
        {{'H', 0}, InputMode::Byte, false},                        // too short to tell
        {{0, 0, 0, 0}, InputMode::Byte, false},                    // zeros: a binary file, not a text
        {{'H', 0, 'i', 0, 0x3A, 0x26}, InputMode::Byte, true},     // U+263A lies in no block looked for
        {{'H', 'i', '!', '\n'}, InputMode::Byte, true},            // "!\n" is no unit of any text
        {long_utf16, InputMode::Utf16Le, true},                    // all the bytes looked at
        {broken_after, InputMode::Utf16Le, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.start.size() < 16 ? row.start : std::vector<unsigned char>{}));
        const Judged judged = judge(row.start);
        EXPECT_EQ(judged.mode, row.mode) << order_name(judged.mode);
        EXPECT_EQ(judged.settled, row.settled);
    }
}

// UTF-16 of one script beyond Latin-1, without its mark, in either byte
// order: the high bytes of a small script's units are a few controls, those
// of CJK units spread over the ideographs, kana, Hangul and their punctuation.
TEST(TextLook, UnmarkedUtf16OfOneScriptTellsItsByteOrder)
{
    const std::u16string russian = u"Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                   u"В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!\n";
    const std::u16string japanese = u"日本語のテキストを変換します。\n今日は天気がいいので、公園へ散歩に行きましょう。\n";
    const struct {
        const char* name;
        std::u16string text;
    } texts[] = {
        {"Russian, one line", u"Щука и Жук\n"},
        {"Russian, two lines", russian},
        {"Ukrainian", u"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!\n"},
        {"Greek", u"Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο.\nΞεσκεπάζω την ψυχοφθόρα βδελυγμία.\n"},
        {"Hebrew", u"דג סקרן שט בים מאוכזב ולפתע מצא חברה.\n"},
        {"Arabic", u"نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق.\n"},
        {"Hindi", u"यह एक छोटा सा वाक्य है।\n"},  // high byte 09, a tab: its spaces tell
        {"Thai", u"เป็นมนุษย์สุดประเสริฐเลิศคุณค่า\n"},
        {"Japanese, one line", u"日本語のテキスト\n"},
        {"Japanese, two lines", japanese},
        {"Chinese", u"今天天气很好，我们去公园散步吧。\n"},
        {"Korean", u"다람쥐 헌 쳇바퀴에 타고파.\n"},
        {"Greek, one word", u"Αρχείο"},  // reads as Hangul the other way round: its six 03 tell
        {"Chinese", u"這世上不\n"},       // the other way round, units of three small scripts
        {"Russian beyond the bytes looked at", beyond_the_look(russian)},
        {"Japanese beyond the bytes looked at", beyond_the_look(japanese)},
        // A few strays after a clean start: a check mark, an emoji (a pair of surrogates).
        {"Russian with a sign", russian + russian + u"Готово ✓\n" + russian},
        {"Japanese with an emoji", japanese + japanese + u"完了です😀\n" + japanese},
    };
    for (const auto& row : texts)
        for (const InputMode mode : {InputMode::Utf16Le, InputMode::Utf16Be}) {
            SCOPED_TRACE(std::string(row.name) + ", " + order_name(mode));
            EXPECT_EQ(order_name(judge(utf16_without_mark(row.text, mode)).mode), order_name(mode));
        }
}

// A few stray units after the clean start (a sign, an emoji, a letter of
// another script) break neither rule; more than one in UTF16_STRAY_SHARE do.
TEST(TextLook, StrayUnitsAfterACleanStartMustBeFew)
{
    const std::u16string clean_start = u"Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
    const struct {
        std::size_t units_per_stray;
        InputMode mode;
    } cases[] = {
        {UTF16_STRAY_SHARE + 8, InputMode::Utf16Le},
        {UTF16_STRAY_SHARE - 8, InputMode::Byte},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.units_per_stray);
        std::u16string text = clean_start + clean_start;
        while (text.size() < 1000)
            text += std::u16string(row.units_per_stray - 1, u'ж') + u"✓";
        EXPECT_EQ(order_name(judge(utf16_without_mark(text, InputMode::Utf16Le)).mode), order_name(row.mode));
    }
}

// Two or three CJK units can read as units of small scripts the other way
// round (4E0D 660E as 0D4E 0E66): too few to tell, and never the wrong order.
TEST(TextLook, AFewCjkUnitsAreTooFewToTell)
{
    for (const std::u16string_view text : {u"不明", u"上星期\n", u"12월", u"子供 子供 "})  // the last: CJK either way round
        for (const InputMode mode : {InputMode::Utf16Le, InputMode::Utf16Be}) {
            SCOPED_TRACE(order_name(mode));
            EXPECT_EQ(order_name(judge(utf16_without_mark(text, mode)).mode), order_name(InputMode::Byte));
        }
}

// Texts as the default mode reads them never look like UTF-16: an 8-bit
// text holds no zero byte and no control but tab, line ends, form feed,
// Ctrl-Z and escape, and lines of ASCII read as CJK in at most one byte
// order until a line end, punctuation or a capital breaks that. Each settles
// early, so that its conversion is not held back.
TEST(TextLook, EightBitAndUtf8TextsNeverLookLikeUtf16)
{
    constexpr std::size_t NOT_BEFORE_ITS_END = 0;  // a short text judged at its end
    const std::string english = "The committee met on Tuesday to review the budget for next year.\n"
                                "Most members agreed that the library needs new shelves, better lighting\n"
                                "and a quieter reading room; a few asked for longer opening hours.\n";
    const std::string russian_utf8 = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                     "В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!\n";
    std::string lower_case_only;  // pairs of lower-case letters read as ideographs either way round
    while (lower_case_only.size() < 2 * UTF16_CONTROL_LOOK_SIZE)
        lower_case_only += "abcd";
    Bytes latin1_pairs = bytes_of("x\n");  // read big-endian, ideographs beyond ASCII throughout
    while (latin1_pairs.size() < 2 * UTF16_CONTROL_LOOK_SIZE)
        latin1_pairs.insert(latin1_pairs.end(), {'a', 0xE9});
    latin1_pairs.insert(latin1_pairs.end(), {0x01, 0x01});
    Bytes macro(MACRO_SIGNATURE, MACRO_SIGNATURE + sizeof MACRO_SIGNATURE);
    macro.resize(MACRO_HEADER_SIZE);
    const Bytes records = convert_all(InputMode::Byte, bytes_of("Hello, world\n")).macro;
    macro.insert(macro.end(), records.begin(), records.end());
    Bytes noise;  // bytes of no text at all, the same every run
    for (std::uint32_t state = 1; noise.size() < 4096;) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<unsigned char>(state >> 24));
    }
    const struct {
        const char* name;
        Bytes bytes;
        std::size_t settled_within;  // bytes: its first line, or as stated
    } texts[] = {
        {"English prose", bytes_of(english), 66},
        {"C code", bytes_of("#include <stdio.h>\n\nint main(void)\n{\n    for (int i = 0; i < 10; ++i)\n"
                            "        printf(\"%d\\n\", i * i);\n    return 0;\n}\n"), 19},
        {"CSV", bytes_of("id,name,city,amount\n1,Alice,Boston,12.50\n2,Bob,Denver,7.25\n3,Carol,Austin,30.00\n"), 20},
        {"CRLF lines", bytes_of("Dear Sir or Madam,\r\n\r\nPlease find the signed contract attached.\r\n"
                                "Kind regards,\r\nJohn\r\n"), 20},
        {"lower case, lines of even length", bytes_of("hello world\nthis is only lower case text\nwith even lines\n"),
         42},  // two lines
        {"lower case letters without a line end", bytes_of(lower_case_only), UTF16_CONTROL_LOOK_SIZE},
        // Latin-1
        {"French in Latin-1",
         bytes_of("O\xF9 est la fen\xEAtre ? L\xE0-bas, pr\xE8s de l'entr\xE9" "e : le gar\xE7on a d\xE9j\xE0 ouvert la porte."
                  "\n\xC9t\xE9 comme hiver, H\xE9l\xE8ne pr\xE9" "f\xE8re le th\xE9 \xE0 la cr\xE8me br\xFBl\xE9" "e.\n"),
         84},
        {"German in Latin-1",
         bytes_of("Gr\xF6\xDF" "ere \xC4nderungen m\xFCssen \xFC" "berpr\xFC" "ft werden, w\xE4hrend kleine Fehler schnell beh"
                  "oben sind.\n\xDC" "berm\xE4\xDFiger Stra\xDF" "enl\xE4rm st\xF6rt die B\xFCrger in M\xFCnchen.\n"),
         90},
        // The Russian lines above, in Windows-1251 and in KOI8-R (whose lower case reads as Hangul).
        {"Russian in Windows-1251",
         bytes_of("\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 \xF4\xF0\xE0\xED\xF6"
                  "\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 \xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE.\n\xC2 \xF7\xE0"
                  "\xF9\xE0\xF5 \xFE\xE3\xE0 \xE6\xE8\xEB \xE1\xFB \xF6\xE8\xF2\xF0\xF3\xF1? \xC4\xE0, \xED\xEE \xF4\xE0\xEB"
                  "\xFC\xF8\xE8\xE2\xFB\xE9 \xFD\xEA\xE7\xE5\xEC\xEF\xEB\xFF\xF0!\n"),
         58},
        {"Russian in KOI8-R",
         bytes_of("\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xC5\xDD\xA3 \xDC\xD4\xC9\xC8 \xCD\xD1\xC7\xCB\xC9\xC8 \xC6\xD2\xC1\xCE\xC3"
                  "\xD5\xDA\xD3\xCB\xC9\xC8 \xC2\xD5\xCC\xCF\xCB, \xC4\xC1 \xD7\xD9\xD0\xC5\xCA \xDE\xC1\xC0.\n\xF7 \xDE\xC1"
                  "\xDD\xC1\xC8 \xC0\xC7\xC1 \xD6\xC9\xCC \xC2\xD9 \xC3\xC9\xD4\xD2\xD5\xD3? \xE4\xC1, \xCE\xCF \xC6\xC1\xCC"
                  "\xD8\xDB\xC9\xD7\xD9\xCA \xDC\xCB\xDA\xC5\xCD\xD0\xCC\xD1\xD2!\n"),
         58},
        {"Greek in ISO 8859-7",
         bytes_of("\xC7 \xE3\xF1\xDE\xE3\xEF\xF1\xE7 \xEA\xE1\xF6\xDD \xE1\xEB\xE5\xF0\xEF\xFD \xF0\xE7\xE4\xDC \xF0\xDC\xED"
                  "\xF9 \xE1\xF0\xFC \xF4\xEF\xED \xF4\xE5\xEC\xF0\xDD\xEB\xE7 \xF3\xEA\xFD\xEB\xEF.\n\xCE\xE5\xF3\xEA\xE5\xF0"
                  "\xDC\xE6\xF9 \xF4\xE7\xED \xF8\xF5\xF7\xEF\xF6\xE8\xFC\xF1\xE1 \xE2\xE4\xE5\xEB\xF5\xE3\xEC\xDF\xE1.\n"),
         56},
        // The Japanese lines above, in Shift-JIS (whose pairs read as ideographs) and in EUC-JP.
        {"Japanese in Shift-JIS",
         bytes_of("\x93\xFA\x96{\x8C\xEA\x82\xCC\x83" "e\x83L\x83X\x83g\x82\xF0\x95\xCF\x8A\xB7\x82\xB5\x82\xDC\x82\xB7\x81" "B"
                  "\n\x8D\xA1\x93\xFA\x82\xCD\x93V\x8B" "C\x82\xAA\x82\xA2\x82\xA2\x82\xCC\x82\xC5\x81" "A\x8C\xF6\x89\x80\x82"
                  "\xD6\x8EU\x95\xE0\x82\xC9\x8Ds\x82\xAB\x82\xDC\x82\xB5\x82\xE5\x82\xA4\x81" "B\n"),
         UTF16_CONTROL_LOOK_SIZE},
        // Pairs of bytes that read as CJK: only the missing zero or control rules them out.
        {"kanji in Shift-JIS", bytes_of("\x93\x8C\x8B\x9E\x93s\x90\xE7\x91\xE3\x93" "c\x8B\xE6"), NOT_BEFORE_ITS_END},
        {"lower-case Russian in KOI8-R", bytes_of("\xD0\xD2\xC9\xD7\xC5\xD4 \xCD\xC9\xD2"), NOT_BEFORE_ITS_END},
        {"Japanese in EUC-JP",
         bytes_of("\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA4\xF2\xCA\xD1\xB4\xB9\xA4\xB7\xA4\xDE"
                  "\xA4\xB9\xA1\xA3\n\xBA\xA3\xC6\xFC\xA4\xCF\xC5\xB7\xB5\xA4\xA4\xAC\xA4\xA4\xA4\xA4\xA4\xCE\xA4\xC7\xA1\xA2"
                  "\xB8\xF8\xB1\xE0\xA4\xD8\xBB\xB6\xCA\xE2\xA4\xCB\xB9\xD4\xA4\xAD\xA4\xDE\xA4\xB7\xA4\xE7\xA4\xA6\xA1\xA3\n"),
         31},
        // UTF-8: its Cyrillic reads as Hangul.
        {"Russian in UTF-8", bytes_of(russian_utf8), 104},
        {"Japanese in UTF-8", bytes_of("日本語のテキストを変換します。\n今日は天気がいいので、公園へ散歩に行きましょう。\n"), 46},
        {"Chinese in UTF-8", bytes_of("今天天气很好，我们去公园散步吧。\n"), 49},
        // A stray zero byte: the text still reads as what it is.
        {"English prose ending in a zero byte", bytes_of(english + '\0'), 66},
        {"Russian in UTF-8 with a zero byte", bytes_of(russian_utf8 + '\0' + russian_utf8), UTF16_LOOK_SIZE},
        {"a line of Russian in UTF-8 with a zero byte", bytes_of(std::string("Сбой при чтении\0 данных\n", 43)),
         NOT_BEFORE_ITS_END},
        {"French in Latin-1 with a control", bytes_of("la petite r\xE9union du soir dans la rue\x01"), NOT_BEFORE_ITS_END},
        // Controls and zeros that a text of a small script would hold, but not with these bytes.
        {"tab-separated digits", bytes_of("1\t2\t3\t4\n5\t6\t7\t8\n"), NOT_BEFORE_ITS_END},
        {"blank lines after a zero byte", {0, '\n', '\n', '\n', '\n', '\n', '\n', '\n'}, NOT_BEFORE_ITS_END},
        {"a word in Windows-1251 after a control", {0x01, 0xC8, 0xEC, 0xFF}, NOT_BEFORE_ITS_END},  // too short
        {"a zero and a bell before kanji in Shift-JIS", {0, 7, 0x93, 0x8C, 0x8B, 0x9E, 0x93, 's', 0x90, 0xE7}, 4},
        {"pairs of letters, a control only after the early bytes", latin1_pairs, UTF16_CONTROL_LOOK_SIZE},
        // Bytes of no text.
        {"a key macro", macro, 4},
        {"an ELF header", {0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x3E, 0, 1, 0, 0, 0}, 4},
        {"a PNG header", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'}, 8},
        {"noise", noise, UTF16_CONTROL_LOOK_SIZE},
    };
    for (const auto& row : texts) {
        SCOPED_TRACE(row.name);
        const Judged judged = judge(row.bytes);
        EXPECT_EQ(order_name(judged.mode), order_name(InputMode::Byte));
        if (row.settled_within == NOT_BEFORE_ITS_END) {
            EXPECT_EQ(judged.settled_at, 0u);
        } else {
            EXPECT_NE(judged.settled_at, 0u);
            EXPECT_LE(judged.settled_at, row.settled_within);
        }
    }
}

}  // namespace
