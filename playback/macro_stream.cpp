// A macro read as a stream.
#include "playback/macro_stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace t2m {

namespace {

// The buffer is emptied even when the sink refuses, so refused bytes are not offered again.
bool hand_on(MacroToText& reading)
{
    return hand_on_buffer(reading.out, reading.sink.take_output, reading.sink.context);
}

unsigned char* out_end(MacroToText& reading)
{
    return reading.out.data + reading.out.size;
}

// The players and listers return the position after their last byte; this turns it back into the
// buffer's size. Without it the next step would write over their output.
void set_out_end(MacroToText& reading, const unsigned char* end)
{
    reading.out.size = static_cast<std::size_t>(end - reading.out.data);
}

// How many records the output has room for now.
std::size_t records_with_room(const MacroToText& reading)
{
    const std::size_t room = buffer_room(reading.out);
    if (reading.output != PlaybackOutput::Events)
        return room;  // a byte of text at most per record
    // The problem's room is set aside first, as any step may end in one. At exactly
    // PLAYBACK_OUTPUT_ROOM this gives 1 record, below it 0.
    return room < PLAYBACK_OUTPUT_ROOM ? 0 : (room - MAX_LISTING_PROBLEM_SIZE) / MAX_LISTING_LINE_SIZE;
}

// Plays or lists whole records, handing the output on whenever it is full.
bool read_records(MacroToText& reading, std::span<const unsigned char> records)
{
    while (!records.empty() && !macro_reading_stopped(reading)) {
        const std::size_t fit = records_with_room(reading);
        // Handing on frees the whole capacity, which start_macro_to_text requires to fit a record
        // and a problem, so the next pass makes progress.
        if (fit == 0) {
            if (!hand_on(reading))
                return false;
            continue;
        }
        const std::span<const unsigned char> step = records.first(std::min(records.size(), fit * MACRO_RECORD_SIZE));
        switch (reading.output) {
        case PlaybackOutput::Text:
            set_out_end(reading, play_records(reading.player, step, out_end(reading)));
            break;
        case PlaybackOutput::Check:
            (void)play_records(reading.player, step, nullptr);  // the text is not kept
            break;
        case PlaybackOutput::Events:
            set_out_end(reading, list_records(reading.player, reading.listing, step, out_end(reading)));
            break;
        }
        records = records.subspan(step.size());
    }
    return true;
}

void read_header(MacroToText& reading)
{
    // The span is shorter than 16 bytes only when the input ended early. Clearing held_size
    // afterwards frees `held` for split records.
    const std::span<const unsigned char> start(reading.held, reading.held_size);
    if (reading.output == PlaybackOutput::Events)
        set_out_end(reading, list_header(reading.player, reading.listing, start, out_end(reading)));
    else
        (void)play_header(reading.player, start);
    reading.header_read = true;
    reading.held_size = 0;
}

// Moves up to `wanted` bytes in total from the front of `block` into `held`.
std::span<const unsigned char> hold(MacroToText& reading, std::span<const unsigned char> block, std::size_t wanted)
{
    // held_size must not be above `wanted`, or the subtraction wraps. With 3 bytes held, 8 wanted
    // and a block of 100, it takes 5 and returns the other 95.
    const std::size_t taken = std::min(block.size(), wanted - reading.held_size);
    std::memcpy(reading.held + reading.held_size, block.data(), taken);
    reading.held_size = static_cast<std::uint8_t>(reading.held_size + taken);
    return block.subspan(taken);
}

}  // namespace

MacroToText start_macro_to_text(PlaybackOutput output, OutputBuffer out, PlaybackSink sink)
{
    // Checked only in builds with assertions on. With less room, read_records could hand on an
    // empty buffer forever.
    assert(buffer_room(out) >= PLAYBACK_OUTPUT_ROOM && "room for a listed record and a problem");
    MacroToText reading{};
    reading.output = output;
    reading.out = out;
    reading.sink = sink;
    return reading;
}

bool macro_reading_stopped(const MacroToText& reading)
{
    // The listing does not stop at a problem, as it still has to show the records after it.
    return reading.player.has_problem && reading.output != PlaybackOutput::Events;
}

bool read_macro_block(MacroToText& reading, std::span<const unsigned char> block)
{
    if (!reading.header_read) {
        block = hold(reading, block, MACRO_HEADER_SIZE);
        if (reading.held_size < MACRO_HEADER_SIZE)
            return true;
        read_header(reading);
    }
    // Once the header is read, held bytes are the start of a record. They must be completed and
    // played before the rest of the block to keep the records in order.
    if (reading.held_size > 0) {
        block = hold(reading, block, MACRO_RECORD_SIZE);
        // A very small block may still not complete the record; it then waits in `held` for the
        // next one.
        if (reading.held_size < MACRO_RECORD_SIZE)
            return true;
        reading.held_size = 0;
        if (!read_records(reading, std::span(reading.held, MACRO_RECORD_SIZE)))
            return false;
    }
    // Whole records are played where they lie. Of 29 bytes, 24 are played and 5 are held for the
    // next block.
    const std::size_t whole = block.size() / MACRO_RECORD_SIZE * MACRO_RECORD_SIZE;
    if (!read_records(reading, block.first(whole)))
        return false;
    (void)hold(reading, block.subspan(whole), MACRO_RECORD_SIZE);
    // Handed on after the block even if the buffer is not full, so output does not wait for more
    // input.
    return hand_on(reading);
}

bool finish_macro_to_text(MacroToText& reading)
{
    // Empty input ends here too, and is reported as a header of 0 bytes.
    if (!reading.header_read) {
        read_header(reading);  // shorter than a header: the check says so
    } else if (reading.output == PlaybackOutput::Events) {
        // list_end may write a problem line without checking the room, so the room is made first.
        if (buffer_room(reading.out) < MAX_LISTING_PROBLEM_SIZE && !hand_on(reading))
            return false;
        set_out_end(reading, list_end(reading.player, reading.held_size, out_end(reading)));
    } else {
        finish_playback(reading.player, reading.held_size);
    }
    reading.held_size = 0;
    return hand_on(reading);
}

}  // namespace t2m
