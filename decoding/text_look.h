// What a text read as 8-bit looks like it really is, for one hint line: UTF-8
// (a valid sequence of two bytes or more), or UTF-16 without a byte-order
// mark, and in which byte order. Pure functions of the bytes; the caller
// says the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "decoding/input_mode.h"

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

// How far into the text a CJK text in UTF-16 has shown a byte that no 8-bit
// text holds (a zero, a control): in its line ends, spaces and digits, its
// ideographic comma and full stop. Past it, an 8-bit text is settled.
inline constexpr std::size_t UTF16_CONTROL_LOOK_SIZE = 512;

// How many bytes at the start must be free of stray characters (an emoji, a
// sign, a letter of another script), and how rare they must be after that:
// one unit in UTF16_STRAY_SHARE at most.
inline constexpr std::size_t UTF16_CLEAN_LOOK_SIZE = 128;
inline constexpr std::size_t UTF16_STRAY_SHARE = 32;

// What the start of a text shows of UTF-16, taken a pair of bytes at a time
// as the bytes come, so that the judgement never depends on how they were
// cut. Places are 0 for the even ones and 1 for the odd ones; byte orders
// are 0 for little-endian (high bytes at odd places) and 1 for big-endian.
struct Utf16Look {
    std::size_t paired = 0;  // bytes taken, in whole pairs
    // At each place: the values 00-21 seen (bit v for value v), since a
    // small script's high bytes are all small; whether a greater byte has
    // been seen, whether in the clean start, and how many after it; how
    // many bytes 01-1F that no 8-bit text holds.
    std::uint64_t small_values[2] = {0, 0};
    bool large_value[2] = {false, false};
    bool early_large_value[2] = {false, false};
    std::uint32_t late_large_values[2] = {0, 0};
    std::uint32_t controls[2] = {0, 0};
    // A zero or such a control within the first UTF16_CONTROL_LOOK_SIZE bytes.
    bool early_control = false;
    // In each byte order: whether a unit beyond ASCII, Latin-1 and the
    // blocks that CJK texts are written in has been seen in the clean
    // start, and how many after it; how many units lie in those blocks, and
    // how many of those hold a byte beyond ASCII (80-FF).
    bool early_stray_unit[2] = {false, false};
    std::uint32_t late_stray_units[2] = {0, 0};
    std::uint32_t cjk_units[2] = {0, 0};
    std::uint32_t cjk_units_beyond_ascii[2] = {0, 0};
    // Whether the bytes up to `utf8_checked` are valid UTF-8, with a
    // sequence of two bytes or more: Cyrillic in UTF-8 reads as Hangul.
    std::size_t utf8_checked = 0;
    bool utf8_valid = true;
    bool utf8_sequence = false;
};

// Takes the whole pairs of `start` (the text's first bytes, all of them
// seen so far) past those already taken, up to UTF16_LOOK_SIZE.
void take_utf16_look(Utf16Look& look, std::span<const unsigned char> start);

// True when no more bytes can make the text look like UTF-16, in either
// byte order, or when all UTF16_LOOK_SIZE bytes have been taken. An 8-bit
// text without a zero byte or a control is settled within its first line or
// so, and at its UTF16_CONTROL_LOOK_SIZE-th byte at the latest.
bool utf16_look_settled(const Utf16Look& look);

// The byte order that the start of a text without a byte-order mark
// (UTF16_LOOK_SIZE bytes of it, or all of a shorter text) looks like UTF-16
// in: InputMode::Utf16Le or Utf16Be, or InputMode::Byte when it looks like
// neither. The first of these that holds:
// - mostly Latin: four bytes or more, a zero at every high place, not at
//   every place;
// - UTF-8, no UTF-16: valid UTF-8 with a sequence of two bytes or more;
// - a small script (Cyrillic, Greek, Hebrew, Arabic, Indic, Thai...): eight
//   bytes or more; at the high places the values 00-21 only, besides 00, 20
//   and 21 at most two, and among them a zero or a control that no 8-bit
//   text holds; a greater byte at a low place. Where the text may also be
//   CJK in the other byte order, four such controls at the high places;
// - CJK (kana, ideographs, Hangul): eight bytes or more; every unit in
//   ASCII, Latin-1 or the blocks CJK texts are written in, and a quarter at
//   least of those beyond Latin-1 holding a byte beyond ASCII; a zero or
//   such a control early on; and no such reading in the other byte order.
// After the clean start, a few stray units break neither rule.
InputMode unmarked_utf16_mode(const Utf16Look& look);

}  // namespace t2m
