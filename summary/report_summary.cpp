/*
 * Tallies reported characters in a vector that keeps first-appearance order, with a hash table of
 * indexes into it for lookup. Counting goes through the table, while writing walks the vector
 * alone and can resume at any entry, so a small buffer serves a long summary.
 */
#include "summary/report_summary.h"

#include "conversion/unknown_code.h"

namespace t2m {

namespace {

// The mask works only because the slot count is a power of two: 64, then doubled.
std::size_t slot_of(const std::vector<std::uint32_t>& slots, char32_t unit)
{
    // Fibonacci hashing: units come in runs of neighbours (a script's letters).
    return static_cast<std::size_t>((static_cast<std::uint64_t>(unit) * 0x9E3779B97F4A7C15u) >> 40) &
           (slots.size() - 1);
}

// Probes linearly to the unit's slot, or to the empty one where it belongs; this ends only because
// grow leaves empty slots.
std::size_t find_slot(const std::vector<std::uint32_t>& slots, const std::vector<SummaryEntry>& entries, char32_t unit)
{
    std::size_t slot = slot_of(slots, unit);
    while (slots[slot] != 0 && entries[slots[slot] - 1].unit != unit)
        slot = (slot + 1) & (slots.size() - 1);
    return slot;
}

// Keeps the table at most half full.
void grow(ReportSummary& summary)
{
    summary.slots.assign(summary.slots.empty() ? 64 : summary.slots.size() * 2, 0);
    for (std::size_t i = 0; i < summary.entries.size(); ++i)
        summary.slots[find_slot(summary.slots, summary.entries, summary.entries[i].unit)] =
            static_cast<std::uint32_t>(i + 1);
}

}  // namespace

void count_reported(ReportSummary& summary, const UnknownPlace& place)
{
    // Also true for the empty table; with 64 slots and 32 entries, 2 * 33 > 64 doubles it. Growing
    // moves slots, so it must precede the lookup.
    if (2 * (summary.entries.size() + 1) > summary.slots.size())
        grow(summary);
    const std::size_t slot = find_slot(summary.slots, summary.entries, place.code);
    if (summary.slots[slot] != 0) {
        ++summary.entries[summary.slots[slot] - 1].count;
        return;
    }
    summary.entries.push_back({place.code, 1, place.line, place.column});
    // After the push, the size is the new entry's index + 1.
    summary.slots[slot] = static_cast<std::uint32_t>(summary.entries.size());
}

SummaryLinesWritten write_summary_lines(const ReportSummary& summary, InputMode mode, std::size_t first,
                                        std::span<unsigned char> out)
{
    unsigned char* at = out.data();
    std::size_t entry = first;
    for (; entry < summary.entries.size(); ++entry) {
        // Tests for the longest line before writing, so `out` needs at least that much room for a
        // caller's loop to advance.
        if (static_cast<std::size_t>(out.data() + out.size() - at) < MAX_SUMMARY_LINE_SIZE)
            break;
        const SummaryEntry& counted = summary.entries[entry];
        at = write_summary_line(at, counted.unit, mode, counted.count, counted.line, counted.column);
    }
    return {entry - first, static_cast<std::size_t>(at - out.data())};
}

}  // namespace t2m
