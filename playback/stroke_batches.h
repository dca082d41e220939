// Strokes eight at a time: most of a macro is strokes (a key pressed and at
// once released), so the player checks and types them in batches with the
// processor's vector instructions, shifts and case toggles included, and
// leaves everything else (a problem, a record that begins no stroke) to the
// record-by-record path, which finds the same problem with the same words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace t2m {

inline constexpr std::size_t STROKE_BATCH_SIZE = 8;

// Plays whole batches of good strokes from `record` on, starting in stroke
// state `state` (stroke_table.h) and writing what they type to `text`
// unless `keep_text` is false (a check). Stops before the first stroke that
// is not good and before a batch that `end` cuts. Moves `record`, `text`
// and `state` past what it played; plays nothing where the processor lacks
// the instructions (AVX2). `text` has room for a character for each record
// up to `end`, as the player's caller gives it: a batch stores eight bytes
// at once, however few it types.
struct StrokeBatches {
    const unsigned char* record;
    unsigned char* text;
    std::uint8_t state;
    bool keep_text;
};
void play_stroke_batches(StrokeBatches& batches, const unsigned char* end);

}  // namespace t2m
