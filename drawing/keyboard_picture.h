// A picture of the keyboard as SVG, drawn from the layout: the four groups
// in their lines, each key with what it types alone and after shift, the
// shift and case keys marked for what they are. The page shows it and the
// format reference holds a copy, so both draw the keyboard the code has.
#pragma once

#include <cstddef>
#include <span>

namespace t2m {

// Room enough for the whole picture.
inline constexpr std::size_t KEYBOARD_PICTURE_CAPACITY = 64 * 1024;

// Writes the picture into `out`; returns its size, or 0 when `out` has not
// room for it. Each key is a group with the id "key-GROUP-LINE" and the
// class "kb-key" and one of "kb-character", "kb-shift", "kb-case"; the
// element with the class "kb-alone" holds what the key types on its own, the
// one with "kb-shifted" what it types after shift.
std::size_t write_keyboard_picture(std::span<char> out);

}  // namespace t2m
