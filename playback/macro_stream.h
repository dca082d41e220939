// A macro read as a stream: blocks of any size in, the text it types, its
// listing or nothing out. Holds the header until it is whole and a record
// split between blocks, plays or lists everything else where it lies, and
// hands its output on through a sink. It never touches the process streams
// and never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "macro/output_buffer.h"
#include "playback/event_listing.h"
#include "playback/player.h"

namespace t2m {

enum class PlaybackOutput : std::uint8_t {
    Text = 0,    // the text the macro types
    Events = 1,  // a line per record
    Check = 2,   // nothing: only the verdict
};

// Takes what was produced; returns false to stop the reading (an output that
// cannot be written).
struct PlaybackSink {
    void* context;
    TakeBytes take_output;
};

// The least room the output buffer must have: a listed record and a problem.
inline constexpr std::size_t PLAYBACK_OUTPUT_ROOM = MAX_LISTING_LINE_SIZE + MAX_LISTING_PROBLEM_SIZE;

struct MacroToText {
    Player player;
    EventListing listing;
    PlaybackOutput output;
    OutputBuffer out;
    PlaybackSink sink;
    bool header_read = false;
    // The header until it is whole; then the start of a record split between blocks.
    std::uint8_t held_size = 0;
    unsigned char held[MACRO_HEADER_SIZE];
};

// Starts a reading. `out` has at least PLAYBACK_OUTPUT_ROOM bytes of room.
MacroToText start_macro_to_text(PlaybackOutput output, OutputBuffer out, PlaybackSink sink);

// Reads all of `block`: checks the header once it is whole, then plays (or
// lists) the records, and hands on what they produced. Once the player has
// met a problem, the text and the check take nothing more; the listing lists
// on. Returns false once the sink has refused.
bool read_macro_block(MacroToText& reading, std::span<const unsigned char> block);

// True when more input would change nothing: a problem stopped the text or
// the check.
bool macro_reading_stopped(const MacroToText& reading);

// Ends the input: checks a header shorter than 16 bytes, then finds a
// partial record, or a key, a shift or a case toggle left unfinished, or the
// keyboard left in lower case, and hands on what that produced. Returns
// false if the sink refused.
bool finish_macro_to_text(MacroToText& reading);

}  // namespace t2m
