// -t against ICU itself: each line of a text in a language, typed by the
// converter and played back, word for word as ICU spells the whole line with
// that language's transform and then Latin-ASCII (less BGN's middle dot
// between two letters, which is left out where it is typed). A word is compared where
// the text's word holds a letter outside ASCII and the keyboard has a key
// for every character of ICU's spelling of it (a spelling with a character
// no key has cannot be typed as it stands).
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "macro/macro_writer.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"
#include "unicode/romanizer.h"

namespace {

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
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
    ConversionOptions options{.utf8 = true, .transliterate = true};
    if (language != nullptr)
        options.language = language;
    const ConversionOutput output = convert_all(InputMode::Utf8, bytes_of(line), 1 << 20, 1 << 20, 1 << 20, 0, options);
    Bytes file(MACRO_HEADER_SIZE);
    write_header(file.data());
    file.insert(file.end(), output.macro.begin(), output.macro.end());
    const keyboard_model::Playback playback = keyboard_model::play_back(file);
    EXPECT_EQ(playback.fault, "");
    return std::string(playback.typed.begin(), playback.typed.end());
}

struct Language {
    const char* file;
    const char* language;  // -l's value; null where the script's default is the language's
    const char* transform; // ICU's, ahead of Latin-ASCII
};

const Language LANGUAGES[] = {
    {"ru.txt", nullptr, "Russian-Latin/BGN"},   {"el.txt", nullptr, "Greek-Latin/UNGEGN"},
    {"uk.txt", "uk", "Ukrainian-Latin/BGN"},    {"de.txt", "de", "de-ASCII"},
    {"be.txt", "be", "Belarusian-Latin/BGN"},   {"bg.txt", "bg", "Bulgarian-Latin/BGN"},
    {"mk.txt", "mk", "Macedonian-Latin/BGN"},   {"sr.txt", "sr", "Serbian-Latin/BGN"},
    {"ka.txt", "ka", "Georgian-Latin/BGN"},     {"hy.txt", "hy", "Armenian-Latin/BGN"},
    {"ja.txt", "ja", "Katakana-Latin/BGN"},
};

TEST(Romanization, EveryWordAsIcuSpellsTheWholeLine)
{
    for (const Language& language : LANGUAGES) {
        SCOPED_TRACE(language.file);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Transliterator> icu(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8(std::string(language.transform) + "; Latin-ASCII"), UTRANS_FORWARD, status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        std::ifstream in(std::string(ROMANIZATION_TEXTS) + "/" + language.file);
        ASSERT_TRUE(in) << "the text is there";
        std::size_t compared = 0;
        for (std::string line; std::getline(in, line);) {
            icu::UnicodeString spelled = icu::UnicodeString::fromUTF8(line);
            icu->transliterate(spelled);
            // The dot that keeps two letters apart is left out where it is typed.
            icu::UnicodeString typeable_spelling;
            for (int32_t at = 0; at < spelled.length(); at = spelled.moveIndex32(at, 1))
                if (!is_roman_separator(static_cast<char32_t>(spelled.char32At(at))))
                    typeable_spelling.append(spelled.char32At(at));
            std::string expected;
            typeable_spelling.toUTF8String(expected);
            const std::vector<std::string> original = words_of(line);
            const std::vector<std::string> expected_words = words_of(expected);
            const std::vector<std::string> typed_words = words_of(typed(line, language.language));
            ASSERT_EQ(expected_words.size(), original.size()) << line;
            ASSERT_EQ(typed_words.size(), original.size()) << line;
            for (std::size_t i = 0; i < original.size(); ++i) {
                if (!has_letter_beyond_ascii(original[i]) || !typeable(expected_words[i]))
                    continue;
                EXPECT_EQ(typed_words[i], expected_words[i]) << original[i];
                ++compared;
            }
        }
        EXPECT_GT(compared, 0u);
    }
}

}  // namespace
