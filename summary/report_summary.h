// The summary of --summary: each distinct character without a key, how many
// times it came and where it first stands, in the order of first appearance.
// Memory grows with the number of distinct characters, never with the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "conversion/converter.h"
#include "decoding/input_mode.h"

namespace t2m {

struct SummaryEntry {
    char32_t unit;
    std::uint64_t count;
    std::uint64_t line;  // where it first stands
    std::uint64_t column;
};

struct ReportSummary {
    std::vector<SummaryEntry> entries;  // in the order of first appearance
    std::vector<std::uint32_t> slots;   // open addressing by unit: an entry's index + 1, or 0
};

// Counts one place of a unit that was reported (not one typed as its spelling).
void count_reported(ReportSummary& summary, const UnknownPlace& place);

struct SummaryLinesWritten {
    std::size_t entries;  // the entries whose lines were written
    std::size_t size;     // bytes written
};

// Writes the lines of the entries from `first` on ("Unknown code: é <-> E9h,
// 3 times, first at 1:4", see write_summary_line) into `out`, as many as it
// holds whole, in a text read in `mode`.
SummaryLinesWritten write_summary_lines(const ReportSummary& summary, InputMode mode, std::size_t first,
                                        std::span<unsigned char> out);

}  // namespace t2m
