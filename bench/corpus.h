// Deterministic benchmark texts, made by the program itself.
#pragma once

#include <cstdint>
#include <string>

namespace corpus {

// clang-format off
inline const char* const WORDS[] = {
    "the",   "of",     "and",   "to",     "in",     "is",    "you",   "that",  "it",     "he",    "was",
    "for",   "on",     "are",   "as",     "with",   "his",   "they",  "at",    "be",     "this",  "have",
    "from",  "or",     "one",   "had",    "by",     "word",  "but",   "not",   "what",   "all",   "were",
    "we",    "when",   "your",  "can",    "said",   "there", "use",   "an",    "each",   "which", "she",
    "do",    "how",    "their", "if",     "will",   "up",    "other", "about", "out",    "many",  "then",
    "them",  "these",  "so",    "some",   "her",    "would", "make",  "like",  "him",    "into",  "time",
    "has",   "look",   "two",   "more",   "write",  "go",    "see",   "number", "no",    "way",   "could",
    "people", "my",    "than",  "first",  "water",  "been",  "call",  "who",   "oil",    "its",   "now",
    "find",  "long",   "down",  "day",    "did",    "get",   "come",  "made",  "may",    "part",  "over",
    "keyboard", "macro", "letter", "typed", "don't", "it's",  "London", "Monday", "1984", "42",   "(see",
    "above)", "x=y+1", "A4",   "U.S.",   "TV",     "OK",    "e-mail", "50%",  "$12",   "#3",
};
// clang-format on
constexpr std::size_t WORD_COUNT = sizeof WORDS / sizeof WORDS[0];

inline std::uint64_t random_state = 0x9E3779B97F4A7C15u;

inline std::uint32_t next_random()
{
    // xorshift64*: fixed seed, so every run writes the same text.
    random_state ^= random_state >> 12;
    random_state ^= random_state << 25;
    random_state ^= random_state >> 27;
    return static_cast<std::uint32_t>((random_state * 0x2545F4914F6CDD1Du) >> 32);
}

// Appends one paragraph of sentences, wrapped at about 72 columns.
inline void append_paragraph(std::string& text)
{
    std::size_t column = 0;
    const std::uint32_t sentences = 2 + next_random() % 5;
    for (std::uint32_t sentence = 0; sentence < sentences; ++sentence) {
        const std::uint32_t words = 4 + next_random() % 12;
        for (std::uint32_t word = 0; word < words; ++word) {
            std::string next = WORDS[next_random() % WORD_COUNT];
            if (word == 0 && next[0] >= 'a' && next[0] <= 'z')
                next[0] = static_cast<char>(next[0] - 'a' + 'A');
            if (word + 1 == words)
                next += ".?!."[next_random() % 4];
            else if (next_random() % 10 == 0)
                next += next_random() % 3 == 0 ? ";" : ",";
            if (column + next.size() + 1 > 72) {
                text += '\n';
                column = 0;
            } else if (column > 0) {
                text += ' ';
                ++column;
            }
            text += next;
            column += next.size();
        }
    }
    text += "\n\n";
}

// Words of typeset UTF-8 text: typographic quotes, apostrophes and dashes,
// accented letters, a no-break space, Cyrillic and Greek, now and then an emoji.
// clang-format off
inline const char* const TYPOGRAPHIC_WORDS[] = {
    "caf\u00E9", "na\u00EFve", "r\u00E9sum\u00E9", "Z\u00FCrich", "\u201Cquoted\u201D", "it\u2019s", "don\u2019t",
    "\u2014", "\u2013", "so\u2026", "\u041C\u043E\u0441\u043A\u0432\u0430", "\u0391\u03B8\u03AE\u03BD\u03B1",
    "Stra\u00DFe", "\u00C6sir", "\u00BD", "\u2192", "10\u00A0km", "fa\u00E7ade", "\u2018single\u2019",
    "\u00AB\u00A0oui\u00A0\u00BB", "\U0001F600",
};
// clang-format on

// Appends a paragraph of prose in which about one word in three is typeset.
inline void append_typographic_paragraph(std::string& text)
{
    std::string plain;
    append_paragraph(plain);
    std::size_t word_start = 0;
    for (std::size_t i = 0; i <= plain.size(); ++i) {
        if (i < plain.size() && plain[i] != ' ' && plain[i] != '\n')
            continue;
        if (i > word_start && next_random() % 3 == 0)
            text += TYPOGRAPHIC_WORDS[next_random() % (sizeof TYPOGRAPHIC_WORDS / sizeof TYPOGRAPHIC_WORDS[0])];
        else
            text.append(plain, word_start, i - word_start);
        if (i < plain.size())
            text += plain[i];
        word_start = i + 1;
    }
}

inline void append_unknown(std::string& text)
{
    // Bytes from 0x80 up, tabs and underscores, with a letter now and then.
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t pick = next_random() % 16;
        text += pick == 0 ? 'a' : pick == 1 ? '\t' : pick == 2 ? '_' : static_cast<char>(0x80 + next_random() % 128);
    }
    text += '\n';
}

}  // namespace corpus
