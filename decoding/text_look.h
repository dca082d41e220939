// What a text read as 8-bit looks like it really is, for one hint line: UTF-8
// (a valid sequence of two bytes or more), or UTF-16 without a byte-order
// mark (a zero byte at every other place). Pure functions of the bytes; the
// caller says the line.
#pragma once

#include <cstddef>
#include <span>

namespace t2m {

// Where the first valid UTF-8 sequence of two bytes or more begins in
// `bytes`: `found` and its offset `at`. Otherwise `at` is where a sequence
// that the end of `bytes` cuts short begins, one that more bytes may make
// valid (bytes.size() when there is none): the caller looks again from
// there with the bytes that follow. With `at_end`, no more bytes follow.
struct Utf8Sign {
    bool found;
    std::size_t at;
};

Utf8Sign find_utf8_sign(std::span<const unsigned char> bytes, bool at_end);

// How many bytes of a text's start are judged for UTF-16 without a mark:
// the first block the command reads, or the whole text when it is shorter.
inline constexpr std::size_t UTF16_LOOK_SIZE = 64 * 1024;

// The zero bytes of a text's start, taken a pair of bytes at a time as the
// bytes come, so that the judgement never depends on how they were cut.
struct ZeroPattern {
    std::size_t paired = 0;  // bytes taken, in whole pairs
    bool zero_at_even = true;
    bool zero_at_odd = true;
};

// Takes the whole pairs of `start` (the text's first bytes, all of them
// seen so far) past those already taken, up to UTF16_LOOK_SIZE.
void take_zero_pattern(ZeroPattern& pattern, std::span<const unsigned char> start);

// True when no more bytes can make the text look like UTF-16: a pair with
// no zero byte in it has been seen, or all UTF16_LOOK_SIZE bytes have.
bool zero_pattern_settled(const ZeroPattern& pattern);

// True when the start of a text without a byte-order mark (UTF16_LOOK_SIZE
// bytes of it, or all of a shorter text) has four bytes or more and a zero
// byte at every even place or at every odd one, and not everywhere: UTF-16
// of mostly Latin text, missing its mark.
bool looks_like_unmarked_utf16(const ZeroPattern& pattern);

}  // namespace t2m
