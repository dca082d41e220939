// Fuzz target for the conversion core, fed in blocks through small buffers
// as the programs feed it, in 8-bit, UTF-16 and UTF-8 input, with and without
// numbered report lines and spellings. It checks properties rather than exact bytes: the
// macro is well formed, each character without a key has its place, every event is a real key, each key
// is pressed and released in turn, the keyboard ends in upper case, and
// played back on a model of the keyboard the macro types the input less the
// carriage returns and the characters without a key, each of which has its
// own report line, or with spellings, types each such character's spelling
// where all of its characters have keys (the spellings are the generated
// data's; how they are applied is worked out here), and each run of a
// script's letters as its language's rules spell the run (the rules' runner
// is the product's, checked against ICU apart; how runs are cut, waited for
// and typed is worked out here, over the whole text at once). The product's
// own player must type the same text back and find nothing wrong.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "conversion/converter.h"
#include "decoding/input_mode.h"
#include "playback/player.h"
#include "summary/report_summary.h"
#include "support/keyboard_model.h"
#include "unicode/characters.h"
#include "unicode/romanizer.h"
#include "unicode/unicode_tables.h"

using namespace t2m;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "property violated: %s %s\n", what, detail.c_str());
    std::abort();
}

constexpr char32_t INVALID_BYTE = 0x80000000;

// A code point in UTF-8, the shortest way.
std::string encode_utf8(char32_t code)
{
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | code >> 6);
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code >> 18);
        bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

// UTF-8 decoded by a round trip instead of the ranges of each lead byte: a
// sequence counts when its bits make a code point (no surrogate, nothing
// above U+10FFFF) whose shortest form is that very sequence. Otherwise its
// first byte is a unit of its own.
std::vector<char32_t> decode_utf8_by_round_trip(std::span<const std::uint8_t> data)
{
    std::vector<char32_t> units;
    for (std::size_t i = 0; i < data.size();) {
        bool found = false;
        for (std::size_t size = 1; size <= 4 && i + size <= data.size() && !found; ++size) {
            static constexpr unsigned LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
            char32_t code = data[i] & LEAD_BITS[size];
            for (std::size_t k = 1; k < size; ++k)
                code = code << 6 | (data[i + k] & 0x3Fu);
            if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
                continue;
            const std::string shortest = encode_utf8(code);
            found = shortest.size() == size && std::equal(shortest.begin(), shortest.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                                                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
            if (found) {
                units.push_back(code);
                i += size;
            }
        }
        if (!found)
            units.push_back(INVALID_BYTE | data[i++]);
    }
    return units;
}

// The units of the input as its description has them, decoded here on its own.
std::vector<char32_t> decode_units(std::span<const std::uint8_t> data, bool utf8, InputMode& mode)
{
    const bool little = data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool big = data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    if (little || big) {
        mode = little ? InputMode::Utf16Le : InputMode::Utf16Be;
        std::vector<char32_t> units;
        for (std::size_t i = 2; i + 1 < data.size(); i += 2)
            units.push_back(static_cast<char32_t>(little ? data[i] | data[i + 1] << 8 : data[i] << 8 | data[i + 1]));
        if (!utf8)
            return units;
        // With -u, whole characters: a high half followed by a low half is one.
        std::vector<char32_t> characters;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() &&
                              units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
            characters.push_back(pair ? 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00) : units[i]);
            i += pair ? 1 : 0;
        }
        return characters;
    }
    if (utf8) {
        mode = InputMode::Utf8;
        const bool marked = data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
        return decode_utf8_by_round_trip(data.subspan(marked ? 3 : 0));
    }
    mode = InputMode::Byte;
    return std::vector<char32_t>(data.begin(), data.end());
}

bool typeable(char32_t unit)
{
    return unit < 0x80 && keyboard_model::types(static_cast<std::uint16_t>(unit));
}

// What a unit without a key types with spellings on: its spelling, looked up
// here by a linear scan, when every character of it has a key; else nothing
// and it is reported.
struct Spelled {
    bool typed;
    std::string text;
};

Spelled spelled(char32_t unit, InputMode mode)
{
    char32_t code = unit;
    if (mode == InputMode::Byte && unit >= 0x80 && unit < 0xA0)
        code = WINDOWS_1252_80_TO_9F[unit - 0x80];
    std::size_t start = 0;
    for (std::size_t i = 0; i < TRANSLITERATION_COUNT; start = TRANSLITERATION_ENDS[i++]) {
        if (TRANSLITERATED_CODES[i] != code)
            continue;
        std::string text(TRANSLITERATION_TEXT + start, TRANSLITERATION_TEXT + TRANSLITERATION_ENDS[i]);
        const bool all_typeable = std::all_of(text.begin(), text.end(), [](char c) { return typeable(static_cast<unsigned char>(c)); });
        return {all_typeable, all_typeable ? text : ""};
    }
    return {false, ""};
}

// What became of each unit, and what the macro types.
struct Outcome {
    std::vector<bool> reported;
    std::vector<bool> spelled;
    std::vector<std::uint16_t> typed;
};

// A unit on its own: typed, dropped (a carriage return), spelled or reported.
void type_alone(char32_t unit, InputMode mode, bool spelling, Outcome& outcome)
{
    bool reported = false;
    bool spelled_unit = false;
    if (typeable(unit)) {
        outcome.typed.push_back(static_cast<std::uint16_t>(unit));
    } else if (unit != '\r') {
        reported = true;
        if (spelling) {
            const Spelled spelling_of_unit = spelled(unit, mode);
            for (char c : spelling_of_unit.text)
                outcome.typed.push_back(static_cast<unsigned char>(c));
            reported = !spelling_of_unit.typed;
            spelled_unit = spelling_of_unit.typed;
        }
    }
    outcome.reported.push_back(reported);
    outcome.spelled.push_back(spelled_unit);
}

// The character a unit stands for, for the rules: Windows-1252's in 8-bit text.
char32_t character_of(char32_t unit, InputMode mode)
{
    return mode == InputMode::Byte ? windows_1252_character(static_cast<unsigned char>(unit)) : unit;
}

// Every unit of the text, with spellings in context when `spelling`: runs of
// a script's letters as the rules spell them with eight characters before
// and after, a group of units as one (typed whole where each character the
// rules gave has a key or a spelling, in at most six characters a unit,
// the rules' separators left out; else each unit alone, without spelling).
Outcome outcome_of(const std::vector<char32_t>& units, InputMode mode, bool spelling, const RomanChoice& choice)
{
    Outcome outcome;
    std::vector<char32_t> written;  // the text as the rules leave it
    static RomanRun run;
    for (std::size_t i = 0; i < units.size();) {
        const char32_t character = character_of(units[i], mode);
        int transform = spelling ? roman_run_start(choice, character) : -1;
        // Without a word file, as here, the letters of a script whose runs are cut into words are typed alone.
        if (transform >= 0 && ROMAN_TRANSFORMS[transform].cuts_words)
            transform = -1;
        if (transform < 0) {
            type_alone(units[i], mode, spelling, outcome);
            written.push_back(character);
            ++i;
            continue;
        }
        std::vector<char32_t> letters{character};
        while (i + letters.size() < units.size() && letters.size() < roman_run_limit(transform) &&
               continues_roman_run(transform, character_of(units[i + letters.size()], mode)))
            letters.push_back(character_of(units[i + letters.size()], mode));
        std::vector<char32_t> after;
        for (std::size_t k = i + letters.size(); k < units.size() && after.size() < ROMAN_CONTEXT_AFTER; ++k)
            after.push_back(character_of(units[k], mode));
        const std::size_t before = written.size() > ROMAN_CONTEXT_BEFORE ? written.size() - ROMAN_CONTEXT_BEFORE : 0;
        romanize_run(transform, std::span(written).subspan(before), letters, after, run);
        for (std::size_t first = 0; first < letters.size();) {
            std::size_t count = 1;
            while (first + count < letters.size() && run.group_of[first + count] == first)
                ++count;
            std::string text;
            bool whole = true;
            for (std::size_t k = 0; k < run.size && whole; ++k) {
                if (run.unit_of[k] != first || is_roman_separator(run.codes[k]))
                    continue;
                if (typeable(run.codes[k])) {
                    text.push_back(static_cast<char>(run.codes[k]));
                    continue;
                }
                const Spelled spelling_of_code = spelled(run.codes[k], InputMode::Utf8);
                whole = spelling_of_code.typed;
                text += spelling_of_code.text;
            }
            whole = whole && text.size() <= LONGEST_TRANSLITERATION * count;
            for (std::size_t u = i + first; u < i + first + count; ++u) {
                if (whole) {
                    outcome.reported.push_back(false);
                    outcome.spelled.push_back(!typeable(units[u]) && units[u] != '\r');
                } else {
                    type_alone(units[u], mode, false, outcome);
                }
            }
            if (whole)
                outcome.typed.insert(outcome.typed.end(), text.begin(), text.end());
            first += count;
        }
        written.insert(written.end(), run.codes, run.codes + run.size);
        i += letters.size();
    }
    return outcome;
}

template <std::size_t N> bool listed(const CodeRange (&ranges)[N], char32_t code)
{
    return std::any_of(ranges, ranges + N, [code](const CodeRange& range) { return code >= range.first && code <= range.last; });
}

// What shows a character in a UTF-8 report line, as the description says.
std::string shown_in_utf8(char32_t unit)
{
    if (unit < 0x20)
        return encode_utf8(0x2400 + unit);
    if (unit == 0x7F)
        return encode_utf8(0x2421);
    if (unit < 0x80)
        return encode_utf8(unit);
    if (listed(LINE_BREAK_RANGES, unit))
        return encode_utf8(0x2424);
    if (listed(INVISIBLE_RANGES, unit))
        return encode_utf8(0x2B1A);
    if (listed(MARK_RANGES, unit))
        return encode_utf8(0x25CC) + encode_utf8(unit);
    if (listed(SPACE_RANGES, unit))
        return encode_utf8(0x2423);
    return encode_utf8(unit);
}

// The report lines as the description words them, line and column counted here.
std::string expected_reports(const std::vector<char32_t>& units, InputMode mode, bool utf8, bool numbered,
                             const Outcome& outcome)
{
    // With -u, UTF-16's whole characters are reported as UTF-8 text's are.
    const bool in_utf8 = mode == InputMode::Utf8 || (utf8 && mode != InputMode::Byte);
    std::string reports;
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (outcome.reported[i]) {
            if (numbered)
                reports += std::to_string(line) + ":" + std::to_string(column) + ": ";
            char digits[16];
            std::string shown;
            if (!in_utf8) {
                shown = std::string(1, static_cast<char>(unit & 0xFF));
                std::snprintf(digits, sizeof digits, mode == InputMode::Byte ? "%02X" : "%04X", static_cast<unsigned>(unit));
            } else if (unit >= 0xD800 && unit < 0xE000) {
                shown = "\xEF\xBF\xBD";  // half of a pair, alone
                std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
            } else if ((unit & INVALID_BYTE) != 0) {
                shown = "\xEF\xBF\xBD";
                std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(unit & 0xFF));
            } else {
                shown = shown_in_utf8(unit);
                std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
            }
            reports += "Unknown code: " + shown + " <-> " + digits + "h\n";
        }
        column = unit == '\n' ? 1 : column + 1;
        line += unit == '\n' ? 1 : 0;
    }
    return reports;
}

struct Collected {
    std::vector<unsigned char> macro;
    std::vector<unsigned char> messages;
    std::vector<UnknownPlace> places;
};

bool take_macro(void* context, std::span<const unsigned char> records)
{
    auto& collected = *static_cast<Collected*>(context);
    collected.macro.insert(collected.macro.end(), records.begin(), records.end());
    return true;
}

bool take_reports(void* context, std::span<const unsigned char> lines, std::span<const UnknownPlace> places)
{
    auto& collected = *static_cast<Collected*>(context);
    collected.messages.insert(collected.messages.end(), lines.begin(), lines.end());
    collected.places.insert(collected.places.end(), places.begin(), places.end());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Vary how the input is split and how small the buffers are, from the size.
    const std::size_t block_size = 1 + size % 13;
    // And the options: UTF-8 for odd sizes, numbered report lines for every
    // third, spellings for two sizes in five.
    const bool utf8 = size % 2 == 1;
    const bool numbered = size % 3 == 2;
    const bool spelling = size % 5 >= 3;
    // With spellings, a language's rules, or each script's default.
    static const char* const LANGUAGES[] = {"", "uk", "de", "el", "ja", "sr", "hy"};
    const char* const language = spelling ? LANGUAGES[size / 5 % std::size(LANGUAGES)] : "";
    std::vector<unsigned char> macro_block((spelling ? MAX_MACRO_ROOM_PER_UNIT : MACRO_ROOM_PER_UNIT) + size % 97);
    std::vector<unsigned char> message_block(MAX_MESSAGE_ROOM_PER_UNIT + size % 31);
    std::vector<UnknownPlace> place_block((spelling ? MAX_PLACE_ROOM : 1) + size % 5);
    Collected collected;
    TextToMacro conversion;
    if (!start_text_to_macro(conversion, {macro_block.data(), macro_block.size(), 0},
                             {message_block.data(), message_block.size(), 0},
                             {place_block.data(), place_block.size(), 0}, {&collected, take_macro, take_reports},
                             {utf8, numbered, spelling, language}))
        __builtin_trap();  // the fuzzer's process has the memory
    for (std::size_t start = 0; start < size; start += block_size)
        convert_text(conversion, input.subspan(start, std::min(block_size, size - start)));
    finish_text(conversion);
    const std::vector<unsigned char>& macro = collected.macro;
    const std::vector<unsigned char>& messages = collected.messages;

    InputMode mode = InputMode::Byte;
    const std::vector<char32_t> units = decode_units(input, utf8, mode);
    if (mode != conversion.state.decoder.mode)
        fail("wrong input mode");
    if (conversion.state.unit_count != units.size())
        fail("units counted:", std::to_string(conversion.state.unit_count));
    // Each place names a reported or spelled unit, in order, where it stands.
    std::size_t next_place = 0;
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    RomanChoice choice = default_roman_choice();
    if (*language != 0)
        choose_roman_languages(choice, language);
    const Outcome outcome = outcome_of(units, mode, spelling, choice);
    const std::vector<std::uint16_t>& typed = outcome.typed;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool keyless = units[i] != '\r' && !typeable(units[i]);
        const bool is_reported = outcome.reported[i];
        if (keyless) {
            if (next_place >= collected.places.size())
                fail("a place is missing for unit", std::to_string(i));
            const UnknownPlace& place = collected.places[next_place++];
            if (place.unit != i || place.line != line || place.column != column || place.code != units[i] ||
                place.spelled == is_reported || place.spelled != outcome.spelled[i])
                fail("a wrong place for unit", std::to_string(i));
        }
        column = units[i] == '\n' ? 1 : column + 1;
        line += units[i] == '\n' ? 1 : 0;
    }
    if (next_place != collected.places.size())
        fail("places without a unit");
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    if (!playback.fault.empty())
        fail("malformed macro:", playback.fault);
    if (!playback.ends_in_upper_case)
        fail("the macro ends in lower case");
    if (playback.typed != typed)
        fail("the macro types something else");
    if (std::string(messages.begin(), messages.end()) != expected_reports(units, mode, utf8, numbered, outcome))
        fail("wrong report lines");

    // The summary of those places: each reported code once, in the order of
    // first appearance, counted, where it first stands; by a plain scan here.
    ReportSummary summary;
    std::vector<SummaryEntry> expected_summary;
    for (const UnknownPlace& place : collected.places) {
        if (place.spelled)
            continue;
        count_reported(summary, place);
        const auto seen = std::find_if(expected_summary.begin(), expected_summary.end(),
                                       [&](const SummaryEntry& entry) { return entry.unit == place.code; });
        if (seen != expected_summary.end())
            ++seen->count;
        else
            expected_summary.push_back({place.code, 1, place.line, place.column});
    }
    if (summary.entries.size() != expected_summary.size() ||
        !std::equal(summary.entries.begin(), summary.entries.end(), expected_summary.begin(),
                    [](const SummaryEntry& a, const SummaryEntry& b) {
                        return a.unit == b.unit && a.count == b.count && a.line == b.line && a.column == b.column;
                    }))
        fail("a wrong summary");

    Player player;
    std::vector<unsigned char> text(macro.size() / MACRO_RECORD_SIZE);
    const unsigned char* text_end = play_macro(player, macro, text.data());
    if (player.has_problem)
        fail("the player finds a problem at offset", std::to_string(player.problem.offset));
    if (!std::equal(playback.typed.begin(), playback.typed.end(), static_cast<const unsigned char*>(text.data()),
                    text_end) ||
        playback.typed.size() != static_cast<std::size_t>(text_end - text.data()))
        fail("the player types something else");
    return 0;
}
