#include "decoding/text_look.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decoding/utf8.h"

namespace t2m {

Utf8Sign find_utf8_sign(std::span<const unsigned char> bytes, bool at_end)
{
    for (std::size_t at = 0; at < bytes.size();) {
        // ASCII eight bytes at a time: most texts read as 8-bit are ASCII
        // throughout, and are looked at to their end.
        std::uint64_t eight = 0;
        if (bytes.size() - at >= sizeof eight) {
            std::memcpy(&eight, bytes.data() + at, sizeof eight);
            // The mask picks the top bit of each of the eight bytes, so byte order does not
            // matter.
            if ((eight & 0x8080808080808080u) == 0) {
                at += sizeof eight;
                continue;
            }
        }
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Step step = decode_utf8(bytes.data() + at, bytes.size() - at, at_end);
        if (step.size == 0)
            return {false, at};
        if (!is_invalid_byte(step.unit))
            return {true, at};
        at += step.size;
    }
    return {false, bytes.size()};
}

namespace {

// The greatest value that a small script's high bytes take: 00 for ASCII
// and Latin-1, 03 Greek, 04 Cyrillic, 05 Hebrew, 06 Arabic, 09-0D Indic,
// 0E Thai, 10 Georgian, 1F polytonic Greek, 20-21 punctuation and signs.
constexpr unsigned char LARGEST_SMALL_VALUE = 0x21;
static_assert(LARGEST_SMALL_VALUE < 64, "the small values are a 64-bit set");

// The high bytes of ASCII, punctuation and signs, which any script's text holds.
constexpr std::uint64_t ASCII_AND_PUNCTUATION = 1u | std::uint64_t{1} << 0x20 | std::uint64_t{1} << 0x21;

// How many other values a small script's high bytes take at most: its
// block's, and one more for Greek's (03, 1F) and Vietnamese's (01, 1E).
constexpr int MOST_SCRIPT_VALUES = 2;

// How many units a text needs to look like UTF-16 of a script beyond
// Latin-1: shorter ones, with a stray zero, may look like anything.
constexpr std::size_t FEWEST_UNITS = 4;

// How many controls at the high places a small script needs where the text
// may also be CJK in the other byte order: more CJK units than this seldom
// have only small low bytes.
constexpr std::uint32_t FEWEST_UNCLEAR_SCRIPT_CONTROLS = 4;

// The most stray units that the rest of UTF16_LOOK_SIZE bytes may hold.
constexpr std::uint32_t MOST_LATE_STRAYS = UTF16_LOOK_SIZE / 2 / UTF16_STRAY_SHARE;

// The bytes that no 8-bit text holds: zero, and the controls other than
// tab, line feed, form feed, carriage return, Ctrl-Z (an old end of file)
// and escape. Every script's high byte below 09 or in 0E-19 is one.
constexpr std::uint64_t NON_TEXT_BYTES = [] {
    std::uint64_t set = 0;
    for (unsigned value = 0; value < 0x20; ++value)
        if (value != '\t' && value != '\n' && value != '\f' && value != '\r' && value != 0x1A && value != 0x1B)
            set |= std::uint64_t{1} << value;
    return set;
}();

// The blocks beyond Latin-1 that CJK texts are written in, ascending, each
// high byte in one block at most.
struct UnitRange {
    char16_t first;
    char16_t last;
};

constexpr UnitRange CJK_TEXT_BLOCKS[] = {
    {0x0370, 0x04FF},  // Greek and Cyrillic letters: maths, units, names
    {0x2000, 0x22FF},  // punctuation, currency, letterlike signs, arrows, maths
    {0x2460, 0x24FF},  // circled numbers
    {0x2500, 0x25FF},  // box drawing and shapes
    {0x3000, 0x33FF},  // CJK punctuation, kana, bopomofo, Hangul letters, enclosed and squared forms
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xFE30, 0xFE6F},  // vertical, compatibility and small forms
    {0xFF00, 0xFFEF},  // half-width and full-width forms
};

constexpr bool blocks_keep_their_high_bytes_apart()
{
    unsigned next_high = 0x01;  // high byte 00 is ASCII and Latin-1
    for (const UnitRange& block : CJK_TEXT_BLOCKS) {
        if (block.first > block.last || (block.first >> 8u) < next_high)
            return false;
        next_high = (block.last >> 8u) + 1u;
    }
    return true;
}
static_assert(blocks_keep_their_high_bytes_apart(), "one range of low bytes per high byte");

// For each high byte, the low bytes that make a unit of those blocks:
// `first` greater than `last` where there are none.
struct LowBytes {
    unsigned char first;
    unsigned char last;
};

struct LowBytesOfHigh {
    LowBytes of_high[256];
};

constexpr LowBytesOfHigh CJK_LOW_BYTES = [] {
    LowBytesOfHigh table{};
    for (LowBytes& low : table.of_high)
        low = {0xFF, 0x00};
    for (const UnitRange& block : CJK_TEXT_BLOCKS)
        for (unsigned high = block.first >> 8u; high <= (block.last >> 8u); ++high)
            table.of_high[high] = {static_cast<unsigned char>(high == (block.first >> 8u) ? block.first & 0xFFu : 0),
                                   static_cast<unsigned char>(high == (block.last >> 8u) ? block.last & 0xFFu : 0xFF)};
    return table;
}();

// A byte of ASCII text: printable, a tab or a line end.
constexpr bool ascii_text_byte(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

// The place of the high byte of a unit in each byte order: odd in
// little-endian, even in big-endian.
constexpr int HIGH_PLACE[2] = {1, 0};
constexpr InputMode UTF16_MODES[2] = {InputMode::Utf16Le, InputMode::Utf16Be};

void take_cjk_unit(Utf16Look& look, int order, unsigned char high, unsigned char low, bool early)
{
    bool stray = false;
    if (high == 0) {  // ASCII and Latin-1 text, as CJK texts hold it
        stray = !ascii_text_byte(low) && low < 0xA0;
    } else {
        const LowBytes lows = CJK_LOW_BYTES.of_high[high];
        stray = low < lows.first || low > lows.last;
        if (!stray) {
            ++look.cjk_units[order];
            look.cjk_units_beyond_ascii[order] += high >= 0x80 || low >= 0x80;
        }
    }
    if (stray && early)
        look.early_stray_unit[order] = true;
    else if (stray)
        ++look.late_stray_units[order];
}

// Few enough stray units, after a clean start, for a text of this length.
bool few_strays(const Utf16Look& look, std::uint32_t strays)
{
    return strays * UTF16_STRAY_SHARE <= look.paired / 2;
}

bool all_zero(const Utf16Look& look, int place)
{
    return look.small_values[place] == 1 && !look.large_value[place];
}

// The high bytes of a small script so far, where more bytes may keep them so.
bool may_be_small_script(const Utf16Look& look, int place)
{
    return !look.early_large_value[place] && look.late_large_values[place] <= MOST_LATE_STRAYS &&
           std::popcount(look.small_values[place] & ~ASCII_AND_PUNCTUATION) <= MOST_SCRIPT_VALUES;
}

bool small_script(const Utf16Look& look, int place)
{
    return may_be_small_script(look, place) && few_strays(look, look.late_large_values[place]) &&
           (look.small_values[place] & NON_TEXT_BYTES) != 0 && look.large_value[1 - place];
}

bool may_be_cjk(const Utf16Look& look, int order)
{
    return !look.early_stray_unit[order] && look.late_stray_units[order] <= MOST_LATE_STRAYS;
}

// Every unit but a few strays in ASCII, Latin-1 or the CJK blocks.
bool cjk_reading(const Utf16Look& look, int order)
{
    return may_be_cjk(look, order) && few_strays(look, look.late_stray_units[order]);
}

// And enough of those beyond Latin-1 hold a byte beyond ASCII.
bool cjk_units(const Utf16Look& look, int order)
{
    return cjk_reading(look, order) && look.cjk_units_beyond_ascii[order] > 0 &&
           look.cjk_units_beyond_ascii[order] * 4u >= look.cjk_units[order];
}

// True while more bytes may still make the text look like UTF-16 in `order`.
bool may_look_like_utf16(const Utf16Look& look, int order)
{
    return may_be_small_script(look, HIGH_PLACE[order]) ||
           (may_be_cjk(look, order) && (look.early_control || look.paired < UTF16_CONTROL_LOOK_SIZE));
}

}  // namespace

void take_utf16_look(Utf16Look& look, std::span<const unsigned char> start)
{
    const std::size_t end = (start.size() < UTF16_LOOK_SIZE ? start.size() : UTF16_LOOK_SIZE) & ~std::size_t{1};
    for (std::size_t i = look.paired; i < end; i += 2) {
        const unsigned char pair[2] = {start[i], start[i + 1]};
        const bool early = i < UTF16_CLEAN_LOOK_SIZE;
        for (int place = 0; place < 2; ++place) {
            if (pair[place] > LARGEST_SMALL_VALUE) {
                look.large_value[place] = true;
                if (early)
                    look.early_large_value[place] = true;
                else
                    ++look.late_large_values[place];
                continue;
            }
            const std::uint64_t value = std::uint64_t{1} << pair[place];
            const bool control = (value & NON_TEXT_BYTES) != 0;
            look.small_values[place] |= value;
            look.controls[place] += control && pair[place] != 0;
            look.early_control = look.early_control || (control && i < UTF16_CONTROL_LOOK_SIZE);
        }
        take_cjk_unit(look, 0, pair[1], pair[0], early);
        take_cjk_unit(look, 1, pair[0], pair[1], early);
    }
    if (end > look.paired)
        look.paired = end;
    // Up to a sequence that the last pair cuts short: the bytes after it finish it.
    while (look.utf8_valid && look.utf8_checked < end) {
        const Utf8Step step = decode_utf8(start.data() + look.utf8_checked, end - look.utf8_checked, false);
        if (step.size == 0)
            break;
        look.utf8_valid = !is_invalid_byte(step.unit);
        look.utf8_sequence = look.utf8_sequence || step.size > 1;
        look.utf8_checked += step.size;
    }
}

bool utf16_look_settled(const Utf16Look& look)
{
    return look.paired >= UTF16_LOOK_SIZE || (!may_look_like_utf16(look, 0) && !may_look_like_utf16(look, 1));
}

InputMode unmarked_utf16_mode(const Utf16Look& look)
{
    if (look.paired < 4)
        return InputMode::Byte;
    // Mostly Latin: zeros at every high place; zeros everywhere are no text.
    for (int order = 0; order < 2; ++order)
        if (all_zero(look, HIGH_PLACE[order]) && !all_zero(look, 1 - HIGH_PLACE[order]))
            return UTF16_MODES[order];
    // A valid UTF-8 text is one, whatever stray zero or control it holds.
    if ((look.utf8_valid && look.utf8_sequence) || look.paired < 2 * FEWEST_UNITS)
        return InputMode::Byte;
    // A few units of CJK can pass for a small script in the other byte order.
    for (int order = 0; order < 2; ++order) {
        const int high = HIGH_PLACE[order];
        if (small_script(look, high))
            return !cjk_reading(look, 1 - order) || look.controls[high] >= FEWEST_UNCLEAR_SCRIPT_CONTROLS
                       ? UTF16_MODES[order]
                       : InputMode::Byte;
    }
    // CJK, where the other byte order does not read as CJK too.
    for (int order = 0; order < 2; ++order)
        if (cjk_units(look, order) && look.early_control && !cjk_reading(look, 1 - order))
            return UTF16_MODES[order];
    return InputMode::Byte;
}

}  // namespace t2m
