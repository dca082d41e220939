// Typing one unit, for the conversion's loops: the writer that keeps the
// output cursors and the case in registers across a block, a character's
// records, a spelling, a report line, and the place moved on. Private to
// the conversion: converter.cpp and run_typing.h include it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/case_steps.h"
#include "conversion/converter.h"
#include "conversion/spelling_in_context.h"
#include "conversion/unit_records.h"
#include "conversion/unknown_code.h"
#include "macro/macro_writer.h"
#include "unicode/characters.h"

namespace t2m {

// Output cursors and the case, kept in registers across a block; with
// LOCATE, where the next unit stands too, for the places (when `places` is
// not null) and the report lines (when `numbered`).
struct UnitWriter {
    unsigned char* macro;
    unsigned char* messages;
    bool lower_mode;
    bool numbered;
    bool transliterate;
    UnknownPlace* places;
    std::uint64_t unit;
    std::uint64_t line;
    std::uint64_t column;
    RomanQueue* roman;  // with --translit
    // With --translit, whether an ASCII character is typed as it comes:
    // nothing waits, and none starts a run. The loops then keep no more
    // than the last few of them for the context, at the first unit that is
    // not, or at their end: the ring's stores at every unit would go
    // through memory, the macro's stores being free to change anything.
    bool ascii_plain;
};

// Types a character of the 8-bit records' range: its records in the current
// case, and the case it leaves.
[[gnu::always_inline]] inline const UnitRecords& type_records(unsigned char*& macro, bool& lower_mode,
                                                              std::size_t index)
{
    const UnitRecords& records = UNIT_RECORDS[lower_mode][index];
    // A fixed-size copy is a few wide stores; only `size` bytes are kept.
    std::memcpy(macro, records.bytes, sizeof records.bytes);
    macro += records.size;
    lower_mode = (CASE_AFTER.bits[index] >> lower_mode) & 1;
    return records;
}

// The character a unit without a key stands for, for its spelling: in 8-bit
// text the bytes read as Windows-1252, as browsers read such text.
template <InputMode MODE> constexpr char32_t spelled_character(char32_t unit)
{
    if constexpr (MODE == InputMode::Byte)
        return windows_1252_character(static_cast<unsigned char>(unit));
    return unit;  // a byte of no valid UTF-8 sequence has no spelling
}

struct Spelled {
    bool typed;
    unsigned char* macro;
    bool lower_mode;
};

// Types the ASCII spelling of a unit without a key, if it has one whose
// characters all have keys; each goes through the case toggle as typed text
// does. Otherwise types nothing, and says so. Takes and gives the cursors by
// value: the unit loop's writer must not have its address taken, or the
// stores of records would send its cursors back to memory at every unit.
template <InputMode MODE>
[[gnu::always_inline]] inline Spelled type_spelling(char32_t unit, unsigned char* macro, bool lower_mode)
{
    const std::size_t number = find_spelling_number(spelled_character<MODE>(unit));
    if (!SPELLING_HAS_KEYS[number])
        return {false, macro, lower_mode};
    for (char c : spelling_text(number))
        type_records(macro, lower_mode, static_cast<unsigned char>(c));
    return {true, macro, lower_mode};
}

// Reports a unit without a key that types nothing: its line, and its place.
template <InputMode MODE, bool LOCATE>
[[gnu::always_inline]] inline void report_unit(UnitWriter& writer, char32_t unit, std::uint64_t index,
                                               std::uint64_t line, std::uint64_t column)
{
    if constexpr (LOCATE) {
        if (writer.numbered)
            writer.messages = write_line_column(writer.messages, line, column);
        if (writer.places != nullptr)
            *writer.places++ = {index, line, column, unit, false};
    }
    writer.messages = write_unknown_code_line(writer.messages, unit, MODE);
}

// Types the spelling of a unit without a key, with --translit, or else a report line.
template <InputMode MODE, bool LOCATE>
[[gnu::always_inline]] inline void spell_unit(UnitWriter& writer, char32_t unit, std::uint64_t index,
                                              std::uint64_t line, std::uint64_t column)
{
    const Spelled spelled = type_spelling<MODE>(unit, writer.macro, writer.lower_mode);
    writer.macro = spelled.macro;
    writer.lower_mode = spelled.lower_mode;
    if (!spelled.typed) {
        report_unit<MODE, LOCATE>(writer, unit, index, line, column);
        return;
    }
    if constexpr (LOCATE) {
        if (writer.places != nullptr)
            *writer.places++ = {index, line, column, unit, true};
    }
}

// Types a unit that stands at `index`, `line`, `column`: its records, or
// without a key its spelling with --translit, or else a report line.
template <InputMode MODE, bool LOCATE>
[[gnu::always_inline]] inline void type_unit(UnitWriter& writer, char32_t unit, std::uint64_t index, std::uint64_t line,
                                             std::uint64_t column)
{
    const UnitRecords& records = type_records(writer.macro, writer.lower_mode, unit_records_index(unit));
    if (records.known) [[likely]]
        return;
    if (writer.transliterate) [[unlikely]]
        spell_unit<MODE, LOCATE>(writer, unit, index, line, column);
    else
        report_unit<MODE, LOCATE>(writer, unit, index, line, column);
}

// No unit beyond ASCII has a key, and none changes the case: where text is
// spelled, such a unit goes to its spelling without typing its (empty) records.
constexpr bool KEYS_ONLY_IN_ASCII = [] {
    for (std::size_t index = 0x80; index < 0x100; ++index) {
        if (UNIT_RECORDS[0][index].known || UNIT_RECORDS[0][index].size != 0 || UNIT_RECORDS[1][index].size != 0 ||
            CASE_AFTER.bits[index] != 0b10)
            return false;
    }
    return true;
}();
static_assert(KEYS_ONLY_IN_ASCII, "units beyond ASCII type nothing and leave the case alone");

// Moves the place on past `unit`.
template <bool LOCATE> [[gnu::always_inline]] inline void advance(UnitWriter& writer, char32_t unit)
{
    if constexpr (LOCATE) {
        ++writer.unit;
        const bool line_feed = unit == '\n';
        writer.line += line_feed ? 1 : 0;
        writer.column = line_feed ? 1 : writer.column + 1;
    }
}

}  // namespace t2m
