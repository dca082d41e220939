// A name as a POSIX shell reads it back.
#include "decoding/shell_word.h"

#include <cstring>

#include "decoding/utf8.h"

namespace t2m {

namespace {

// What a character shows as in a shell word: as it is, in single quotes, or
// as an escape.
enum class NameCharacter : int {
    Plain = 0,
    Quoted = 1,
    Escaped = 2,
};

// The test for an invalid byte must come first: its flag lies above 0x80, so the next test would
// take it for a plain character beyond ASCII. DEL and U+0080 to U+009F count as control characters
// too.
NameCharacter kind_of(char32_t code)
{
    if (is_invalid_byte(code) || code < 0x20 || (code >= 0x7F && code < 0xA0))
        return NameCharacter::Escaped;
    if (code >= 0x80 || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return NameCharacter::Plain;
    // Only 0x20 to 0x7E gets here. A code of 0 would match the string's own terminating zero, but
    // it has already gone out as Escaped.
    return std::strchr(",._+@%/-", static_cast<int>(code)) != nullptr ? NameCharacter::Plain : NameCharacter::Quoted;
}

char* write_text(char* out, const char* text)
{
    const std::size_t size = std::strlen(text);
    std::memcpy(out, text, size);
    return out + size;
}

// One byte inside $'...'.
char* write_escape(char* out, unsigned char byte)
{
    switch (byte) {
    case '\n':
        return write_text(out, "\\n");
    case '\t':
        return write_text(out, "\\t");
    case '\r':
        return write_text(out, "\\r");
    default:
        constexpr char DIGITS[] = "0123456789ABCDEF";
        // The two digits are the byte's high and low halves, so 0x1B gives \x1B. The closing 0 is
        // there for write_text, which measures its text with strlen.
        const char escape[5] = {'\\', 'x', DIGITS[byte >> 4], DIGITS[byte & 0xF], 0};
        return write_text(out, escape);
    }
}

}  // namespace

std::size_t write_shell_word(const char* name, std::size_t size, char* out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    // An empty name starts as not plain, so it reaches the quoting below instead of being written
    // as nothing.
    bool plain = size > 0;
    for (std::size_t at = 0; at < size && plain;) {
        const Utf8Step step = decode_utf8(bytes + at, size - at, true);
        plain = kind_of(step.unit) == NameCharacter::Plain;
        at += step.size;
    }
    if (plain) {
        std::memcpy(out, name, size);
        return size;
    }
    char* const start = out;
    bool in_quotes = false;
    if (size == 0)
        out = write_text(out, "''");
    for (std::size_t at = 0; at < size;) {
        const Utf8Step step = decode_utf8(bytes + at, size - at, true);
        const NameCharacter kind = kind_of(step.unit);
        // Neither a quote nor an escape can stand inside single quotes, so an open pair is closed
        // first and reopened by the next ordinary character. For a'b the output grows as 'a' then
        // \' then 'b', giving 'a'\''b'.
        const bool leaves_quotes = kind == NameCharacter::Escaped || step.unit == '\'';
        if (leaves_quotes && in_quotes)
            *out++ = '\'';
        else if (!leaves_quotes && !in_quotes)
            *out++ = '\'';
        in_quotes = !leaves_quotes;
        if (step.unit == '\'') {
            out = write_text(out, "\\'");
        } else if (kind == NameCharacter::Escaped) {
            // Escapes in a row share one $'...'.
            out = write_text(out, "$'");
            // Starts on the character just classified, so it runs at least once and moves `at`
            // itself; that is why the `continue` below skips the common advance.
            while (at < size) {
                const Utf8Step next = decode_utf8(bytes + at, size - at, true);
                if (kind_of(next.unit) != NameCharacter::Escaped)
                    break;
                for (std::size_t i = 0; i < next.size; ++i)
                    out = write_escape(out, bytes[at + i]);
                at += next.size;
            }
            *out++ = '\'';
            continue;
        } else {
            std::memcpy(out, bytes + at, step.size);
            out += step.size;
        }
        at += step.size;
    }
    if (in_quotes)
        *out++ = '\'';
    return static_cast<std::size_t>(out - start);
}

}  // namespace t2m
