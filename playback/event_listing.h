// The listing of a macro's records, one aligned line each, for reading and
// for grep, cut and awk:
//
//         OFFSET  EVENT     ACTION   G   L  KEY       TYPES
//              0  header
//             16  01020020  press    2   5  H         -
//             24  00020020  release  2   5  H         'H'
//
// The offset is the record's byte offset in decimal; the event word is in
// hex; then press or release, the key's group and line, its name, and what
// the record does, always one word: on the release that completes a
// character that character in single quotes ('\'' for an apostrophe), or
// space or newline; on the release that completes a case toggle lower-case
// or upper-case; on a record whose tag is wrong tag=0x...; otherwise -. A
// word that names no key has - for its group, line and key. So every record
// line has seven fields. The first problem gets a line of its own after its
// record, with "error:" in place of the event; every record is listed, those
// after the problem too, with - for what they do, as they are not played. A
// file shorter than the header has no header line, only its problem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "playback/player.h"

namespace t2m {

// The digits of the largest 64-bit offset.
inline constexpr std::size_t MAX_OFFSET_DIGITS = 20;

// The most bytes one record's line takes, and the problem's line: the
// offset, "  error: ", the problem and a line feed.
inline constexpr std::size_t MAX_LISTING_LINE_SIZE = 80;
inline constexpr std::size_t MAX_LISTING_PROBLEM_SIZE = MAX_OFFSET_DIGITS + 9 + MAX_PROBLEM_TEXT_SIZE + 1;

struct EventListing {
    char offset_text[MAX_OFFSET_DIGITS];  // the offset of the next record in decimal, right-aligned in 12 places or more
    std::uint8_t offset_size;
};

// Sets the offset of the next record to be listed; list_header sets it too.
void set_listing_offset(EventListing& listing, std::uint64_t offset);

// Plays and lists the header: a line for it, and one for its problem if it
// has one. `start` is as for play_header. Needs MAX_LISTING_LINE_SIZE +
// MAX_LISTING_PROBLEM_SIZE bytes of room.
unsigned char* list_header(Player& player, EventListing& listing, std::span<const unsigned char> start,
                           unsigned char* out);

// Plays and lists whole records, the first at `player.offset`. Once the
// player has met a problem the records are only listed. Needs
// MAX_LISTING_LINE_SIZE bytes of room per record and MAX_LISTING_PROBLEM_SIZE
// more. Moves `player.offset` past the records.
unsigned char* list_records(Player& player, EventListing& listing, std::span<const unsigned char> records,
                            unsigned char* out);

// Ends the playback as finish_playback does and lists a problem found there.
unsigned char* list_end(Player& player, std::size_t trailing_bytes, unsigned char* out);

}  // namespace t2m
