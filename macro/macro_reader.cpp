// Reading a key macro: the header's check.
#include "macro/macro_reader.h"

#include <cstring>

namespace t2m {

MacroHeaderCheck check_macro_header(std::span<const unsigned char> start)
{
    // The size comes first, because the signature compare and the word read below need all 16
    // bytes. A 10-byte file gives ShortHeader with word 10, even if its bytes do not match the
    // signature.
    if (start.size() < MACRO_HEADER_SIZE)
        return {MacroFault::ShortHeader, 0, static_cast<std::uint32_t>(start.size())};
    if (std::memcmp(start.data(), MACRO_SIGNATURE, sizeof MACRO_SIGNATURE) != 0)
        return {MacroFault::WrongSignature, 0, 0};
    const std::uint32_t header_word = read_word(start.data() + MACRO_HEADER_WORD_OFFSET);
    if (header_word != 0)
        return {MacroFault::HeaderWordNotZero, MACRO_HEADER_WORD_OFFSET, header_word};
    return {MacroFault::None, 0, 0};
}

}  // namespace t2m
