// The listing of a macro's records, built from fixed-size copies of
// precomputed text so that it keeps up with the data.
#include "playback/event_listing.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace t2m {

namespace {

// "01020020  press    2   5  H       ": the event, action, group, line and key.
constexpr std::size_t EVENT_TEXT_SIZE = 34;

// The text of one key event, ready to copy. The copy takes all 40 bytes, which lets its size be a
// constant, and the writer then moves on by trimmed_size.
struct EventText {
    char text[EVENT_TEXT_SIZE + 6];  // padded so that a fixed-size copy may run over
    std::uint8_t trimmed_size;       // without the key name's padding
};

// Fills exactly eight places from the right, with leading zeros and no terminator, so the text
// around them is left alone.
constexpr void write_hex(char* out, std::uint32_t value)
{
    constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, value >>= 4)
        out[i] = DIGITS[value & 0xF];
}

constexpr EventText make_event_text(std::size_t slot, bool pressed)
{
    EventText event{};
    for (char& c : event.text)
        c = ' ';
    const auto group = static_cast<int>(slot / 16);
    const auto line = static_cast<int>(slot % 16);
    write_hex(event.text, key_code(group, line) | (pressed ? KEY_DOWN : 0));
    const char* action = pressed ? "press" : "release";
    for (std::size_t i = 0; action[i] != 0; ++i)
        event.text[10 + i] = action[i];
    event.text[19] = static_cast<char>('0' + group);
    if (line >= 10)
        event.text[22] = '1';
    event.text[23] = static_cast<char>('0' + line % 10);
    const char* name = KEY_CHARACTERS[slot].name;
    std::size_t size = 0;
    for (; name[size] != 0; ++size)
        event.text[26 + size] = name[size];
    event.trimmed_size = static_cast<std::uint8_t>(26 + size);
    return event;
}

// Indexed by key slot and by press (1) or release (0).
constexpr auto EVENT_TEXTS = [] {
    // Built at compile time, so that listing a good event takes a lookup and a copy, with no
    // number formatting.
    std::array<std::array<EventText, 2>, KEY_SLOT_COUNT> texts{};
    for (std::size_t slot = 0; slot < KEY_SLOT_COUNT; ++slot)
        for (bool pressed : {false, true})
            texts[slot][pressed] = make_event_text(slot, pressed);
    return texts;
}();

// Adds one record's size to the offset, digit by digit.
void advance_offset(EventListing& listing)
{
    // Works from the last digit and stops once nothing is carried, so few digits change. A blank
    // counts as 0: 992 plus 8 turns its three digits to 0 and the blank before them to 1, giving
    // 1000. set_listing_offset must have run first.
    unsigned carry = MACRO_RECORD_SIZE;
    for (std::size_t i = listing.offset_size; i-- > 0 && carry != 0;) {
        char& digit = listing.offset_text[i];
        const unsigned sum = (digit == ' ' ? 0u : static_cast<unsigned>(digit - '0')) + carry;
        digit = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    // A carry left over means that all the places are used up: 999999999992 plus 8 leaves twelve
    // zeros and a carry of 1, which becomes the thirteenth digit. The array holds 20 digits,
    // enough for any 64-bit offset.
    if (carry != 0) [[unlikely]] {
        // Past 999,999,999,999: the offset widens by a digit.
        std::memmove(listing.offset_text + 1, listing.offset_text, listing.offset_size);
        listing.offset_text[0] = static_cast<char>('0' + carry);
        ++listing.offset_size;
    }
}

unsigned char* write_offset(const EventListing& listing, unsigned char* out)
{
    // Copies the whole array, a constant size, then moves on by the digits in use. The two blanks
    // and the text after them overwrite the excess.
    std::memcpy(out, listing.offset_text, sizeof listing.offset_text);
    out += listing.offset_size;
    std::memcpy(out, "  ", 2);
    return out + 2;
}

// Uses the problem's own offset, which for a header fault is not where the records start. The
// problem text is formatted straight into `out`, and the line feed replaces its terminating zero,
// so the room must include that byte.
unsigned char* write_problem_line(const Player& player, unsigned char* out)
{
    // Room for the 20 digits of the largest offset.
    char offset[MAX_OFFSET_DIGITS + sizeof "  error: "];
    const int offset_size = std::snprintf(offset, sizeof offset, "%12" PRIu64 "  error: ", player.problem.offset);
    std::memcpy(out, offset, static_cast<std::size_t>(offset_size));
    out += offset_size;
    out += format_problem(player.problem, reinterpret_cast<char*>(out));
    *out++ = '\n';
    return out;
}

// The event, action, group, line and key of a word that names no key.
unsigned char* write_unknown_event(std::uint32_t event, unsigned char* out)
{
    char text[EVENT_TEXT_SIZE + 1];
    // The widths put the three dashes at columns 19, 23 and 26, where a known key has its group,
    // the last digit of its line and its name.
    const int size = std::snprintf(text, sizeof text, "%08X  %-7s  -   -  -", static_cast<unsigned>(event),
                                   (event & KEY_DOWN) != 0 ? "press" : "release");
    std::memcpy(out, text, static_cast<std::size_t>(size));
    return out + size;
}

}  // namespace

void set_listing_offset(EventListing& listing, std::uint64_t offset)
{
    char digits[32];
    const int size = std::snprintf(digits, sizeof digits, "%12" PRIu64, offset);
    // Takes 20 bytes whatever the length; only the first `size` of them count. Offset 16 gives ten
    // blanks and "16", size 12.
    std::memcpy(listing.offset_text, digits, sizeof listing.offset_text);
    listing.offset_size = static_cast<std::uint8_t>(size);
}

unsigned char* list_header(Player& player, EventListing& listing, std::span<const unsigned char> start,
                           unsigned char* out)
{
    // A file shorter than the header has none to list: only its problem.
    if (start.size() >= MACRO_HEADER_SIZE) {
        set_listing_offset(listing, 0);
        out = write_offset(listing, out);
        std::memcpy(out, "header\n", 7);
        out += 7;
    }
    // play_header moves player.offset to 16 even when it finds a fault, so the records can still
    // be listed from there on.
    if (!play_header(player, start))
        out = write_problem_line(player, out);
    set_listing_offset(listing, player.offset);
    return out;
}

unsigned char* list_records(Player& player, EventListing& listing, std::span<const unsigned char> records,
                            unsigned char* out)
{
    for (std::size_t at = 0; at < records.size(); at += MACRO_RECORD_SIZE) {
        const std::uint32_t tag = read_word(records.data() + at);
        const std::uint32_t event = read_word(records.data() + at + RECORD_EVENT_OFFSET);
        const bool playing = !player.has_problem;
        // Taken before the record is played: a case toggle shows only as a difference between the
        // mode before and after.
        const bool lower_before = player.lower_mode;
        const int typed = playing ? play_record(player, tag, event) : TYPED_NOTHING;
        const bool case_switched = playing && player.lower_mode != lower_before;

        out = write_offset(listing, out);
        const unsigned char* const line_start = out;
        // Decoded apart from the player, so that the records after a problem still show their
        // action and key.
        const DecodedKeyEvent decoded = decode_key_event(event);
        if (decoded.fault == KeyEventFault::None) {
            const EventText& text = EVENT_TEXTS[key_slot(decoded.group, decoded.line)][decoded.pressed];
            std::memcpy(out, text.text, sizeof text.text);
            out += text.trimmed_size;
        } else {
            out = write_unknown_event(event, out);
        }

        // The last column starts after the key name's padding, and always
        // holds one word, so that every record line splits into as many.
        while (out < line_start + EVENT_TEXT_SIZE + 2)
            *out++ = ' ';
        // The tag is tested first: a record with a wrong tag shows that tag, whatever its event
        // word says.
        if (tag != EVENT_TAG) {
            char note[24];
            const int size = std::snprintf(note, sizeof note, "tag=0x%08X", static_cast<unsigned>(tag));
            std::memcpy(out, note, static_cast<std::size_t>(size));
            out += size;
        } else if (case_switched) {
            // Both words are ten letters long, so one size serves for either.
            std::memcpy(out, player.lower_mode ? "lower-case" : "upper-case", 10);
            out += 10;
        } else if (typed == '\n') {
            std::memcpy(out, "newline", 7);
            out += 7;
        } else if (typed == ' ') {
            std::memcpy(out, "space", 5);
            out += 5;
        } else if (typed == '\'') {
            std::memcpy(out, "'\\''", 4);
            out += 4;
        } else if (typed >= 0) {
            const unsigned char quoted[3] = {'\'', static_cast<unsigned char>(typed), '\''};
            std::memcpy(out, quoted, 3);
            out += 3;
        } else {
            *out++ = '-';
        }
        *out++ = '\n';
        // Comes up once at most, since later records are not played. The problem line needs the
        // room kept beyond the record lines.
        if (typed == PLAYBACK_STOPPED)
            out = write_problem_line(player, out);
        // The player's binary offset and the listing's decimal one move together, after the
        // problem line too, or later lines would show wrong offsets.
        player.offset += MACRO_RECORD_SIZE;
        advance_offset(listing);
    }
    return out;
}

unsigned char* list_end(Player& player, std::size_t trailing_bytes, unsigned char* out)
{
    // A problem met earlier already has its line. Without this return the test below would list it
    // again.
    if (player.has_problem)
        return out;
    finish_playback(player, trailing_bytes);
    if (player.has_problem)
        out = write_problem_line(player, out);
    return out;
}

}  // namespace t2m
