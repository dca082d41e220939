// What a text read as 8-bit looks like it really is, for one hint line: UTF-8
// (a valid sequence of two bytes or more), or UTF-16 without a byte-order
// mark (a zero byte at every other place). Pure functions of the bytes; the
// caller says the line.
#pragma once

#include <cstddef>
#include <span>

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

// True when the first block of a text without a byte-order mark has four
// bytes or more and a zero byte at every even place or at every odd one, and
// not everywhere: UTF-16 of mostly Latin text, missing its mark.
bool looks_like_unmarked_utf16(std::span<const unsigned char> first_block);
