// The player: macros the converter writes type their text back, and on
// damaged macros it stops where the test model of the keyboard does.
#include "playback/player.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macro/macro_writer.h"
#include "support/conversion_run.h"
#include "support/keyboard_model.h"

using namespace t2m;

namespace {

// Checks the player in three ways: against the text that was converted, against the keyboard
// model, and against its own play_record taken one record at a time. A sound macro must type its
// text back, while a damaged one must stop at the same offset with the same text typed before it.
// The damage is made by cutting, flipping bits, and swapping, dropping or doubling records of a
// converted sample. Played holds the outcome of one run, so that the different ways of playing can
// be compared field by field.
struct Played {
    std::vector<std::uint16_t> text;
    bool has_problem;
    MacroProblem problem;
};

// Plays a whole file from its header to its end. The typed bytes are widened to 16 bits so that
// they compare directly with the units of the model, and the buffer has a byte for each record and
// one more.
Played play(const Bytes& macro)
{
    Player player;
    std::vector<unsigned char> text(macro.size() / MACRO_RECORD_SIZE + 1);
    const unsigned char* end = play_macro(player, macro, text.data());
    return {std::vector<std::uint16_t>(text.data(), const_cast<unsigned char*>(end)), player.has_problem,
            player.problem};
}

// Puts the header before the converter's records, since convert_all leaves it out.
Bytes whole_macro(InputMode mode, const Bytes& input)
{
    Bytes macro(MACRO_HEADER_SIZE);
    write_header(macro.data());
    const Bytes records = convert_all(mode, input).macro;
    macro.insert(macro.end(), records.begin(), records.end());
    return macro;
}

TEST(Player, TypesBackWhatTheConverterWrote)
{
    // The values 0 to 255, most of which have no key, so the converter is also given units that it
    // cannot type.
    std::vector<std::uint16_t> every_byte;
    for (unsigned unit = 0; unit < 256; ++unit)
        every_byte.push_back(static_cast<std::uint16_t>(unit));
    const struct {
        const char* name;
        InputMode mode;
        std::vector<std::uint16_t> units;
    } cases[] = {
        {"empty", InputMode::Byte, {}},
        {"every byte", InputMode::Byte, every_byte},
        {"ends in lower case", InputMode::Byte, {'H', 'e', 'l', 'l', 'o'}},
        {"case back and forth", InputMode::Byte, {'a', 'B', 'c', 'D', '1', 'e', '!', 'F', '\r', '\n'}},
        {"shifted after lower case", InputMode::Byte, {'x', '{', '}', '[', ']', '^', 'y', '@'}},
        {"UTF-16 every byte value", InputMode::Utf16Le, every_byte},
        {"UTF-16 wide units", InputMode::Utf16Be, {0x0141, 'a', 0xFEFF, 0xD800, 'B', 0x0100}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Played played = play(whole_macro(row.mode, encode_units(row.units, row.mode)));
        EXPECT_FALSE(played.has_problem) << played.problem.offset;
        // Compared with the typeable units and not with the input, because a unit without a key
        // leaves no trace in the macro.
        EXPECT_EQ(played.text, keyboard_model::typeable_units(row.units));
    }
}

// Whether the model finds the macro at fault, and where; ending in lower
// case counts, at the file's end.
struct Verdict {
    bool good;
    std::uint64_t offset;
};

// Puts the model's result into the player's terms. A fault on the way comes first, and only a
// macro without one is judged by the case it ends in, with the file's size as the offset. The
// typed text is handed out in both cases, so that what came before a fault can be compared too.
Verdict model_verdict(const Bytes& macro, std::vector<std::uint16_t>& typed)
{
    const keyboard_model::Playback playback = keyboard_model::play_back(macro);
    typed = playback.typed;
    if (!playback.fault.empty())
        return {false, playback.fault_offset};
    if (!playback.ends_in_upper_case)
        return {false, macro.size()};
    return {true, 0};
}

// Compares verdict, offset and text, but not the kind of problem. A failed assertion leaves this
// function alone, so the caller's loop goes on with its next macro.
void expect_agreement(const Bytes& macro, const std::string& what)
{
    SCOPED_TRACE(what);
    std::vector<std::uint16_t> model_typed;
    const Verdict model = model_verdict(macro, model_typed);
    const Played played = play(macro);
    ASSERT_EQ(played.has_problem, !model.good);
    // A good verdict carries no meaningful offset, so offsets are compared for faults alone.
    if (!model.good) {
        ASSERT_EQ(played.problem.offset, model.offset);
    }
    ASSERT_EQ(played.text, model_typed);
}

// A macro with every kind of stroke: letters in both cases, shifted
// characters, digits, space and line feed.
Bytes sample_macro()
{
    return whole_macro(InputMode::Byte, bytes_of("Hi, {Ann}! x=[1+2]^3;\nok"));
}

TEST(Player, StopsWhereTheModelDoesOnTruncatedMacros)
{
    const Bytes macro = sample_macro();
    // The last size is the full one, so the undamaged macro is compared as well.
    for (std::size_t size = 0; size <= macro.size(); ++size)
        expect_agreement(Bytes(macro.begin(), macro.begin() + static_cast<std::ptrdiff_t>(size)),
                         "cut at " + std::to_string(size));
}

TEST(Player, StopsWhereTheModelDoesOnEveryBitFlip)
{
    const Bytes macro = sample_macro();
    for (std::size_t bit = 0; bit < macro.size() * 8; ++bit) {
        Bytes flipped = macro;
        // Bit 131, for example, is in byte 16, the first byte of the first record, under the mask
        // 0x08.
        flipped[bit / 8] = static_cast<unsigned char>(flipped[bit / 8] ^ (1u << (bit % 8)));
        expect_agreement(flipped, "bit " + std::to_string(bit));
    }
}

TEST(Player, StopsWhereTheModelDoesOnSwappedAndDroppedRecords)
{
    const Bytes macro = sample_macro();
    const std::size_t records = (macro.size() - MACRO_HEADER_SIZE) / MACRO_RECORD_SIZE;
    for (std::size_t first = 0; first < records; ++first) {
        // Gives the place of a record in the undamaged macro. Asked for the record after the last,
        // it gives the end, which lets the last record be dropped like the others.
        const auto at = [&](std::size_t record) {
            return macro.begin() + static_cast<std::ptrdiff_t>(MACRO_HEADER_SIZE + record * MACRO_RECORD_SIZE);
        };
        Bytes dropped(macro.begin(), at(first));
        dropped.insert(dropped.end(), at(first + 1), macro.end());
        expect_agreement(dropped, "record " + std::to_string(first) + " dropped");
        // The last record has no next one to change places with.
        if (first + 1 < records) {
            Bytes swapped = macro;
            // The iterators from at belong to macro, so they are turned into distances before they
            // are used on the copy.
            std::swap_ranges(swapped.begin() + (at(first) - macro.begin()),
                             swapped.begin() + (at(first + 1) - macro.begin()),
                             swapped.begin() + (at(first + 1) - macro.begin()));
            expect_agreement(swapped, "records " + std::to_string(first) + " and the next swapped");
        }
    }
}

TEST(Player, ProblemsNameTheirKind)
{
    Bytes header(MACRO_HEADER_SIZE);
    write_header(header.data());
    // Builds a macro from bare events with correct tags, so that a problem can come from the
    // events alone. Nothing is added at the end, neither a release nor a return to upper case.
    auto with_events = [&](std::initializer_list<KeyEvent> events) {
        Bytes macro = header;
        for (KeyEvent event : events) {
            unsigned char record[MACRO_RECORD_SIZE];
            write_event(record, event);
            macro.insert(macro.end(), record, record + MACRO_RECORD_SIZE);
        }
        return macro;
    };
    const KeyEvent A = key_code(2, 0);
    const struct {
        const char* name;
        Bytes macro;
        // The offset of the record at fault: the first is at 16, the second at 24 and the third at
        // 32. Ending in lower case belongs to no record and is found at the file's end, 16 + 4 * 8
        // = 48.
        std::uint64_t offset;
        // In each row one of the two faults is None: a word that names no key is an event fault,
        // and a real key struck out of turn is a playback fault.
        KeyEventFault event;
        PlaybackFault playback;
    } cases[] = {
        {"bit 31", with_events({A | 0x80000000u}), 16, KeyEventFault::ReservedBitsSet, PlaybackFault::None},
        {"group 255", with_events({0x00FF0001}), 16, KeyEventFault::GroupOutOfRange, PlaybackFault::None},
        {"no line bit", with_events({0x01020000}), 16, KeyEventFault::LineMaskNotOneBit, PlaybackFault::None},
        {"line 14", with_events({0x01024000}), 16, KeyEventFault::NoKeyThere, PlaybackFault::None},
        {"group 0, line 9", with_events({0x01000200}), 16, KeyEventFault::NoKeyThere, PlaybackFault::None},
        {"release first", with_events({A}), 16, KeyEventFault::None, PlaybackFault::ReleaseOfKeyNotDown},
        {"release of another key", with_events({A | KEY_DOWN, KEY_SPACE}), 24, KeyEventFault::None,
         PlaybackFault::ReleaseOfKeyNotDown},
        {"shift twice", with_events({KEY_SHIFT | KEY_DOWN, KEY_SHIFT, KEY_SHIFT | KEY_DOWN}), 32, KeyEventFault::None,
         PlaybackFault::ShiftBeforeUnshiftable},
        {"shift before a case key", with_events({KEY_SHIFT | KEY_DOWN, KEY_SHIFT, KEY_CASE_A | KEY_DOWN}), 32,
         KeyEventFault::None, PlaybackFault::ShiftBeforeUnshiftable},
        {"first case key twice", with_events({KEY_CASE_A | KEY_DOWN, KEY_CASE_A, KEY_CASE_A | KEY_DOWN}), 32,
         KeyEventFault::None, PlaybackFault::CaseToggleBroken},
        {"ends in lower case", with_events({KEY_CASE_A | KEY_DOWN, KEY_CASE_A, KEY_CASE_B | KEY_DOWN, KEY_CASE_B}), 48,
         KeyEventFault::None, PlaybackFault::EndsInLowerCase},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Played played = play(row.macro);
        // Without a problem the fields below would have nothing to tell, so the row loop ends
        // here.
        ASSERT_TRUE(played.has_problem);
        EXPECT_EQ(played.problem.offset, row.offset);
        EXPECT_EQ(played.problem.event, row.event);
        EXPECT_EQ(played.problem.playback, row.playback);
        char text[MAX_PROBLEM_TEXT_SIZE];
        // Only asks that there is a message of some length. Its wording is not checked here.
        EXPECT_GT(format_problem(played.problem, text), 20u);
    }
}

// Record by record with play_record alone, past the stroke table and the
// batches: what the player must find, word for word.
Played play_record_by_record(const Bytes& macro)
{
    Player player;
    std::vector<std::uint16_t> text;
    // A file shorter than the header is passed as it is, so that the span stays inside it and
    // play_header can report the length.
    const std::size_t header_size = std::min(macro.size(), MACRO_HEADER_SIZE);
    if (play_header(player, std::span(macro.data(), header_size))) {
        std::size_t at = MACRO_HEADER_SIZE;
        for (; at + MACRO_RECORD_SIZE <= macro.size(); at += MACRO_RECORD_SIZE) {
            // The result is a character when it is 0 or more. A negative result is either
            // PLAYBACK_STOPPED or a record that types nothing, such as a press.
            const int typed = play_record(player, read_word(&macro[at]), read_word(&macro[at + RECORD_EVENT_OFFSET]));
            if (typed == PLAYBACK_STOPPED)
                break;
            if (typed >= 0)
                text.push_back(static_cast<std::uint16_t>(typed));
            // Moved on only after the record was accepted, so a problem keeps the offset of its
            // own record.
            player.offset += MACRO_RECORD_SIZE;
        }
        // The number of bytes left over after the last whole record, 0 to 7. After a stop, at
        // still points to the faulty record and the difference would count whole records, so 0 is
        // passed instead.
        finish_playback(player, player.has_problem ? 0 : macro.size() - at);
    }
    return {text, player.has_problem, player.problem};
}

// Strokes of every kind in runs longer and shorter than a batch of eight:
// lower case, capitals (a case toggle each way), shifted characters, digits.
Bytes long_sample_macro()
{
    return whole_macro(InputMode::Byte,
                       bytes_of("The quick brown fox, (no. 12) = 3 * 4; {Ann} & [Bob]!\n"
                                "ok then: all of this in lower case and long enough\nEND x\n"));
}

// Each mutation of one record (or of the file from it on) at every record:
// the problem must be found where record-by-record finds it, in the same
// words, whatever its place in a batch.
TEST(Player, BatchesStopWhereRecordByRecordDoes)
{
    const Bytes macro = long_sample_macro();
    const std::size_t records = (macro.size() - MACRO_HEADER_SIZE) / MACRO_RECORD_SIZE;
    const struct {
        const char* name;
        std::size_t word;  // 0 the tag, 1 the event
        // The bits to turn over in the chosen word. The result may still be a valid event:
        // flipping 0x00010000 turns group 2 into group 3, and the fault then shows when press and
        // release no longer match. So the expected outcome is computed for each change and not
        // written in the table.
        std::uint32_t flip;
    } flips[] = {
        {"tag", 0, 0x00000100},        {"press bit", 1, KEY_DOWN}, {"reserved bit", 1, 0x02000000},
        {"group bit", 1, 0x00040000},  {"group 1", 1, 0x00010000}, {"second line bit", 1, 0x00002000},
        {"no such line", 1, 0x00004000},
    };
    for (std::size_t record = 0; record < records; ++record) {
        const std::size_t at = MACRO_HEADER_SIZE + record * MACRO_RECORD_SIZE;
        // Runs one changed macro through play_record_by_record, play and a check without text. A
        // failed assertion returns from this lambda only, and the trace names the change and the
        // record.
        const auto check = [&](const Bytes& changed, const std::string& what) {
            SCOPED_TRACE(what + " at record " + std::to_string(record));
            const Played expected = play_record_by_record(changed);
            const Played played = play(changed);
            ASSERT_EQ(played.text, expected.text);
            ASSERT_EQ(played.has_problem, expected.has_problem);
            // The problem is compared even when there is none, so its fields must also be left
            // alike by both ways of playing a good macro.
            ASSERT_EQ(played.problem.offset, expected.problem.offset);
            ASSERT_EQ(played.problem.format, expected.problem.format);
            ASSERT_EQ(played.problem.event, expected.problem.event);
            ASSERT_EQ(played.problem.playback, expected.problem.playback);
            ASSERT_EQ(played.problem.word, expected.problem.word);
            ASSERT_EQ(played.problem.key, expected.problem.key);
            ASSERT_EQ(played.problem.other_key, expected.problem.other_key);
            // A check keeps no text and comes to the same verdict.
            Player checker;
            const std::size_t header_size = std::min(changed.size(), MACRO_HEADER_SIZE);
            // With the header accepted the file has at least 16 bytes, so the subtraction below
            // cannot go under zero.
            if (play_header(checker, std::span(changed.data(), header_size))) {
                const std::span<const unsigned char> body(changed.data() + MACRO_HEADER_SIZE,
                                                          changed.size() - MACRO_HEADER_SIZE);
                // Records are passed whole and the rest is reported as a count: a body of 20 bytes
                // gives 16 here and 4 to finish_playback.
                const std::size_t whole = body.size() / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE;
                // A null text pointer asks for checking alone, and it must come back as null, not
                // moved on by the characters that were not written.
                EXPECT_EQ(play_records(checker, body.first(whole), nullptr), nullptr);
                finish_playback(checker, body.size() - whole);
            }
            ASSERT_EQ(checker.has_problem, expected.has_problem);
            ASSERT_EQ(checker.problem.offset, expected.problem.offset);
            ASSERT_EQ(checker.problem.word, expected.problem.word);
        };
        for (const auto& flip : flips) {
            Bytes changed = macro;
            // Word 0 is at the start of the record and word 1 four bytes further on.
            const std::size_t word_at = at + flip.word * 4;
            write_word(&changed[word_at], read_word(&changed[word_at]) ^ flip.flip);
            check(changed, flip.name);
        }
        // One record or a whole stroke dropped or doubled: a lone second
        // case key, a case key twice, a shift before a shift.
        for (std::size_t count = 1; count <= 2 && record + count <= records; ++count) {
            const auto from = macro.begin() + static_cast<std::ptrdiff_t>(at);
            const auto to = from + static_cast<std::ptrdiff_t>(count * MACRO_RECORD_SIZE);
            Bytes dropped(macro.begin(), from);
            dropped.insert(dropped.end(), to, macro.end());
            check(dropped, std::to_string(count) + " dropped");
            // Copies up to the end of the chosen records and then starts again at their beginning,
            // which puts them in twice, one copy right after the other.
            Bytes doubled(macro.begin(), to);
            doubled.insert(doubled.end(), from, macro.end());
            check(doubled, std::to_string(count) + " doubled");
        }
        // Cuts at 0, 3 and 6 bytes: between two records, inside the tag and inside the event.
        for (std::size_t cut = 0; cut < MACRO_RECORD_SIZE; cut += 3)
            check(Bytes(macro.begin(), macro.begin() + static_cast<std::ptrdiff_t>(at + cut)),
                  "cut " + std::to_string(cut) + " bytes into");
    }
    {
        // The unchanged sample must play without a problem. Otherwise the changed copies could all
        // stop at the same early fault and the comparisons would say little.
        const Played played = play(macro);
        EXPECT_FALSE(played.has_problem);
        EXPECT_EQ(played.text, play_record_by_record(macro).text);
    }
}

TEST(Player, PlaysOnlyTheWholeRecordsOfItsSpan)
{
    // A stroke of A and four bytes of a third record, in memory of exactly
    // that size, so that a read past the span is out of bounds.
    const Bytes macro = whole_macro(InputMode::Byte, bytes_of("A"));
    for (std::size_t size : {std::size_t{20}, std::size_t{7}, std::size_t{0}}) {
        SCOPED_TRACE(size);
        // The 16 bytes after the header are the press and release of A.
        Bytes records(macro.begin() + MACRO_HEADER_SIZE, macro.begin() + MACRO_HEADER_SIZE + 16);
        // Size 20 adds four zero bytes, the beginning of a third record. Size 7 leaves less than
        // one record, and 0 nothing.
        records.resize(size);
        records.shrink_to_fit();
        Player player;
        // Set by hand because play_header, after which a player would stand at the first record,
        // is not called here.
        player.offset = MACRO_HEADER_SIZE;
        unsigned char text[4] = {};
        const unsigned char* end = play_records(player, records, text);
        // Bytes left over are not a fault to play_records. They are judged by finish_playback,
        // which is told their number.
        EXPECT_FALSE(player.has_problem);
        // The offset moves by whole records: 20 bytes bring it to 32, while 7 and 0 leave it at
        // 16.
        EXPECT_EQ(player.offset, MACRO_HEADER_SIZE + size / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE);
        // A is typed only when both of its records are in the span, which is so for size 20 alone.
        EXPECT_EQ(end, text + (size >= 16 ? 1 : 0));
    }
}

}  // namespace
