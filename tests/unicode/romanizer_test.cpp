#include "unicode/romanizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace t2m;

namespace {

std::u32string code_points(std::string_view utf8)
{
    std::u32string codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::size_t size = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = size == 1 ? char32_t{byte} : char32_t{byte} & (0x3Fu >> (size - 1));
        for (std::size_t k = 1; k < size; ++k)
            code = (code << 6) | (char32_t{static_cast<unsigned char>(utf8[i + k])} & 0x3Fu);
        codes.push_back(code);
        i += size;
    }
    return codes;
}

std::string utf8_of(std::u32string_view codes)
{
    std::string text;
    for (char32_t code : codes) {
        if (code < 0x80) {
            text.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (code >> 18)));
            text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

// Romanizes a line as the converter does: each run of a script's letters
// with what the rules made of the text before it and the text after it as
// it stands. The combining marks that the rules add (Greek's macron below)
// are left out, as the converter's spellings leave them.
std::string romanized(std::string_view line, std::string_view language = {})
{
    RomanChoice choice = default_roman_choice();
    if (!language.empty()) {
        EXPECT_EQ(choose_roman_languages(choice, language).kind, RomanLanguagesProblem::Kind::None);
    }
    const std::u32string codes = code_points(line);
    std::u32string out;
    static RomanRun run;
    for (std::size_t i = 0; i < codes.size();) {
        const int transform = roman_run_start(choice, codes[i]);
        if (transform < 0) {
            out.push_back(codes[i++]);
            continue;
        }
        std::size_t end = i + 1;
        while (end < codes.size() && end - i < roman_run_limit(transform) && continues_roman_run(transform, codes[end]))
            ++end;
        const std::size_t before = out.size() > ROMAN_CONTEXT_BEFORE ? out.size() - ROMAN_CONTEXT_BEFORE : 0;
        romanize_run(transform, std::u32string_view(out).substr(before), std::u32string_view(codes).substr(i, end - i),
                     std::u32string_view(codes).substr(end, ROMAN_CONTEXT_AFTER), run);
        for (std::size_t k = 0; k < run.size; ++k)
            if (run.codes[k] < 0x300 || run.codes[k] > 0x36F)
                out.push_back(run.codes[k]);
        i = end;
    }
    return utf8_of(out);
}

TEST(Romanizer, SpellsALetterByItsNeighboursAsTheLanguagesRulesSay)
{
    const struct {
        const char* language;
        const char* text;
        const char* romanized;  // before the marks are taken off, as ICU leaves it
    } cases[] = {
        // Russian, by default: the case of the next letter, a word's start, a vowel before.
        {"", "Жук ЖУК Ж", "Zhuk ZHUK ZH"},
        {"", "ель поел подъезд", "yelʹ poyel podʺyezd"},
        {"", "Ёж ЁЖ", "Y\u00EBzh Y\u00CBZH"},
        {"", "ТС тс", "T·S t·s"},
        // Ukrainian: its own letters and rules.
        {"uk", "Київ що програма", "Kyiv shcho prohrama"},
        // Greek, by default: a final sigma, upsilon after a vowel before a voiced
        // consonant or not, mu pi at a word's start, theta before a capital.
        {"", "αυγη αυτο μπαμπας ΘΕΟΣ Θεος σοφος", "avgi afto bampas THEOS Theos sofos"},
        // German: an umlaut as its two letters, in capitals before a capital.
        {"de", "Ärger ÄRGER für", "Aerger AERGER fuer"},
        {"ka", "საქართველო", "sakartvelo"},
        {"hy", "Երևան", "Yerevan"},
        {"ja", "カタカナ がっこう", "katakana gakko"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(romanized(c.text, c.language), c.romanized);
    }
}

// Mu before a unit after a number was spelled m (5 μm as 5 mm), and omega
// after a number O (10 kΩ as 10 kO): the Greek rules give them as the micro
// sign and the ohm sign, which the spellings write as u and Ohm. Greek
// words, and the letters without a number before them, keep their letters.
TEST(Romanizer, GreekLettersOfUnitsAfterANumberAreTheirSigns)
{
    const struct {
        const char* text;
        const char* romanized;
    } cases[] = {
        {"5 μm, 3μs, 10 μF", "5 \u00B5m, 3\u00B5s, 10 \u00B5F"},
        {"5\u00A0μA 5\u202FμL", "5\u00A0\u00B5A 5\u202F\u00B5L"},  // the spaces of typeset numbers
        {"4.7 Ω 4.7Ω 10 kΩ 2 MΩ 5 mΩ.", "4.7 \u2126 4.7\u2126 10 k\u2126 2 M\u2126 5 m\u2126."},
        {"5 μΩ", "5 \u00B5\u2126"},  // a prefix in Greek too
        {"2 Ω; Ω;", "2 \u2126; O?"},   // Greek's question mark is a semicolon after a unit
        {"Ω ΩΜΕΓΑ Ωμέγα μήλο μ", "O OMEGA Omega milo m"},
        {"5 μήλα, 3 Ωμέγα", "5 mila, 3 Omega"},  // a Greek word after a number
        {"κ Ω, a μm", "k O, a mm"},                // no number before
        {"5 μ.", "5 m."},                          // no unit after
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(romanized(c.text), c.romanized);
    }
}

TEST(Romanizer, LatinIsSpelledAloneWithoutALanguage)
{
    EXPECT_EQ(romanized("Ärger für"), "Ärger für");
    EXPECT_EQ(romanized("Ärger", "ru"), "Ärger") << "another script's language changes nothing";
}

TEST(Romanizer, LettersThatOneRuleTakesTogetherAreOneGroup)
{
    static RomanRun run;
    const std::u32string word = code_points("детство");
    romanize_run(0, {}, word, {}, run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "det·stvo");
    const std::uint8_t groups[] = {0, 1, 2, 2, 4, 5, 6};  // т and с together
    for (std::size_t unit = 0; unit < word.size(); ++unit)
        EXPECT_EQ(run.group_of[unit], groups[unit]) << unit;
    for (std::size_t i = 0; i < run.size; ++i)
        EXPECT_EQ(run.unit_of[i], run.group_of[run.unit_of[i]]) << "a character belongs to its group's first unit";
}

TEST(Romanizer, TheContextStopsWhereItIsCut)
{
    // The rules see the text's end where the context given ends: a capital
    // alone takes its case from a word in capitals after it only where the
    // context holds that word.
    static RomanRun run;
    romanize_run(0, {}, code_points("Ж"), code_points(" ЖУК"), run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "ZH");
    romanize_run(0, {}, code_points("Ж"), code_points(" "), run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "Zh");
    romanize_run(0, code_points("ЖУК "), code_points("Ж"), {}, run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "ZH");
    // A word's start is a character that is no letter before it, or the text's start.
    romanize_run(0, code_points("по"), code_points("ель"), {}, run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "yelʹ") << "after a vowel";
    romanize_run(0, code_points("б"), code_points("ель"), {}, run);
    EXPECT_EQ(utf8_of(std::u32string_view(run.codes, run.size)), "elʹ");
}

TEST(Romanizer, KnowsItsLanguagesByTheNamesPeopleGiveThem)
{
    using Kind = RomanLanguagesProblem::Kind;
    const int ukrainian = 1;
    const std::size_t cyrillic = ROMAN_TRANSFORMS[ukrainian].script;
    for (const char* name : {"uk", "UK", "uk_UA", "uk-UA", "uk_UA.UTF-8", "Uk_ua.utf8@euro", "de,uk", "uk,de_DE", ",uk,",
                             "Ukrainian", "ukrainian_UA", "German,UKRAINIAN"}) {
        SCOPED_TRACE(name);
        RomanChoice choice = default_roman_choice();
        EXPECT_EQ(choose_roman_languages(choice, name).kind, Kind::None);
        EXPECT_EQ(choice.transform[cyrillic], ukrainian);
    }
    for (const char* known : {"ru", "uk", "be", "bg", "mk", "sr", "el", "ka", "hy", "ja", "de"}) {
        RomanChoice choice = default_roman_choice();
        EXPECT_EQ(choose_roman_languages(choice, known).kind, Kind::None) << known;
    }
    // Nothing chosen: each script's default.
    RomanChoice choice = default_roman_choice();
    EXPECT_EQ(choose_roman_languages(choice, "").kind, Kind::None);
    const RomanChoice defaults = default_roman_choice();
    EXPECT_TRUE(std::equal(std::begin(choice.transform), std::end(choice.transform), std::begin(defaults.transform)));
    const struct {
        const char* list;
        Kind kind;
        const char* first;
        const char* second;
    } refused[] = {
        {"xx", Kind::Unknown, "xx", ""},        {"ru ", Kind::Unknown, "ru ", ""},
        {"r", Kind::Unknown, "r", ""},          {"de,xx_XX", Kind::Unknown, "xx_XX", ""},
        {"Ukrain", Kind::Unknown, "Ukrain", ""}, {"Russian,uk", Kind::SameScript, "Russian", "uk"},
        {"uk,ru", Kind::SameScript, "uk", "ru"}, {"UK_UA,de,ru_RU.UTF-8", Kind::SameScript, "UK_UA", "ru_RU.UTF-8"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.list);
        RomanChoice unchanged = default_roman_choice();
        const RomanLanguagesProblem problem = choose_roman_languages(unchanged, c.list);
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_EQ(problem.first, c.first);
        EXPECT_EQ(problem.second, c.second);
    }
    RomanChoice same = default_roman_choice();
    EXPECT_EQ(choose_roman_languages(same, "uk,uk_UA").kind, Kind::None) << "one language twice";
}

// What a run gives depends on no more of its context than the rules say
// they looked at: the same run with any other context that agrees on that
// much gives the same, where the context changes the spelling (a vowel or a
// word's start before, the case of the next letter, a voiced consonant
// after, the text's end) and where it does not. Callers keep what a run
// gave on the strength of this.
TEST(Romanizer, ARunDependsOnTheContextTheRulesLookedAtAlone)
{
    const auto rules_of = [](std::string_view language) {
        for (std::size_t i = 0; i < ROMAN_TRANSFORM_COUNT; ++i)
            if (language == ROMAN_TRANSFORMS[i].language)
                return static_cast<int>(i);
        return -1;
    };
    const struct {
        int transform;
        std::vector<const char*> before, runs, after;
    } languages[] = {
        {rules_of("ru"), {"", "а", "б", " ", "по", "ъ", "xyzabcdefgh"}, {"ель", "Ж", "ЖУК", "Жук", "е", "ё", "тс", "ЁЖ"},
         {"", "а", "А", " ", "ь", "ab", " Я", ". И"}},
        {rules_of("uk"), {"", "'", " ", "а"}, {"я", "Я", "ї", "зг", "Щ"}, {"", " ", "І", " иду", "ЯК"}},
        {rules_of("el"), {"", "α", " ", "Θ", "το "}, {"ευ", "σ", "Θ", "μπ", "ΘΕΟΣ", "αυτο"}, {"", "γ", "τ", " ", "Ε", "ε", "γγ.", "ΓΓ"}},
        {rules_of("ja"), {"", "ん", "っ"}, {"ん", "っ", "ちゃ", "おう"}, {"", "い", "や", "ー", "ち"}},
    };
    static RomanRun first;
    static RomanRun other;
    std::size_t agreeing = 0;
    std::size_t differing = 0;
    for (const auto& language : languages) {
        ASSERT_GE(language.transform, 0);
        for (const char* run : language.runs) {
            const std::u32string r = code_points(run);
            for (const char* before : language.before) {
                for (const char* after : language.after) {
                    const std::u32string b = code_points(before), a = code_points(after);
                    romanize_run(language.transform, b, r, a, first);
                    ASSERT_TRUE(first.repeatable);
                    const std::u32string seen_before = b.substr(b.size() - first.before_seen);
                    const std::u32string seen_after = a.substr(0, first.after_seen);
                    for (const char* before2 : language.before) {
                        for (const char* after2 : language.after) {
                            const std::u32string b2 = code_points(before2), a2 = code_points(after2);
                            const bool agrees =
                                (first.before_whole ? b2 == b : b2.ends_with(seen_before)) &&
                                (first.after_whole ? a2 == a : a2.starts_with(seen_after));
                            romanize_run(language.transform, b2, r, a2, other);
                            const bool same = std::u32string_view(other.codes, other.size) ==
                                              std::u32string_view(first.codes, first.size);
                            if (!agrees) {
                                differing += same ? 0 : 1;
                                continue;
                            }
                            ++agreeing;
                            SCOPED_TRACE(std::string(before) + "|" + run + "|" + after + " beside " + before2 + "|" +
                                         run + "|" + after2);
                            ASSERT_TRUE(same);
                            for (std::size_t i = 0; i < first.size; ++i)
                                EXPECT_EQ(other.unit_of[i], first.unit_of[i]) << i;
                            for (std::size_t unit = 0; unit < r.size(); ++unit)
                                EXPECT_EQ(other.group_of[unit], first.group_of[unit]) << unit;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(agreeing, 0u) << "runs in other contexts that agree on what was looked at";
    EXPECT_GT(differing, 0u) << "the context changes some spellings";
}

}  // namespace
