// Ranges of code points, the form in which the generated tables keep sets of
// characters.
#pragma once

#include <algorithm>
#include <span>

namespace t2m {

struct CodeRange {
    char32_t first;
    char32_t last;  // included
};

// Whether `code` lies in one of `ranges`, which ascend and do not overlap.
constexpr bool in_ranges(std::span<const CodeRange> ranges, char32_t code)
{
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), code,
                                        [](char32_t value, const CodeRange& range) { return value < range.first; });
    return after != ranges.begin() && code <= (after - 1)->last;
}

}  // namespace t2m
