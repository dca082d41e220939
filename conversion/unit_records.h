// The macro bytes of every 8-bit unit in each letter case, computed at compile
// time from the character table, the case mode and the macro writer, so that
// the converter does one lookup and one copy per unit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "conversion/case_steps.h"
#include "keyboard/char_table.h"
#include "macro/macro_writer.h"

namespace t2m {

namespace unit_records_detail {

// The most bytes one unit can write: the case toggle and the longest row.
inline constexpr std::size_t WORST_CASE_SIZE = CASE_TOGGLE_SIZE + 4 * MACRO_RECORD_SIZE;

// Writes what `unit` types when the keyboard is in case `state`, exactly as
// the converter's steps do: case step, lookup, events of the row.
constexpr unsigned char* type_unit(CaseMode& state, char32_t unit, unsigned char* out)
{
    out = update_case_mode(state, unit, out);
    const int row = find_char_key_row(unit);
    if (row >= 0) {
        const CharKeyEntry& entry = CHAR_KEY_TABLE[static_cast<std::size_t>(row)];
        for (std::int32_t i = 0; i < entry.event_count; ++i)
            out = write_event(out, entry.events[i]);
    }
    return out;
}

constexpr std::size_t largest_unit_size()
{
    std::size_t largest = 0;
    for (bool lower_mode : {false, true}) {
        for (int unit = 0; unit < 256; ++unit) {
            unsigned char bytes[WORST_CASE_SIZE] = {};
            CaseMode state{lower_mode};
            const auto size =
                static_cast<std::size_t>(type_unit(state, static_cast<char32_t>(unit), bytes) - bytes);
            largest = size > largest ? size : largest;
        }
    }
    return largest;
}

}  // namespace unit_records_detail

// Upper bound on the macro bytes that one unit writes (a toggle and a letter).
inline constexpr std::size_t MAX_UNIT_MACRO_SIZE = unit_records_detail::largest_unit_size();

struct alignas(64) UnitRecords {
    unsigned char bytes[MAX_UNIT_MACRO_SIZE];  // the first `size` bytes are the unit's records
    std::uint8_t size;
    bool known;  // the unit has a row; otherwise it is reported
};

// Where the case goes after each unit, as two bits: bit 0 from upper case,
// bit 1 from lower case. Kept apart from the records so that the next case
// is a shift and a mask away, not a load that waits for the previous unit.
struct CaseAfter {
    std::uint8_t bits[256];
};

namespace unit_records_detail {

constexpr auto build_unit_records()
{
    std::array<std::array<UnitRecords, 256>, 2> all{};
    for (int lower_mode = 0; lower_mode < 2; ++lower_mode) {
        for (int unit = 0; unit < 256; ++unit) {
            UnitRecords& records = all[static_cast<std::size_t>(lower_mode)][static_cast<std::size_t>(unit)];
            CaseMode state{lower_mode != 0};
            const auto code = static_cast<char32_t>(unit);
            records.size = static_cast<std::uint8_t>(type_unit(state, code, records.bytes) - records.bytes);
            records.known = find_char_key_row(code) >= 0;
        }
    }
    return all;
}

// A unit above 0xFF has no row and leaves the case alone, just as 0xFF does,
// so units of any width can share the 8-bit records.
constexpr bool wide_units_share_byte_records()
{
    // Rows ascend, so a last row below 0x100 leaves every wider unit without one.
    if (find_char_key_row(0xFF) >= 0 || CHAR_KEY_TABLE.back().wide_code >= 0x100)
        return false;
    // The case compares whole units: a wide unit whose low byte is a letter
    // (0x0141, 0xFF61, 0x1F641) leaves it alone. Sampled here for a few high
    // parts, within the compilers' evaluation limits; the tests try every
    // 16-bit unit.
    unsigned char scratch[WORST_CASE_SIZE] = {};
    for (std::uint32_t high : {0x01u, 0x80u, 0xFFu, 0x1F6u, 0x10FFu}) {
        for (std::uint32_t low = 0; low < 0x100; ++low) {
            for (bool lower_mode : {false, true}) {
                CaseMode state{lower_mode};
                if (update_case_mode(state, static_cast<char32_t>(high << 8 | low), scratch) != scratch)
                    return false;
            }
        }
    }
    CaseMode upper{false};
    CaseMode lower{true};
    return update_case_mode(upper, 0xFF, scratch) == scratch && update_case_mode(lower, 0xFF, scratch) == scratch;
}

static_assert(wide_units_share_byte_records());

}  // namespace unit_records_detail

// Indexed by the case the keyboard is in (1 for lower) and by the unit.
inline constexpr auto UNIT_RECORDS = unit_records_detail::build_unit_records();

inline constexpr CaseAfter CASE_AFTER = [] {
    CaseAfter after{};
    for (std::size_t unit = 0; unit < 256; ++unit) {
        for (unsigned lower_mode = 0; lower_mode < 2; ++lower_mode) {
            CaseMode state{lower_mode != 0};
            unsigned char scratch[CASE_TOGGLE_SIZE] = {};
            update_case_mode(state, static_cast<char32_t>(unit), scratch);
            after.bits[unit] = static_cast<std::uint8_t>(after.bits[unit] | state.lower_mode << lower_mode);
        }
    }
    return after;
}();

// The records of a unit are those of the 8-bit unit at this index.
constexpr std::size_t unit_records_index(char32_t unit)
{
    return unit < 0x100 ? unit : 0xFF;
}

}  // namespace t2m
