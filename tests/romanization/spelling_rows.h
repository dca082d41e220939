// Rows of words and the spelling their readers write, typed by the
// converter with -u -t and a language, and played back.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "support/conversion_run.h"

namespace t2m {

// What the converter types for `text` with -u -l LANGUAGE ("" for -t alone).
inline std::string typed_with_language(const std::string& text, const char* language)
{
    const TypedText typed =
        type_utf8(text, {.transliterate = true, .language = language, .words = test_word_file()});
    EXPECT_EQ(typed.messages, "") << "every letter has a spelling";
    return typed.typed;
}

struct Spelling {
    const char* language;
    const char* text;
    const char* typed;
};

inline void expect_spellings(std::span<const Spelling> rows)
{
    for (const Spelling& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.text);
        EXPECT_EQ(typed_with_language(row.text, row.language), row.typed);
    }
}

}  // namespace t2m
