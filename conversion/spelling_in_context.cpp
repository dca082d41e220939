// What spelling in context keeps, where it is not on the loops' hot path.
#include "conversion/spelling_in_context.h"

namespace t2m {

namespace {

bool below_u10000(std::span<const char32_t> codes)
{
    return std::all_of(codes.begin(), codes.end(), [](char32_t code) { return code < 0x10000; });
}

}  // namespace

// The context before, oldest first, into `codes`; gives its size.
std::size_t context_before(const RomanQueue& queue, char32_t* codes)
{
    const std::size_t size = std::min(queue.before_count, ROMAN_CONTEXT_BEFORE);
    for (std::size_t i = 0; i < size; ++i)
        codes[i] = queue.before[(queue.before_count - size + i) & (ROMAN_CONTEXT_BEFORE - 1)];
    return size;
}

bool group_text(std::span<const char32_t> codes, std::size_t units, char* text, std::size_t& size)
{
    const std::size_t room = LONGEST_TRANSLITERATION * units;
    size = 0;
    for (const char32_t code : codes) {
        if (code < 0x80 && UNIT_RECORDS[0][code].known) {
            if (size == room)
                return false;
            text[size++] = static_cast<char>(code);
            continue;
        }
        if (is_roman_separator(code))
            continue;
        if (code < 0x100 && UNIT_RECORDS[0][code].known) {
            if (size == room)
                return false;
            text[size++] = static_cast<char>(code);
            continue;
        }
        const std::size_t number = find_spelling_number(code);
        if (!SPELLING_HAS_KEYS[number] || size + spelling_text(number).size() > room)
            return false;
        for (char c : spelling_text(number))
            text[size++] = c;
    }
    return true;
}

// The characters a run gave join the ring, as far as it reaches.
void keep_all_before(RomanQueue& queue, std::span<const char32_t> codes)
{
    const std::size_t from = codes.size() > ROMAN_CONTEXT_BEFORE ? codes.size() - ROMAN_CONTEXT_BEFORE : 0;
    for (std::size_t i = from; i < codes.size(); ++i)
        keep_before(queue, codes[i]);
}

// Keeps a run that the rules spelled and that was typed whole, where a
// typed word can hold it; the ring still holds the context before it.
void keep_typed_word(RomanQueue& queue, int transform, std::span<const char32_t> run, std::span<const char32_t> after,
                     const RomanRun& spelled, const SpelledRunText& typed)
{
    const std::size_t tail_size = std::min(spelled.size, ROMAN_CONTEXT_BEFORE);
    const std::span<const char32_t> tail(spelled.codes + spelled.size - tail_size, tail_size);
    char32_t before[ROMAN_CONTEXT_BEFORE];
    const std::span<const char32_t> seen_before =
        std::span<const char32_t>(before, context_before(queue, before)).last(spelled.before_seen);
    const std::span<const char32_t> seen_after = after.first(spelled.after_seen);
    // The tail need not be kept apart where it is the text's end, as for a
    // run whose rules give only ASCII that has keys.
    bool tail_in_text = tail.size() <= typed.size;
    for (std::size_t i = 0; i < tail.size() && tail_in_text; ++i)
        tail_in_text = tail[i] == static_cast<unsigned char>(typed.text[typed.size - tail.size() + i]);
    const std::size_t code_count =
        run.size() + seen_before.size() + seen_after.size() + (tail_in_text ? 0 : tail.size());
    if (!typed.whole || !spelled.repeatable || 2 * code_count + typed.size > TYPED_WORD_ROOM || !below_u10000(run) ||
        !below_u10000(seen_before) || !below_u10000(seen_after) || !below_u10000(tail))
        return;
    TypedWord* const pair = queue.typed_words + typed_word_pair(transform, run);
    const std::size_t way = pair[0].used_lately ? 1 : 0;
    use_typed_word(pair, way);
    TypedWord& word = pair[way];
    word.transform = static_cast<std::int8_t>(transform);
    word.run_size = static_cast<std::uint8_t>(run.size());
    word.before_size = spelled.before_seen;
    word.after_size = spelled.after_seen;
    word.tail_size = static_cast<std::uint8_t>(tail.size());
    word.text_size = static_cast<std::uint8_t>(typed.size);
    word.before_whole = spelled.before_whole;
    word.after_whole = spelled.after_whole;
    word.tail_in_text = tail_in_text;
    char16_t* codes = word.codes;
    codes = std::copy(run.begin(), run.end(), codes);
    codes = std::copy(seen_before.begin(), seen_before.end(), codes);
    codes = std::copy(seen_after.begin(), seen_after.end(), codes);
    if (!tail_in_text)
        codes = std::copy(tail.begin(), tail.end(), codes);
    std::copy(typed.text, typed.text + typed.size, reinterpret_cast<char*>(codes));
}

}  // namespace t2m
