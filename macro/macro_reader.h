// Reading a key macro: the header's check and the words of each record
// (the layout is in macro_format.h). What the events mean is not read here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "macro/macro_format.h"

namespace t2m {

// What is wrong with the framing of a macro.
enum class MacroFault : std::uint8_t {
    None = 0,
    ShortHeader = 1,        // the file ends within the 16-byte header
    WrongSignature = 2,     // the file does not start with "Ixo-KeyMacro"
    HeaderWordNotZero = 3,  // the word after the signature is not 0
    WrongTag = 4,           // a record's tag is not EVENT_TAG
    PartialRecord = 5,      // the file ends within a record
};

struct MacroHeaderCheck {
    MacroFault fault;
    std::size_t offset;  // where the fault is: 0, or 12 for the header word
    std::uint32_t word;  // the header word found, or the file's size when it is short
};

// The four bytes at `in`, least significant first.
constexpr std::uint32_t read_word(const unsigned char* in)
{
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Checks the header. `start` holds the first MACRO_HEADER_SIZE bytes of the
// file, or the whole file when it is shorter.
MacroHeaderCheck check_macro_header(std::span<const unsigned char> start);

}  // namespace t2m
