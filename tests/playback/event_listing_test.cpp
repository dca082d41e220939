// The listing: every key's lines in their columns, and offsets past every
// carry of their digits.
#include "playback/event_listing.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "macro/macro_writer.h"
#include "support/keyboard_model.h"

using namespace t2m;

namespace {

using Bytes = std::vector<unsigned char>;

// Checks the text listing of a macro against lines built independently with snprintf, or written
// out by hand. The list helper runs one player and one listing through the header and then the
// records, and the tests compare what comes back. Offsets are passed in rather than reached, so a
// test can start a listing terabytes into an imagined macro. The end of the macro is never
// announced here, so a macro left in lower case brings no error line.
std::string list(const Bytes& records, std::uint64_t first_offset)
{
    Player player;
    EventListing listing{};
    unsigned char header_bytes[MACRO_HEADER_SIZE];
    write_header(header_bytes);
    // The listing functions take no buffer size, so the room is reckoned beforehand: a line for
    // each record and two to spare, and two problem lines.
    std::vector<unsigned char> out((records.size() / MACRO_RECORD_SIZE + 2) * MAX_LISTING_LINE_SIZE +
                                   2 * MAX_LISTING_PROBLEM_SIZE);
    unsigned char* end = list_header(player, listing, header_bytes, out.data());
    const std::string header_line(out.data(), end);
    EXPECT_EQ(header_line, "           0  header\n");
    // The player and the listing are both told the starting offset, and the two must agree for
    // record lines and error lines to show the same place.
    player.offset = first_offset;
    set_listing_offset(listing, first_offset);
    // Writes over the header line, which was checked above, so the result holds the record lines
    // alone.
    end = list_records(player, listing, records, out.data());
    return std::string(out.data(), end);
}

// The line that the listing's layout calls for, written out field by field.
std::string expected_line(std::uint64_t offset, KeyEvent event, const char* name, const std::string& note = "-")
{
    char line[128];
    // Bits 16 to 23 hold the group: 0x01020001 gives 2.
    const int group = static_cast<int>(event >> 16 & 0xFF);
    int line_number = 0;
    while (((event & 0xFFFF) >> line_number) != 1)
        ++line_number;
    std::snprintf(line, sizeof line, "%12" PRIu64 "  %08X  %-7s  %d  %2d  %-8s  %s", offset, event,
                  (event & KEY_DOWN) != 0 ? "press" : "release", group, line_number, name, note.c_str());
    return std::string(line) + "\n";
}

// Gives the name expected in the key column. The three keys that type nothing are told by their
// place in group 0 before the model's table is read, and space and line feed get words because the
// characters themselves would break the columns.
std::string model_name(int group, int line)
{
    if (group == 0 && line == 1)
        return "CASE_A";
    if (group == 0 && line == 2)
        return "SHIFT";
    if (group == 0 && line == 7)
        return "CASE_B";
    const char printed = keyboard_model::PRINTED_GROUPS[group][static_cast<std::size_t>(line)];
    if (printed == ' ')
        return "SPACE";
    if (printed == '\n')
        return "NEW_LINE";
    return std::string(1, printed);
}

TEST(EventListing, EveryKeyStruckOnItsOwnLines)
{
    // Each key pressed and released after the case toggle, so the letters come out in lower case.
    Bytes records;
    std::string expected;
    // The first record follows the 16-byte header, and each call of add moves on by one record, so
    // the second expected line is at 24.
    std::uint64_t offset = MACRO_HEADER_SIZE;
    // Adds the record and its expected line together, which keeps the two in step.
    auto add = [&](KeyEvent event, const std::string& name, const std::string& note) {
        unsigned char record[MACRO_RECORD_SIZE];
        write_event(record, event);
        records.insert(records.end(), record, record + MACRO_RECORD_SIZE);
        expected += expected_line(offset, event, name.c_str(), note);
        offset += MACRO_RECORD_SIZE;
    };
    add(KEY_CASE_A | KEY_DOWN, "CASE_A", "-");
    add(KEY_CASE_A, "CASE_A", "-");
    add(KEY_CASE_B | KEY_DOWN, "CASE_B", "-");
    // The toggle takes effect in the listing when the second case key is released, so the note
    // stands on this line and not on the three before it.
    add(KEY_CASE_B, "CASE_B", "lower-case");
    for (int group = 0; group < 4; ++group) {
        for (int line = 0; line < 14; ++line) {
            const char printed = keyboard_model::PRINTED_GROUPS[group][static_cast<std::size_t>(line)];
            // The model's mark for a place that this test strikes no key at.
            if (printed == '~')
                continue;
            const KeyEvent code = (static_cast<KeyEvent>(group) << 16) | (1u << line);
            // The key still bears its capital in the name column, but in lower case it types the
            // small letter: name A, note 'a'.
            const char typed = printed >= 'A' && printed <= 'Z' ? static_cast<char>(printed - 'A' + 'a') : printed;
            // One word each: the blanks by name, the rest as C writes a character.
            const std::string note = typed == '\n'   ? "newline"
                                     : typed == ' '  ? "space"
                                     : typed == '\'' ? "'\\''"
                                                     : std::string("'") + typed + "'";
            // A press is noted as "-", because the character is shown on the line of the release
            // that completes the stroke.
            add(code | KEY_DOWN, model_name(group, line), "-");
            add(code, model_name(group, line), note);
        }
    }
    EXPECT_EQ(list(records, MACRO_HEADER_SIZE), expected);
}

TEST(EventListing, OffsetsCarryIntoNewDigits)
{
    // Strokes of the space key from just below 10,000 to past 100,000, and
    // near the largest offset of a 4 GiB macro and beyond, and where the
    // offset outgrows its 12 places.
    for (std::uint64_t first : {std::uint64_t{9'976}, std::uint64_t{99'984}, std::uint64_t{4'294'967'280},
                                std::uint64_t{99'999'999'992}, std::uint64_t{999'999'999'976}}) {
        SCOPED_TRACE(first);
        Bytes records;
        std::string expected;
        // Eight records, four strokes, from each start. From 9,976 the fourth record is at 10,000,
        // and from 4,294,967,280 the third is at 4,294,967,296, which no longer fits 32 bits. From
        // 999,999,999,976 the fourth needs 13 digits and pushes its line one place to the right.
        for (std::uint64_t offset = first; offset < first + 64; offset += MACRO_RECORD_SIZE) {
            // Counted from the first offset, since 9,976 is not a multiple of 16 and the first
            // record must be a press all the same.
            const bool press = (offset - first) % 16 == 0;
            unsigned char record[MACRO_RECORD_SIZE];
            write_event(record, press ? KEY_SPACE | KEY_DOWN : KEY_SPACE);
            records.insert(records.end(), record, record + MACRO_RECORD_SIZE);
            expected += expected_line(offset, press ? KEY_SPACE | KEY_DOWN : KEY_SPACE, "SPACE", press ? "-" : "space");
        }
        EXPECT_EQ(list(records, first), expected);
    }
}

TEST(EventListing, MarksTheFirstProblemAndListsOn)
{
    // The first event is already a fault. The second is a sound press that must get no error line,
    // and the third has bits above KEY_DOWN set, so its group, line and name are shown as "-" and
    // no second error is given.
    const std::initializer_list<KeyEvent> events = {KEY_SPACE, KEY_SPACE | KEY_DOWN, 0xFF000000u | KEY_SPACE};
    Bytes records(events.size() * MACRO_RECORD_SIZE);
    unsigned char* out = records.data();
    for (KeyEvent event : events)
        out = write_event(out, event);
    EXPECT_EQ(list(records, MACRO_HEADER_SIZE),
              "          16  00000040  release  0   6  SPACE     -\n"
              "          16  error: SPACE (group 0, line 6) is released but no key is down\n"
              "          24  01000040  press    0   6  SPACE     -\n"
              "          32  FF000040  press    -   -  -         -\n");
}

// Whatever a record holds, its line splits on blanks into the same seven
// fields, so that awk's $7 is always what the record does.
TEST(EventListing, EveryRecordLineHasSevenFields)
{
    const std::initializer_list<std::pair<std::uint32_t, KeyEvent>> records = {
        {EVENT_TAG, KEY_SHIFT | KEY_DOWN}, {EVENT_TAG, KEY_SHIFT},   // shift
        {EVENT_TAG, 0x01010400}, {EVENT_TAG, 0x00010400},           // '!'
        {EVENT_TAG, KEY_SPACE | KEY_DOWN}, {EVENT_TAG, KEY_SPACE},   // space
        {EVENT_TAG, KEY_SHIFT | KEY_DOWN}, {EVENT_TAG, KEY_SHIFT},   // shift
        {EVENT_TAG, 0x01030400}, {EVENT_TAG, 0x00030400},           // apostrophe (shifted 7)
        {EVENT_TAG, 0x01010200}, {EVENT_TAG, 0x00010200},           // line feed
        {EVENT_TAG, KEY_CASE_A | KEY_DOWN}, {EVENT_TAG, KEY_CASE_A},
        {EVENT_TAG, KEY_CASE_B | KEY_DOWN}, {EVENT_TAG, KEY_CASE_B},  // lower case
        {0x12345678, 0x01020001},                                  // a wrong tag: the problem
        {EVENT_TAG, 0xFF000040},                                    // no key, after the problem
        {EVENT_TAG, 0x00020001},
    };
    Bytes bytes;
    for (const auto& [tag, event] : records) {
        unsigned char record[MACRO_RECORD_SIZE];
        // The two words are written separately because write_event supplies the tag itself and
        // takes no other.
        write_word(record, tag);
        write_word(record + RECORD_EVENT_OFFSET, event);
        bytes.insert(bytes.end(), record, record + MACRO_RECORD_SIZE);
    }
    const std::string listed = list(bytes, MACRO_HEADER_SIZE);
    std::istringstream lines(listed);
    std::vector<std::string> last_fields;
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        // An error line is free text after its second word, so it is left out of the count. The
        // size test comes first so that fields[1] exists.
        if (fields.size() >= 2 && fields[1] == "error:")
            continue;
        // An assertion that ends the test on failure, because fields[6] is read next.
        ASSERT_EQ(fields.size(), 7u);
        last_fields.push_back(fields[6]);
    }
    // One entry for each record. Space is given as a word since a quoted blank would split in two.
    // After the wrong tag the remaining notes are "-", even for the sound record at the end.
    EXPECT_EQ(last_fields, (std::vector<std::string>{"-", "-", "-", "'!'", "-", "space", "-", "-", "-", "'\\''", "-",
                                                      "newline", "-", "-", "-", "lower-case", "tag=0x12345678", "-",
                                                      "-"}));
}

// A file shorter than the header lists its problem alone, at offset 0.
TEST(EventListing, FileShorterThanTheHeaderHasNoHeaderLine)
{
    unsigned char header_bytes[MACRO_HEADER_SIZE];
    write_header(header_bytes);
    // From nothing at all to one byte less than a header. Size 1 is there for the singular "byte"
    // in the message.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{10}, MACRO_HEADER_SIZE - 1}) {
        SCOPED_TRACE(size);
        Player player;
        EventListing listing{};
        std::vector<unsigned char> out(MAX_LISTING_LINE_SIZE + MAX_LISTING_PROBLEM_SIZE);
        // The bytes present are those of a good header, so the length is the one thing wrong.
        const unsigned char* end = list_header(player, listing, std::span(header_bytes, size), out.data());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), reinterpret_cast<const char*>(end)),
                  "           0  error: the file is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
                      " long, shorter than the 16-byte header\n");
    }
}

TEST(EventListing, ErrorLineHoldsOffsetsOfFifteenDigitsAndMore)
{
    // A release with no key down is the first problem, at the first record.
    unsigned char record[MACRO_RECORD_SIZE];
    write_event(record, KEY_SPACE);
    const Bytes records(record, record + MACRO_RECORD_SIZE);
    // Fifteen, sixteen and twenty digits. The last is 2 to the 64th less 8, the largest offset a
    // multiple of 8 can have in 64 bits, and one more record would wrap it to 0.
    for (std::uint64_t offset : {std::uint64_t{100'000'000'000'000}, std::uint64_t{1'000'000'000'000'000},
                                 std::uint64_t{18'446'744'073'709'551'608u}}) {
        SCOPED_TRACE(offset);
        const std::string digits = std::to_string(offset);
        // The digits outgrow the 12 places, so no blanks stand before them on either line.
        EXPECT_EQ(list(records, offset), digits + "  00000040  release  0   6  SPACE     -\n" + digits +
                                             "  error: SPACE (group 0, line 6) is released but no key is down\n");
    }
}

}  // namespace
