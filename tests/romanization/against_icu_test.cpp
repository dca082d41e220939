// -t against ICU itself: each line of a text in a language, typed by the
// converter and played back, word for word as ICU spells the whole line with
// the signs' rules, that language's rules (ICU's transform, or the rule file
// compiled by ICU's parser) and then Latin-ASCII, less BGN's middle dot
// between two letters, which is left out where it is typed. A word is compared where the text's
// word holds a letter outside ASCII and the keyboard has a key for every
// character of ICU's spelling of it (a spelling with a character no key has
// cannot be typed as it stands). A word with a capital is compared without
// regard to case: the case of a spelling is the converter's own (Ya idu,
// YA IDU), which the rule files leave to it.
#include <unicode/parseerr.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/word_lists.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"
#include "unicode/romanizer.h"

using namespace t2m;

namespace {

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The line with Ethiopic's word space (U+1361) as a space: the rules write
// it so, and the words are compared one by one.
std::string ethiopic_words_apart(std::string line)
{
    for (std::size_t at = line.find("\u1361"); at != std::string::npos; at = line.find("\u1361", at))
        line.replace(at, 3, " ");
    return line;
}

bool has_letter_beyond_ascii(const std::string& word)
{
    for (char c : word)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool typeable(const std::string& word)
{
    for (char c : word)
        if (static_cast<unsigned char>(c) >= 0x80 || !keyboard_model::types(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// What the converter types for `line` with -u -t, and LANGUAGE's rules if given.
std::string typed(const std::string& line, const char* language)
{
    return type_utf8(line, {.transliterate = true,
                            .language = language != nullptr ? language : "",
                            .words = test_word_file()})
        .typed;
}

struct Language {
    const char* file;
    const char* language;   // -l's value; null where the script's default is the language's
    const char* transform;  // ICU's, or null for the language's rule file
};

const Language LANGUAGES[] = {
    {"ru.txt", nullptr, "Russian-Latin/BGN"}, {"el.txt", nullptr, nullptr},
    {"uk.txt", "uk", nullptr},                {"de.txt", "de", "de-ASCII"},
    {"be.txt", "be", "Belarusian-Latin/BGN"}, {"bg.txt", "bg", nullptr},
    {"mk.txt", "mk", nullptr},                {"sr.txt", "sr", nullptr},
    {"ka.txt", "ka", "Georgian-Latin/BGN"},   {"hy.txt", "hy", nullptr},
    {"ja.txt", "ja", nullptr},
    {"ko.txt", "ko", nullptr},                {"hi.txt", "hi", nullptr},
    {"mr.txt", "mr", nullptr},                {"ne.txt", "ne", nullptr},
    {"pa.txt", "pa", nullptr},                {"gu.txt", "gu", nullptr},
    {"bn.txt", "bn", nullptr},                {"as.txt", "as", nullptr},
    {"or.txt", "or", nullptr},                {"ta.txt", "ta", nullptr},
    {"te.txt", "te", nullptr},                {"kn.txt", "kn", nullptr},
    {"ml.txt", "ml", nullptr},                {"si.txt", "si", nullptr},
    {"ar.txt", "ar", nullptr},                {"fa.txt", "fa", nullptr},
    {"ur.txt", "ur", nullptr},                {"he.txt", "he", nullptr},
    {"am.txt", "am", nullptr},                {"ti.txt", "ti", nullptr},
};

std::string language_code(const Language& language)
{
    return std::string(language.file, std::strlen(language.file) - 4);
}

// A rule file of ROMANIZATION_RULES, as it is written.
std::string rule_file(const std::string& name)
{
    std::ifstream file(std::string(ROMANIZATION_RULES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::unique_ptr<icu::Transliterator> compiled(const char* id, const std::string& rules)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createFromRules(
        id, icu::UnicodeString::fromUTF8(rules), UTRANS_FORWARD, where, status));
    EXPECT_TRUE(U_SUCCESS(status)) << id << ": " << u_errorName(status) << " at line " << where.line;
    return made;
}

// ICU with the language's rules, then Latin-ASCII.
std::unique_ptr<icu::Transliterator> icu_spelling(const Language& language)
{
    const std::string rules = language.transform != nullptr ? std::string("::") + language.transform + ";\n"
                                                            : rule_file(language_code(language) + ".txt");
    return compiled("spelling", rules + "\n::Latin-ASCII;\n");
}

// The rules of the signs (µ as u, „ as "), with which the converter's
// spellings begin: the signs are no letters of a language, and its rules
// leave them to the spellings, but ICU's German spells them as Latin-ASCII.
std::unique_ptr<icu::Transliterator> icu_signs()
{
    return compiled("signs", rule_file("signs.txt"));
}

bool has_capital(const std::string& word)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1))
        if (u_isUUppercase(text.char32At(at)))
            return true;
    return false;
}

std::string small_letters(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return word;
}

TEST(Romanization, EveryWordAsIcuSpellsTheWholeLine)
{
    for (const Language& language : LANGUAGES) {
        SCOPED_TRACE(language.file);
        const std::unique_ptr<icu::Transliterator> icu = icu_spelling(language);
        const std::unique_ptr<icu::Transliterator> signs = icu_signs();
        ASSERT_TRUE(icu && signs);
        std::ifstream in(std::string(ROMANIZATION_TEXTS) + "/" + language.file);
        ASSERT_TRUE(in) << "the text is there";
        std::size_t compared = 0;
        for (std::string line; std::getline(in, line);) {
            icu::UnicodeString spelled = icu::UnicodeString::fromUTF8(line);
            signs->transliterate(spelled);
            icu->transliterate(spelled);
            // The dot that keeps two letters apart is left out where it is typed.
            icu::UnicodeString typeable_spelling;
            for (int32_t at = 0; at < spelled.length(); at = spelled.moveIndex32(at, 1))
                if (!is_roman_separator(static_cast<char32_t>(spelled.char32At(at))))
                    typeable_spelling.append(spelled.char32At(at));
            std::string expected;
            typeable_spelling.toUTF8String(expected);
            const std::vector<std::string> original = words_of(ethiopic_words_apart(line));
            const std::vector<std::string> expected_words = words_of(expected);
            const std::vector<std::string> typed_words = words_of(typed(line, language.language));
            ASSERT_EQ(expected_words.size(), original.size()) << line;
            ASSERT_EQ(typed_words.size(), original.size()) << line;
            for (std::size_t i = 0; i < original.size(); ++i) {
                if (!has_letter_beyond_ascii(original[i]) || !typeable(expected_words[i]))
                    continue;
                if (has_capital(original[i]))
                    EXPECT_EQ(small_letters(typed_words[i]), small_letters(expected_words[i])) << original[i];
                else
                    EXPECT_EQ(typed_words[i], expected_words[i]) << original[i];
                ++compared;
            }
        }
        EXPECT_GT(compared, 0u);
    }
}

// The line with each run of a script that is cut into words cut as the
// converter cuts it: as far as a run of its rules goes, at most
// LONGEST_ROMAN_RUN letters at a time, the last words of a window that may
// go on cut again with what follows; a space between each two words.
icu::UnicodeString cut_line(const icu::UnicodeString& line, int transform, const ScriptWords& words)
{
    std::u32string codes;
    for (int32_t at = 0; at < line.length(); at = line.moveIndex32(at, 1))
        codes += static_cast<char32_t>(line.char32At(at));
    const RomanChoice choice = default_roman_choice();
    icu::UnicodeString cut;
    for (std::size_t i = 0; i < codes.size();) {
        if (roman_run_start(choice, codes[i]) != transform) {
            cut.append(static_cast<UChar32>(codes[i++]));
            continue;
        }
        std::size_t end = i + 1;
        while (end < codes.size() && continues_roman_run(transform, codes[end]))
            ++end;
        bool goes_on = false;
        while (i < end) {
            const std::size_t size = std::min(end - i, LONGEST_ROMAN_RUN);
            const WordCut words_of_run = cut_into_words(words, std::u32string_view(codes).substr(i, size), i + size < end);
            for (std::size_t k = 0; k < words_of_run.taken; ++k) {
                // A space the text has already is the one between two words.
                const bool spaced = separates_words(codes[i + k]) || (i + k > 0 && separates_words(codes[i + k - 1]));
                if ((words_of_run.starts >> k & 1) != 0 && (k > 0 || goes_on) && !spaced)
                    cut.append(static_cast<UChar32>(' '));
                cut.append(static_cast<UChar32>(codes[i + k]));
            }
            goes_on = words_of_run.taken < size;
            i += words_of_run.taken;
        }
    }
    return cut;
}

// The scripts written without spaces between words: each line as ICU spells
// it once its runs are cut into words as the converter cuts them.
// Whether a sign the rules read follows a space that follows other text
// (Khmer's ។ after a Latin word): ICU's rules take the space with the sign,
// while the converter has typed the space before the sign comes.
bool sign_after_a_space_of_other_text(const icu::UnicodeString& line, int transform)
{
    std::u32string codes;
    for (int32_t at = 0; at < line.length(); at = line.moveIndex32(at, 1))
        codes += static_cast<char32_t>(line.char32At(at));
    for (std::size_t i = 1; i + 1 < codes.size(); ++i)
        if (codes[i] == U' ' && !continues_roman_run(transform, codes[i - 1]) &&
            continues_roman_run(transform, codes[i + 1]) && !u_isalpha(static_cast<UChar32>(codes[i + 1])))
            return true;
    return false;
}

TEST(Romanization, EveryLineOfAScriptCutIntoWordsAsIcuSpellsItCut)
{
    if (test_word_file() == nullptr)
        GTEST_SKIP() << "no word file: the build had no ICU's development files";
    for (const char* code : {"th", "lo", "km", "my"}) {
        SCOPED_TRACE(code);
        int transform = -1;
        for (std::size_t t = 0; t < ROMAN_TRANSFORM_COUNT; ++t)
            if (std::string(ROMAN_TRANSFORMS[t].language) == code)
                transform = static_cast<int>(t);
        ASSERT_GE(transform, 0);
        ScriptWords words;
        ASSERT_EQ(check_script_words(*test_word_file(), find_word_list(*test_word_file(), code), words),
                  WordFileProblem::None);
        const std::unique_ptr<icu::Transliterator> icu = compiled("spelling", rule_file(std::string(code) + ".txt") + "\n::Latin-ASCII;\n");
        const std::unique_ptr<icu::Transliterator> signs = icu_signs();
        ASSERT_TRUE(icu && signs);
        std::ifstream in(std::string(ROMANIZATION_TEXTS) + "/" + code + ".txt");
        ASSERT_TRUE(in) << "the text is there";
        std::size_t compared = 0;
        for (std::string line; std::getline(in, line);) {
            // The script's rules come first, as some read its signs (Khmer's
            // ។ takes the space before it).
            icu::UnicodeString spelled = cut_line(icu::UnicodeString::fromUTF8(line), transform, words);
            icu->transliterate(spelled);
            signs->transliterate(spelled);
            std::string expected;
            spelled.toUTF8String(expected);
            // A line is compared where the keyboard has a key for all of ICU's spelling.
            if (!typeable(expected) || sign_after_a_space_of_other_text(icu::UnicodeString::fromUTF8(line), transform))
                continue;
            EXPECT_EQ(typed(line, code), expected) << line;
            ++compared;
        }
        EXPECT_GT(compared, 40u);
    }
}

}  // namespace
