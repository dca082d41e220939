// The line that reports a unit without a row in the character table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/input_mode.h"

// "Unknown code: " + 1 byte + " <-> " + 4 digits + "h\n".
inline constexpr std::size_t MAX_UNKNOWN_CODE_LINE_SIZE = 14 + 1 + 5 + 4 + 2;

// Writes the report for `unit` and returns the position after it. The
// character position holds one raw byte, the unit's low 8 bits, whatever its
// value (a zero byte or a line feed included). The code follows as two
// upper-case hex digits in byte mode and four in the UTF-16 modes. The line
// ends in a bare line feed; the error stream turns it into the platform's
// line end.
unsigned char* write_unknown_code_line(unsigned char* out, std::uint16_t unit, InputMode mode);
