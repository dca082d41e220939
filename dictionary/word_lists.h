// The word lists of a word file (dictionary/word_file.h) and the cutting of
// a run of letters into the words they hold: for the scripts written with
// no space between words, whose words must be found before they can be
// spelled. A file is looked at only through these checks: its header when
// it is opened, a list's checksum and shape when a text first needs it, so
// that no later look can fall outside it. No allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dictionary/word_file.h"

namespace t2m {

enum class WordFileProblem {
    None,
    NotWordFile,   // no word file's magic at its start
    OtherVersion,  // a word file of another version of the program
    CutShort,      // shorter than its header says
    Damaged,       // its checksum or its shape is wrong
};

// What each problem is, as a message names it: "is not a word file".
std::string_view word_file_problem_words(WordFileProblem problem);

// A word file whose header and entries were checked, and maybe every list.
struct WordFile {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::uint32_t list_count = 0;
    bool lists_checked = false;  // each list's checksum and shape held once: bytes that do not change need no more
};

WordFileProblem open_word_file(std::span<const unsigned char> bytes, WordFile& file);

// Checks every list of an opened file, once for all the conversions that use it.
WordFileProblem check_every_word_list(WordFile& file);

// The entry of the list of `language` ("th"), or -1 where the file has none.
int find_word_list(const WordFile& file, std::string_view language);

// The words of one script, checked, as a trie of their letters.
struct LetterRange {
    char32_t first;
    char32_t last;
    unsigned first_byte;
};

struct ScriptWords {
    LetterRange ranges[LETTER_RANGES] = {};
    std::size_t range_count = 0;
    const unsigned char* breaks = nullptr;  // 256: BREAK_BEFORE and BREAK_AFTER of each byte
    const unsigned char* samples = nullptr;
    const unsigned char* nodes = nullptr;
    std::uint32_t node_count = 0;
    std::uint32_t longest = 0;
};

// Checks the list of entry `entry` (its checksum, and that every node's
// children lie within it) and gives its words.
WordFileProblem check_script_words(const WordFile& file, int entry, ScriptWords& words);

// The byte of a letter in the trie, or 0 for a character that is in no word.
inline unsigned char letter_byte(const ScriptWords& words, char32_t code)
{
    for (std::size_t i = 0; i < words.range_count; ++i)
        if (code >= words.ranges[i].first && code <= words.ranges[i].last)
            return static_cast<unsigned char>(words.ranges[i].first_byte + (code - words.ranges[i].first));
    return 0;
}

// A space or a zero-width space: the text itself ends a word there.
inline bool separates_words(char32_t code)
{
    return code == U' ' || code == U'\u200B';
}

// The most letters a run may have to be cut.
inline constexpr std::size_t LONGEST_CUT = 64;

// Where the words of a run begin (bit i: at letter i; bit 0 always), and
// how many of its letters were cut for good: all, unless the run may go on
// after its end, where its last word may be the start of a longer one and
// is left to be cut with what follows (a run of one word is taken whole,
// so that a word longer than the longest one known never holds the text).
struct WordCut {
    std::uint64_t starts;
    std::size_t taken;
};

// Cuts `run` (at most LONGEST_CUT letters) into the fewest words: letters
// that no word holds count as more than any number of words, and join the
// word before them (at the run's start, they make one). A space or a
// zero-width space ends a word, and words begin and end only where a letter
// allows it (never before a mark, nor after a sign that joins the next
// letter), and where two cuts are as good, the one whose words come first
// is the longest. The same letters are always cut the same way.
WordCut cut_into_words(const ScriptWords& words, std::span<const char32_t> run, bool may_go_on);

}  // namespace t2m
