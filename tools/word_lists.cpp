// Writes the word file (dictionary/word_file.h) from the field's
// dictionaries: for Thai, Lao, Khmer and Burmese, the word lists that ICU's
// break iterator cuts their text with (ICU's data, under ICU's licence),
// read through ICU's public API, with where a word may begin and end taken
// from each letter's Unicode properties. Built and run at build time where
// ICU's development files are (Debian: libicu-dev).
//
//   word_lists FILE           writes the word file
//   word_lists --check FILE   makes it again from the installed data and
//                             says whether FILE is the same, byte for byte
#include <unicode/bytestrie.h>
#include <unicode/uchar.h>
#include <unicode/udata.h>
#include <unicode/uscript.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/word_file.h"

using namespace t2m;

namespace {

struct ScriptList {
    const char* language;  // as the rules' table names it
    const char* icu_dictionary;
    UScriptCode script;
};

constexpr ScriptList SCRIPT_LISTS[] = {
    {"th", "thaidict", USCRIPT_THAI},
    {"lo", "laodict", USCRIPT_LAO},
    {"km", "khmerdict", USCRIPT_KHMER},
    {"my", "burmesedict", USCRIPT_MYANMAR},
};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "word_lists: %s\n", why.c_str());
    std::exit(1);
}

// The words of one of ICU's dictionaries of the kind that holds a script's
// letters as bytes (each letter less an offset; the two joiners as 0xFF
// and 0xFE), as ICU's dictionary engines read it.
std::vector<std::u32string> icu_words(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory* data = udata_open(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "brkitr", "dict", name, &status);
    if (U_FAILURE(status))
        fail(std::string("ICU has no dictionary ") + name + ": " + u_errorName(status));
    const auto* indexes = static_cast<const std::int32_t*>(udata_getMemory(data));
    // The indexes of a dictionary's header: where the trie is, its kind, the transform of its letters.
    const std::int32_t trie_offset = indexes[0];
    const std::int32_t kind = indexes[4];
    const std::int32_t transform = indexes[5];
    if ((kind & 7) != 0 || (transform & 0x7F000000) != 0x01000000)
        fail(std::string("ICU's dictionary ") + name + " is not a trie of bytes offset from a code");
    const char32_t offset = static_cast<char32_t>(transform & 0x1FFFFF);
    std::vector<std::u32string> words;
    icu::BytesTrie::Iterator iterator(reinterpret_cast<const char*>(indexes) + trie_offset, 0, status);
    while (iterator.next(status)) {
        const icu::StringPiece bytes = iterator.getString();
        std::u32string word;
        for (int i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes.data()[i]);
            word += b == 0xFF ? U'\u200D' : b == 0xFE ? U'\u200C' : static_cast<char32_t>(offset + b);
        }
        words.push_back(word);
    }
    udata_close(data);
    if (U_FAILURE(status))
        fail(std::string("ICU's dictionary ") + name + " could not be read: " + u_errorName(status));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

unsigned char breaks_of(char32_t code)
{
    const auto c = static_cast<UChar32>(code);
    const int cluster = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    const int category = u_charType(c);
    const int syllabic = u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY);
    const bool written_before = u_hasBinaryProperty(c, UCHAR_LOGICAL_ORDER_EXCEPTION);
    unsigned char breaks = 0;
    // A mark, a vowel sign or a joiner belongs to the letter before it, as
    // does a vowel written after its consonant as a letter (Thai's า), a
    // medial consonant, and the sign that says the word again (Thai's ๆ).
    if (cluster != U_GCB_EXTEND && cluster != U_GCB_SPACING_MARK && cluster != U_GCB_ZWJ &&
        category != U_NON_SPACING_MARK && category != U_COMBINING_SPACING_MARK && category != U_ENCLOSING_MARK &&
        category != U_MODIFIER_LETTER && (syllabic != U_INSC_VOWEL_DEPENDENT || written_before) &&
        syllabic != U_INSC_CONSONANT_MEDIAL && syllabic != U_INSC_CONSONANT_SUBJOINED)
        breaks |= BREAK_BEFORE;
    // A vowel written before its consonant, and the signs that stack the
    // next consonant under this one, belong to the letter after them.
    if (cluster != U_GCB_PREPEND && cluster != U_GCB_ZWJ && !written_before && syllabic != U_INSC_INVISIBLE_STACKER)
        breaks |= BREAK_AFTER;
    if (category == U_MODIFIER_LETTER)
        breaks |= ENDS_A_WORD;
    return breaks;
}

struct Node {
    std::map<unsigned char, int> children;
    bool word_ends = false;
};

void append_u32(std::vector<unsigned char>& out, std::uint32_t value)
{
    unsigned char bytes[4];
    store_u32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// One list of the kind WORDS_OF_A_SCRIPT.
std::vector<unsigned char> script_words(const ScriptList& list)
{
    const std::vector<std::u32string> words = icu_words(list.icu_dictionary);
    // The letters: every character of the script, and every one a word has.
    std::set<char32_t> codes;
    for (UChar32 c = 0; c < 0x10000; ++c) {
        UErrorCode status = U_ZERO_ERROR;
        if (u_charType(c) != U_UNASSIGNED && uscript_getScript(c, &status) == list.script)
            codes.insert(static_cast<char32_t>(c));
    }
    for (const std::u32string& word : words)
        codes.insert(word.begin(), word.end());
    // Ranges of codes, the gaps of a few codes within them given bytes too.
    struct Range {
        char32_t first;
        char32_t last;
    };
    std::vector<Range> ranges;
    for (const char32_t code : codes) {
        if (!ranges.empty() && code - ranges.back().last <= 8)
            ranges.back().last = code;
        else
            ranges.push_back({code, code});
    }
    std::uint32_t letters = 0;
    for (const Range& range : ranges)
        letters += range.last - range.first + 1;
    if (ranges.size() > LETTER_RANGES || letters > 255)
        fail(std::string(list.language) + ": the letters do not fit in bytes");
    std::map<char32_t, unsigned char> byte_of;
    std::vector<unsigned char> out;
    append_u32(out, static_cast<std::uint32_t>(ranges.size()));
    unsigned next_byte = 1;
    unsigned char breaks[256] = {};
    for (std::size_t i = 0; i < LETTER_RANGES; ++i) {
        if (i >= ranges.size()) {
            append_u32(out, 0);
            append_u32(out, 0);
            append_u32(out, 0);
            continue;
        }
        append_u32(out, ranges[i].first);
        append_u32(out, ranges[i].last);
        append_u32(out, next_byte);
        for (char32_t code = ranges[i].first; code <= ranges[i].last; ++code) {
            byte_of[code] = static_cast<unsigned char>(next_byte);
            breaks[next_byte] = breaks_of(code);
            ++next_byte;
        }
    }
    // The trie, breadth first.
    std::vector<Node> trie(1);
    std::size_t longest = 0;
    for (const std::u32string& word : words) {
        int node = 0;
        for (const char32_t code : word) {
            const unsigned char byte = byte_of.at(code);
            auto found = trie[static_cast<std::size_t>(node)].children.find(byte);
            if (found == trie[static_cast<std::size_t>(node)].children.end()) {
                trie.emplace_back();
                const int child = static_cast<int>(trie.size() - 1);
                trie[static_cast<std::size_t>(node)].children[byte] = child;
                node = child;
            } else {
                node = found->second;
            }
        }
        trie[static_cast<std::size_t>(node)].word_ends = true;
        longest = std::max(longest, word.size());
    }
    if (longest > 64)
        fail(std::string(list.language) + ": a word is longer than a run is cut");
    std::vector<int> order{0};
    std::vector<unsigned char> labels{0};
    for (std::size_t i = 0; i < order.size(); ++i)
        for (const auto& [byte, child] : trie[static_cast<std::size_t>(order[i])].children) {
            order.push_back(child);
            labels.push_back(byte);
        }
    append_u32(out, static_cast<std::uint32_t>(order.size()));
    append_u32(out, static_cast<std::uint32_t>(longest));
    out.insert(out.end(), std::begin(breaks), std::end(breaks));
    std::uint32_t next_child = 1;
    std::vector<unsigned char> nodes;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node& node = trie[static_cast<std::size_t>(order[i])];
        if (i % NODES_A_SAMPLE == 0)
            append_u32(out, next_child);
        if (node.children.size() > MOST_CHILDREN)
            fail(std::string(list.language) + ": a letter has too many letters after it");
        nodes.push_back(labels[i]);
        nodes.push_back(static_cast<unsigned char>(node.children.size() | (node.word_ends ? WORD_ENDS_HERE : 0)));
        next_child += static_cast<std::uint32_t>(node.children.size());
    }
    out.insert(out.end(), nodes.begin(), nodes.end());
    return out;
}

std::vector<unsigned char> word_file()
{
    std::vector<std::vector<unsigned char>> lists;
    for (const ScriptList& list : SCRIPT_LISTS)
        lists.push_back(script_words(list));
    const std::size_t entries_size = lists.size() * WORD_LIST_ENTRY_SIZE;
    std::vector<unsigned char> out(WORD_FILE_HEADER_SIZE + entries_size);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        while (out.size() % 8 != 0)
            out.push_back(0);
        unsigned char* entry = out.data() + WORD_FILE_HEADER_SIZE + i * WORD_LIST_ENTRY_SIZE;
        std::strncpy(reinterpret_cast<char*>(entry), SCRIPT_LISTS[i].language, 8);
        store_u32(entry + 8, WORDS_OF_A_SCRIPT);
        store_u32(entry + 12, static_cast<std::uint32_t>(out.size()));
        store_u32(entry + 16, static_cast<std::uint32_t>(lists[i].size()));
        store_u32(entry + 20, 0);
        store_u64(entry + 24, word_file_checksum(lists[i].data(), lists[i].size()));
        out.insert(out.end(), lists[i].begin(), lists[i].end());
    }
    std::memcpy(out.data(), WORD_FILE_MAGIC, sizeof WORD_FILE_MAGIC);
    store_u32(out.data() + 8, WORD_FILE_VERSION);
    store_u32(out.data() + 12, static_cast<std::uint32_t>(lists.size()));
    store_u64(out.data() + 16, out.size());
    store_u64(out.data() + 24, word_file_checksum(out.data() + WORD_FILE_HEADER_SIZE, entries_size));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: word_lists [--check] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const std::vector<unsigned char> made = word_file();
    if (check) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> found{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (found != made) {
            std::fprintf(stderr, "word_lists --check: failed: %s is not what ICU %s gives\n", path, U_ICU_VERSION);
            return 1;
        }
        std::printf("word_lists --check: passed: %s is what ICU %s gives\n", path, U_ICU_VERSION);
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(made.data()), static_cast<std::streamsize>(made.size()));
    out.close();
    if (!out)
        fail(std::string("cannot write ") + path);
    return 0;
}
