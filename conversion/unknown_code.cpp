// The line that reports a unit without a row in the character table.
#include "conversion/unknown_code.h"

#include <cstring>

// Builds the line piece by piece at `out`, unchecked, and returns the position after it; the
// caller must provide up to 26 bytes.
unsigned char* write_unknown_code_line(unsigned char* out, std::uint16_t unit, InputMode mode)
{
    static constexpr char PREFIX[] = "Unknown code: ";
    static constexpr char SEPARATOR[] = " <-> ";
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

    // The - 1 keeps the literal's terminating zero out.
    std::memcpy(out, PREFIX, sizeof PREFIX - 1);
    out += sizeof PREFIX - 1;
    *out++ = static_cast<unsigned char>(unit & 0xFF);
    std::memcpy(out, SEPARATOR, sizeof SEPARATOR - 1);
    out += sizeof SEPARATOR - 1;
    const int digit_count = mode == InputMode::Byte ? 2 : 4;
    // Highest digit first: 0xE9 in byte mode gives E, then 9.
    for (int digit = digit_count - 1; digit >= 0; --digit)
        *out++ = static_cast<unsigned char>(HEX_DIGITS[(unit >> (4 * digit)) & 0xF]);
    *out++ = 'h';
    *out++ = '\n';
    return out;
}
