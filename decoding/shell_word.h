// A name (a file's, as the commands were given it) written as one word that
// a POSIX shell reads back as the same bytes, for messages that name it.
#pragma once

#include <cstddef>

namespace t2m {

// The most bytes write_shell_word writes for a name of `size` bytes: nine
// for a byte ('$'\xHH'' between quoted characters), and the quotes.
constexpr std::size_t max_shell_word_size(std::size_t size)
{
    return 9 * size + 2;
}

// Writes `name` (`size` bytes, any bytes) to `out` as it is when it holds
// nothing a shell would take apart (letters, digits, , . _ + @ % / - and any
// character beyond ASCII), otherwise in single quotes, where a backslash is
// itself, a quote is '\'' and a control character or a byte of no UTF-8
// character is a $'...' escape ($'\n', $'\t', $'\r', $'\xHH'). A colon is
// quoted too, so that it never looks like a message's own. An empty name is
// ''. Returns the bytes written; `out` has room for max_shell_word_size(size).
std::size_t write_shell_word(const char* name, std::size_t size, char* out);

}  // namespace t2m
