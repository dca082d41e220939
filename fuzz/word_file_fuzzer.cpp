// Fuzz target for the word file, which a library caller or a damaged disk
// may hand over as any bytes: the checks must refuse what is not a good word
// file without reading past it, and the lists of a file they pass must cut
// any run without leaving them. The bytes are taken twice: as a whole file,
// and as the one list of a file whose header, entry and checksums are made
// right around them, so that the checks of a list's shape are reached too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "dictionary/word_file.h"
#include "dictionary/word_lists.h"

using namespace t2m;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// Runs of the list's own letters, in an order the bytes choose, and of
// letters outside it: every cut takes its first word and stays in the run.
void cut_runs(const ScriptWords& words, std::span<const unsigned char> choice)
{
    char32_t letters[256];
    std::size_t letter_count = 0;
    for (std::size_t r = 0; r < words.range_count && letter_count < 250; ++r)
        for (char32_t code = words.ranges[r].first; code <= words.ranges[r].last && letter_count < 250; ++code)
            letters[letter_count++] = code;
    letters[letter_count++] = U' ';
    letters[letter_count++] = U'a';
    char32_t run[LONGEST_CUT];
    for (std::size_t size = 1; size <= LONGEST_CUT; size += 21) {
        for (std::size_t i = 0; i < size; ++i)
            run[i] = letters[(choice.empty() ? i : choice[i % choice.size()] + i) % letter_count];
        for (const bool may_go_on : {false, true}) {
            const WordCut cut = cut_into_words(words, std::span<const char32_t>(run, size), may_go_on);
            if (cut.taken < 1 || cut.taken > size || (cut.starts & 1) == 0)
                fail("a cut takes its first word and stays within the run");
        }
    }
}

void check(std::span<const unsigned char> bytes, std::span<const unsigned char> choice)
{
    WordFile file;
    if (open_word_file(bytes, file) != WordFileProblem::None)
        return;
    if (check_every_word_list(file) != WordFileProblem::None)
        return;
    for (std::uint32_t entry = 0; entry < file.list_count; ++entry) {
        ScriptWords words;
        if (check_script_words(file, static_cast<int>(entry), words) != WordFileProblem::None)
            fail("a list that passed the check of every list passes its own");
        cut_runs(words, choice);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const unsigned char> bytes(data, size);
    // Each copy exactly as large as its bytes: a read past them is the sanitizer's to see.
    check(std::vector<unsigned char>(bytes.begin(), bytes.end()), bytes);

    const std::size_t list_at = WORD_FILE_HEADER_SIZE + WORD_LIST_ENTRY_SIZE;
    std::vector<unsigned char> file(list_at + size);
    std::memcpy(file.data(), WORD_FILE_MAGIC, sizeof WORD_FILE_MAGIC);
    store_u32(file.data() + 8, WORD_FILE_VERSION);
    store_u32(file.data() + 12, 1);
    store_u64(file.data() + 16, file.size());
    unsigned char* entry = file.data() + WORD_FILE_HEADER_SIZE;
    std::memcpy(entry, "th", 2);
    store_u32(entry + 8, WORDS_OF_A_SCRIPT);
    store_u32(entry + 12, static_cast<std::uint32_t>(list_at));
    store_u32(entry + 16, static_cast<std::uint32_t>(size));
    if (size > 0)
        std::memcpy(file.data() + list_at, data, size);
    store_u64(entry + 24, word_file_checksum(file.data() + list_at, size));
    store_u64(file.data() + 24, word_file_checksum(entry, WORD_LIST_ENTRY_SIZE));
    check(file, bytes);
    return 0;
}
