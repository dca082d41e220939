// The word file as the build makes it, opened, checked and found out when
// damaged; and runs of Thai, Lao, Khmer and Burmese cut into its words.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/word_file.h"
#include "dictionary/word_lists.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

// The built file's bytes, or a skip where the build had no ICU to make it.
#define NEED_WORD_FILE()                                                           \
    if (test_word_file() == nullptr)                                               \
        GTEST_SKIP() << "no word file: the build had no ICU's development files"; \
    const WordFile& built = *test_word_file()

std::u32string utf32(const std::string& text)
{
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t size = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = size == 1 ? byte : static_cast<char32_t>(byte & (0x3F >> (size - 1)));
        for (std::size_t k = 1; k < size; ++k)
            code = code << 6 | static_cast<char32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F);
        codes += code;
        i += size;
    }
    return codes;
}

std::string utf8(std::u32string_view codes)
{
    std::string text;
    for (const char32_t code : codes) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

ScriptWords words_of(const WordFile& file, const char* language)
{
    ScriptWords words;
    const int entry = find_word_list(file, language);
    EXPECT_GE(entry, 0) << language;
    EXPECT_EQ(check_script_words(file, entry, words), WordFileProblem::None) << language;
    return words;
}

// The run cut into words, a space between each two, and "|" after the
// letters taken where some are left to be cut again.
std::string cut_text(const ScriptWords& words, const std::string& run, bool may_go_on)
{
    const std::u32string codes = utf32(run);
    const WordCut cut = cut_into_words(words, codes, may_go_on);
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i == cut.taken)
            text += "|";
        else if (i > 0 && (cut.starts >> i & 1) != 0)
            text += " ";
        text += utf8(codes.substr(i, 1));
    }
    return text;
}

struct CutRow {
    const char* language;
    const char* run;
    const char* words;
};

TEST(WordLists, TheBuiltFileHoldsTheWordsOfEachScript)
{
    NEED_WORD_FILE();
    for (const char* language : {"th", "lo", "km", "my"}) {
        SCOPED_TRACE(language);
        const ScriptWords words = words_of(built, language);
        EXPECT_GT(words.node_count, 10000u);
    }
    EXPECT_EQ(find_word_list(built, "zz"), -1);
    EXPECT_EQ(find_word_list(built, "t"), -1);
}

TEST(WordLists, CutRunsIntoTheFewestWords)
{
    NEED_WORD_FILE();
    const CutRow rows[] = {
        // Sentences of Debian's translations, cut as ICU's break iterator cuts them.
        {"th", "ภาษาไทยเป็นภาษาที่สวยงาม", "ภาษา ไทย เป็น ภาษา ที่ สวยงาม"},
        {"th", "กรุงเทพมหานคร", "กรุงเทพมหานคร"},
        {"lo", "ສະບາຍດີ", "ສະບາຍດີ"},
        {"km", "សមុទ្រភ្នំពេញ", "សមុទ្រ ភ្នំពេញ"},
        {"my", "ရန်ကုန်မြို့", "ရန် ကုန် မြို့"},
        // The sign that says a word again stays with it; so do the vowels
        // above and below a consonant, and the signs that stack a consonant.
        {"th", "คู่ๆ", "คู่ๆ"},
        {"th", "เด็กๆเล่น", "เด็กๆ เล่น"},
        {"km", "ក្រុង", "ក្រុង"},
        // Letters no word holds join the word before them, as ICU joins
        // them (ซ็ after สร้าง, เก็ต after อก, the ត of ្ត typed for ្ដ); at
        // the run's start they make a word of their own. A mark from
        // another script holds the letters around it together.
        {"th", "ไม่สามารถสร้างซ็อกเก็ตสำหรับ", "ไม่ สามารถ สร้างซ็ อกเก็ต สำหรับ"},
        {"km", "ខេត្តកណ្តាល", "ខេត្តកណ្តាល"},
        {"th", "ฃฃฃภาษา", "ฃฃฃ ภาษา"},
        {"th", "ภาษา\u0301ไทย", "ภาษา\u0301ไทย"},
        // A space or a zero-width space in the run ends a word, and joins
        // the word before it.
        {"km", "ពង ធនធាន", "ពង  ធនធាន"},
        {"km", "ពង\u200Bធនធាន", "ពង\u200B ធនធាន"},
    };
    for (const CutRow& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.run);
        EXPECT_EQ(cut_text(words_of(built, row.language), row.run, false), row.words);
    }
}

TEST(WordLists, ARunThatMayGoOnLeavesItsLastWordToBeCutAgain)
{
    NEED_WORD_FILE();
    const ScriptWords thai = words_of(built, "th");
    // Of a run that a longer word could reach past, only the first word.
    EXPECT_EQ(cut_text(thai, "ภาษาไทยเป็นภาษา", true), "ภาษา|ไทย เป็น ภาษา");
    // The words that no word of the list could reach past the run's end from.
    EXPECT_EQ(cut_text(thai, "ภาษาไทยเป็นภาษาที่สวยงามมากและมีประวัติศาสตร์ยาวนานหลายร้อยปี", true),
              "ภาษา ไทย เป็น ภาษา ที่ สวยงาม มาก และ มี ประวัติศาสตร์|ยาวนาน หลาย ร้อย ปี");
    // A run of one word is taken whole: nothing longer than a run holds the text.
    EXPECT_EQ(cut_text(thai, "กรุงเทพมหานคร", true), "กรุงเทพมหานคร");
    EXPECT_EQ(cut_text(thai, "ฃฃฃฃฃฃฃฃ", true), "ฃฃฃฃฃฃฃฃ");
}

// What opening the file and checking its Thai list find, once `damage` is done to its bytes.
struct DamageRow {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
    WordFileProblem opened;
    WordFileProblem thai;
};

TEST(WordLists, ADamagedFileIsFoundOutAndNeverRead)
{
    NEED_WORD_FILE();
    const std::vector<unsigned char> good(built.bytes, built.bytes + built.size);
    const std::size_t thai_at = load_u32(good.data() + WORD_FILE_HEADER_SIZE +
                                         static_cast<std::size_t>(find_word_list(built, "th")) * WORD_LIST_ENTRY_SIZE + 12);
    const DamageRow rows[] = {
        {"nothing", [](auto&) {}, WordFileProblem::None, WordFileProblem::None},
        {"empty", [](auto& bytes) { bytes.clear(); }, WordFileProblem::NotWordFile, WordFileProblem::None},
        {"another file", [](auto& bytes) { bytes.assign({'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0}); },
         WordFileProblem::NotWordFile, WordFileProblem::None},
        {"its magic alone", [](auto& bytes) { bytes.resize(8); }, WordFileProblem::CutShort, WordFileProblem::None},
        {"another version", [](auto& bytes) { store_u32(bytes.data() + 8, WORD_FILE_VERSION + 1); },
         WordFileProblem::OtherVersion, WordFileProblem::None},
        {"its last byte lost", [](auto& bytes) { bytes.pop_back(); }, WordFileProblem::CutShort,
         WordFileProblem::None},
        {"half of it lost", [](auto& bytes) { bytes.resize(bytes.size() / 2); }, WordFileProblem::CutShort,
         WordFileProblem::None},
        {"a byte more", [](auto& bytes) { bytes.push_back(0); }, WordFileProblem::Damaged, WordFileProblem::None},
        {"an entry's offset changed", [](auto& bytes) { bytes[WORD_FILE_HEADER_SIZE + 12] ^= 8; },
         WordFileProblem::Damaged, WordFileProblem::None},
        {"more lists than it has", [](auto& bytes) { store_u32(bytes.data() + 12, 200); }, WordFileProblem::Damaged,
         WordFileProblem::None},
        {"a node of the Thai list changed", [thai_at](auto& bytes) { bytes[bytes.size() > thai_at + 2000 ? thai_at + 2000 : 0] ^= 1; },
         WordFileProblem::None, WordFileProblem::Damaged},
    };
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<unsigned char> bytes = good;
        row.damage(bytes);
        WordFile file;
        EXPECT_EQ(open_word_file(bytes, file), row.opened);
        if (row.opened != WordFileProblem::None) {
            EXPECT_EQ(file.bytes, nullptr);
            continue;
        }
        ScriptWords words;
        EXPECT_EQ(check_script_words(file, find_word_list(file, "th"), words), row.thai);
        ScriptWords khmer;
        EXPECT_EQ(check_script_words(file, find_word_list(file, "km"), khmer), WordFileProblem::None);
    }
}

// A list whose checksum was made again over a change to its shape is
// still refused: no walk of its trie may leave it.
TEST(WordLists, AListOfAWrongShapeIsRefusedWhateverItsChecksum)
{
    NEED_WORD_FILE();
    const int thai = find_word_list(built, "th");
    const std::size_t entry = WORD_FILE_HEADER_SIZE + static_cast<std::size_t>(thai) * WORD_LIST_ENTRY_SIZE;
    const std::size_t at = load_u32(built.bytes + entry + 12);
    const std::size_t size = load_u32(built.bytes + entry + 16);
    const std::size_t nodes_at = at + SCRIPT_WORDS_HEADER_SIZE;
    const std::function<void(std::vector<unsigned char>&)> changes[] = {
        // A sample that points past the nodes.
        [nodes_at](auto& bytes) { store_u32(bytes.data() + nodes_at, 0x7FFFFFFF); },
        // A node count larger than the list holds.
        [at](auto& bytes) { store_u32(bytes.data() + at + 4 + 12 * LETTER_RANGES, 0x10000000); },
        // A letter range whose bytes go past 255.
        [at](auto& bytes) { store_u32(bytes.data() + at + 4 + 8, 250); },
    };
    for (const auto& change : changes) {
        std::vector<unsigned char> bytes(built.bytes, built.bytes + built.size);
        change(bytes);
        store_u64(bytes.data() + entry + 24, word_file_checksum(bytes.data() + at, size));
        store_u64(bytes.data() + 24, word_file_checksum(bytes.data() + WORD_FILE_HEADER_SIZE,
                                                        built.list_count * WORD_LIST_ENTRY_SIZE));
        WordFile file;
        ASSERT_EQ(open_word_file(bytes, file), WordFileProblem::None);
        ScriptWords words;
        EXPECT_EQ(check_script_words(file, thai, words), WordFileProblem::Damaged);
    }
}

}  // namespace
