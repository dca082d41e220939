// The file of word lists that cutting text into words reads: the words of
// the scripts written without spaces between words, made at build time from
// the field's dictionaries by tools/word_lists.cpp, and mapped read-only by
// the commands (or handed to the library) as it is. Everything is
// little-endian and read a byte at a time, so that the file means the same
// on every machine and a file that is damaged is found out, never trusted.
//
//   header      WORD_FILE_HEADER_SIZE bytes: the magic, the version, the
//               number of lists, the file's size and a checksum of the entries
//   entries     WORD_LIST_ENTRY_SIZE bytes a list: its language ("th"), its
//               kind, where it is, its size and its checksum, so that a
//               list is checked only when a text first needs it
//   lists       each at a multiple of 8 from the file's start
//
// A list of the kind WORDS_OF_A_SCRIPT holds the words of one script as a
// trie of its letters, each letter a byte:
//
//   ranges      u32 count, then 8 × (u32 first code, u32 last code, u32
//               byte of the first): the codes that bytes 1..255 stand for
//   node count  u32; longest word u32 (in letters)
//   breaks      256 × u8: for each byte, BREAK_BEFORE where a word may start
//               at its letter, BREAK_AFTER where one may end after it,
//               ENDS_A_WORD where a word takes it along
//   samples     u32 each: where the children of every 32nd node begin
//   nodes       2 bytes each, breadth first from the root (node 0): the letter
//               that leads to it, and its number of children (bits 0-6) with
//               WORD_ENDS_HERE (bit 7) where a word ends at it
//
// The children of a node come one after the other, their letters ascending;
// those of node n begin at 1 plus the sum of the children of the nodes
// before n, which a sample gives for every 32nd.
#pragma once

#include <cstddef>
#include <cstdint>

namespace t2m {

inline constexpr unsigned char WORD_FILE_MAGIC[8] = {'T', '2', 'M', 'W', 'O', 'R', 'D', 'S'};
// Made one more whenever the layout changes: a file of another version is refused.
inline constexpr std::uint32_t WORD_FILE_VERSION = 1;

inline constexpr std::size_t WORD_FILE_HEADER_SIZE = 32;  // magic, version u32, list count u32, size u64, checksum u64
inline constexpr std::size_t WORD_LIST_ENTRY_SIZE = 32;   // language 8, kind u32, offset u32, size u32, 0 u32, checksum u64
inline constexpr std::size_t MOST_WORD_LISTS = 32;

inline constexpr std::uint32_t WORDS_OF_A_SCRIPT = 1;

inline constexpr std::size_t LETTER_RANGES = 8;
inline constexpr std::size_t SCRIPT_WORDS_HEADER_SIZE = 4 + 12 * LETTER_RANGES + 8 + 256;
inline constexpr std::size_t NODES_A_SAMPLE = 32;
inline constexpr unsigned WORD_ENDS_HERE = 0x80;
inline constexpr unsigned MOST_CHILDREN = 0x7F;

inline constexpr unsigned char BREAK_BEFORE = 1;
inline constexpr unsigned char BREAK_AFTER = 2;
inline constexpr unsigned char ENDS_A_WORD = 4;  // a sign a word takes along: Thai's ๆ, which says it again

inline std::uint32_t load_u32(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

inline std::uint64_t load_u64(const unsigned char* bytes)
{
    return std::uint64_t{load_u32(bytes)} | std::uint64_t{load_u32(bytes + 4)} << 32;
}

inline void store_u32(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void store_u64(unsigned char* bytes, std::uint64_t value)
{
    store_u32(bytes, static_cast<std::uint32_t>(value));
    store_u32(bytes + 4, static_cast<std::uint32_t>(value >> 32));
}

// The checksum of `size` bytes: four lanes of 64-bit words, multiplied
// and mixed, so that it runs at the pace of memory; a tail of fewer than
// 32 bytes a byte at a time.
inline std::uint64_t word_file_checksum(const unsigned char* bytes, std::size_t size)
{
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15u;
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32)
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint64_t mixed = (lanes[lane] ^ load_u64(bytes + at + 8 * lane)) * MULTIPLIER;
            lanes[lane] = mixed ^ (mixed >> 29);
        }
    std::uint64_t sum = size;
    for (const std::uint64_t lane : lanes)
        sum = (sum ^ lane) * MULTIPLIER;
    for (; at < size; ++at)
        sum = (sum ^ bytes[at]) * MULTIPLIER;
    return sum ^ (sum >> 32);
}

}  // namespace t2m
