#include "dictionary/word_lists.h"

#include <algorithm>
#include <cstring>

#include "dictionary/word_file.h"

namespace t2m {

std::string_view word_file_problem_words(WordFileProblem problem)
{
    switch (problem) {
    case WordFileProblem::None:
        return "is good";
    case WordFileProblem::NotWordFile:
        return "is not a word file";
    case WordFileProblem::OtherVersion:
        return "is a word file of another version";
    case WordFileProblem::CutShort:
        return "is cut short";
    case WordFileProblem::Damaged:
        return "is damaged";
    }
    return "is damaged";
}

WordFileProblem open_word_file(std::span<const unsigned char> bytes, WordFile& file)
{
    file = {};
    if (bytes.size() < sizeof WORD_FILE_MAGIC || std::memcmp(bytes.data(), WORD_FILE_MAGIC, sizeof WORD_FILE_MAGIC) != 0)
        return WordFileProblem::NotWordFile;
    if (bytes.size() < WORD_FILE_HEADER_SIZE)
        return WordFileProblem::CutShort;
    const unsigned char* header = bytes.data();
    if (load_u32(header + 8) != WORD_FILE_VERSION)
        return WordFileProblem::OtherVersion;
    const std::uint32_t list_count = load_u32(header + 12);
    const std::uint64_t size = load_u64(header + 16);
    if (size > bytes.size())
        return WordFileProblem::CutShort;
    if (size < bytes.size() || list_count > MOST_WORD_LISTS ||
        size < WORD_FILE_HEADER_SIZE + std::uint64_t{list_count} * WORD_LIST_ENTRY_SIZE)
        return WordFileProblem::Damaged;
    const unsigned char* entries = header + WORD_FILE_HEADER_SIZE;
    if (word_file_checksum(entries, list_count * WORD_LIST_ENTRY_SIZE) != load_u64(header + 24))
        return WordFileProblem::Damaged;
    for (std::uint32_t i = 0; i < list_count; ++i) {
        const unsigned char* entry = entries + i * WORD_LIST_ENTRY_SIZE;
        const std::uint64_t offset = load_u32(entry + 12);
        const std::uint64_t list_size = load_u32(entry + 16);
        if (offset % 8 != 0 || offset + list_size > size)
            return WordFileProblem::Damaged;
    }
    file = {bytes.data(), bytes.size(), list_count};
    return WordFileProblem::None;
}

int find_word_list(const WordFile& file, std::string_view language)
{
    for (std::uint32_t i = 0; i < file.list_count; ++i) {
        const char* name = reinterpret_cast<const char*>(file.bytes + WORD_FILE_HEADER_SIZE + i * WORD_LIST_ENTRY_SIZE);
        if (language.size() < 8 && std::memcmp(name, language.data(), language.size()) == 0 &&
            name[language.size()] == '\0')
            return static_cast<int>(i);
    }
    return -1;
}

WordFileProblem check_script_words(const WordFile& file, int entry, ScriptWords& words)
{
    words = {};
    if (entry < 0 || static_cast<std::uint32_t>(entry) >= file.list_count)
        return WordFileProblem::Damaged;
    const unsigned char* record = file.bytes + WORD_FILE_HEADER_SIZE + static_cast<std::size_t>(entry) * WORD_LIST_ENTRY_SIZE;
    if (load_u32(record + 8) != WORDS_OF_A_SCRIPT)
        return WordFileProblem::Damaged;
    const unsigned char* list = file.bytes + load_u32(record + 12);
    const std::size_t size = load_u32(record + 16);
    if (size < SCRIPT_WORDS_HEADER_SIZE || (!file.lists_checked && word_file_checksum(list, size) != load_u64(record + 24)))
        return WordFileProblem::Damaged;
    ScriptWords found;
    found.range_count = load_u32(list);
    if (found.range_count > LETTER_RANGES)
        return WordFileProblem::Damaged;
    for (std::size_t i = 0; i < found.range_count; ++i) {
        const unsigned char* range = list + 4 + 12 * i;
        found.ranges[i] = {load_u32(range), load_u32(range + 4), load_u32(range + 8)};
        // Every byte of a range between 1 and 255.
        if (found.ranges[i].last < found.ranges[i].first || found.ranges[i].first_byte == 0 ||
            std::uint64_t{found.ranges[i].first_byte} + (found.ranges[i].last - found.ranges[i].first) > 255)
            return WordFileProblem::Damaged;
    }
    const unsigned char* after_ranges = list + 4 + 12 * LETTER_RANGES;
    found.node_count = load_u32(after_ranges);
    found.longest = load_u32(after_ranges + 4);
    found.breaks = after_ranges + 8;
    const std::uint64_t sample_count = (std::uint64_t{found.node_count} + NODES_A_SAMPLE - 1) / NODES_A_SAMPLE;
    if (found.node_count == 0 || found.longest > LONGEST_CUT ||
        SCRIPT_WORDS_HEADER_SIZE + 4 * sample_count + 2 * std::uint64_t{found.node_count} > size)
        return WordFileProblem::Damaged;
    found.samples = list + SCRIPT_WORDS_HEADER_SIZE;
    found.nodes = found.samples + 4 * sample_count;
    if (file.lists_checked) {
        words = found;
        return WordFileProblem::None;
    }
    // Each sample where the children of its node begin, every child within
    // the list, the letters of a node's children ascending: then no walk of
    // the trie can leave it.
    std::uint64_t next_child = 1;
    for (std::uint32_t node = 0; node < found.node_count; ++node) {
        if (node % NODES_A_SAMPLE == 0 && load_u32(found.samples + 4 * (node / NODES_A_SAMPLE)) != next_child)
            return WordFileProblem::Damaged;
        const unsigned count = found.nodes[2 * node + 1] & MOST_CHILDREN;
        if (next_child + count > found.node_count)
            return WordFileProblem::Damaged;
        for (unsigned c = 1; c < count; ++c)
            if (found.nodes[2 * (next_child + c)] <= found.nodes[2 * (next_child + c - 1)])
                return WordFileProblem::Damaged;
        next_child += count;
    }
    if (next_child != found.node_count)
        return WordFileProblem::Damaged;
    words = found;
    return WordFileProblem::None;
}

WordFileProblem check_every_word_list(WordFile& file)
{
    file.lists_checked = false;
    for (std::uint32_t entry = 0; entry < file.list_count; ++entry) {
        ScriptWords words;
        const WordFileProblem problem = check_script_words(file, static_cast<int>(entry), words);
        if (problem != WordFileProblem::None)
            return problem;
    }
    file.lists_checked = true;
    return WordFileProblem::None;
}

namespace {

// The child of `node` reached by `letter`, or 0 (the root is no one's child).
std::uint32_t child_of(const ScriptWords& words, std::uint32_t node, unsigned char letter)
{
    std::uint32_t first = load_u32(words.samples + 4 * (node / NODES_A_SAMPLE));
    for (std::uint32_t before = node - static_cast<std::uint32_t>(node % NODES_A_SAMPLE); before < node; ++before)
        first += words.nodes[2 * before + 1] & MOST_CHILDREN;
    const unsigned count = words.nodes[2 * node + 1] & MOST_CHILDREN;
    for (std::uint32_t child = first; child < first + count; ++child) {
        const unsigned char label = words.nodes[2 * child];
        if (label >= letter)
            return label == letter ? child : 0;
    }
    return 0;
}

// Letters no word holds cost more than any number of words.
constexpr std::uint32_t UNKNOWN_LETTER_COST = 1024;
static_assert(UNKNOWN_LETTER_COST > LONGEST_CUT, "a letter of no word costs more than every word of a run");

}  // namespace

WordCut cut_into_words(const ScriptWords& words, std::span<const char32_t> run, bool may_go_on)
{
    const std::size_t size = std::min(run.size(), LONGEST_CUT);
    if (size == 0)
        return {1, 0};
    unsigned char letters[LONGEST_CUT];
    for (std::size_t i = 0; i < size; ++i)
        letters[i] = letter_byte(words, run[i]);
    // breaks_at[i]: a word may begin at letter i (and the one before end there).
    bool breaks_at[LONGEST_CUT + 1];
    breaks_at[0] = true;
    breaks_at[size] = true;
    for (std::size_t i = 1; i < size; ++i)
        breaks_at[i] = (letters[i] != 0 && letters[i - 1] != 0 && (words.breaks[letters[i]] & BREAK_BEFORE) != 0 &&
                        (words.breaks[letters[i - 1]] & BREAK_AFTER) != 0) ||
                       separates_words(run[i]) || separates_words(run[i - 1]);
    // The least cost of cutting the letters from i on; where the best word
    // that starts at i ends, and whether it is the way of least cost
    // (letters of none are, where they cost as little).
    std::uint32_t cost[LONGEST_CUT + 1];
    bool word_first[LONGEST_CUT];
    cost[size] = 0;
    std::uint8_t word_end[LONGEST_CUT];
    std::uint8_t next_break[LONGEST_CUT + 1];
    next_break[size] = static_cast<std::uint8_t>(size);
    for (std::size_t i = size; i-- > 0;) {
        std::size_t next = i + 1;
        while (!breaks_at[next])
            ++next;
        next_break[i] = static_cast<std::uint8_t>(next);
        word_end[i] = 0;
        std::uint32_t best_word = UINT32_MAX;
        if (breaks_at[i]) {
            std::uint32_t node = 0;
            for (std::size_t j = i; j < size && letters[j] != 0; ++j) {
                node = child_of(words, node, letters[j]);
                if (node == 0)
                    break;
                if ((words.nodes[2 * node + 1] & WORD_ENDS_HERE) == 0)
                    continue;
                // A word takes along the signs that say it again (Thai's ๆ).
                std::size_t end = j + 1;
                while (!breaks_at[end] && (words.breaks[letters[end]] & ENDS_A_WORD) != 0)
                    ++end;
                if (!breaks_at[end])
                    continue;
                const std::uint32_t word = 1 + cost[end];
                if (word <= best_word) {
                    best_word = word;
                    word_end[i] = static_cast<std::uint8_t>(end);
                }
            }
        }
        const std::uint32_t unknown = static_cast<std::uint32_t>(next - i) * UNKNOWN_LETTER_COST + cost[next];
        word_first[i] = best_word < unknown;
        cost[i] = std::min(best_word, unknown);
    }
    // The cut of least cost. Letters of none join the word before them, as
    // ICU's break iterator joins them, so that a syllable the list lacks
    // stays with the word it ends; at the run's start they begin one.
    WordCut cut{1, size};
    for (std::size_t i = 0; i < size;) {
        if (word_first[i])
            cut.starts |= std::uint64_t{1} << i;
        i = word_first[i] ? word_end[i] : next_break[i];
    }
    // Where the run may go on, the words that begin where a longer one
    // could reach past its end are cut again with what follows: the first
    // word is always taken.
    if (may_go_on) {
        const std::size_t seen_whole = size > words.longest ? size - words.longest : 0;
        for (std::size_t i = 1; i < size; ++i)
            if ((cut.starts >> i & 1) != 0 && i > seen_whole) {
                cut.taken = i;
                break;
            }
    }
    return cut;
}

}  // namespace t2m
