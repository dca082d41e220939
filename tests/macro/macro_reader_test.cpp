// The macro header's check.
#include "macro/macro_reader.h"

#include <string>

#include <gtest/gtest.h>

using namespace t2m;

namespace {

// Checks the reading side of the macro header and the byte order of words. Each row gives the
// start of a file and the fault, offset and word that check_macro_header must report for it. With
// a short header the word is the file's size, and with a bad header word it is that word, found at
// offset 12.
TEST(MacroReader, HeaderChecks)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        // A std::string with its own length, since the rows hold zero bytes that would end a C
        // string early.
        std::string start;
        MacroFault fault;
        std::size_t offset;
        std::uint32_t word;
    } cases[] = {
        {"good", "Ixo-KeyMacro\0\0\0\0"s, MacroFault::None, 0, 0},
        {"empty", ""s, MacroFault::ShortHeader, 0, 0},
        {"signature alone", "Ixo-KeyMacro"s, MacroFault::ShortHeader, 0, 12},
        {"one byte short", "Ixo-KeyMacro\0\0\0"s, MacroFault::ShortHeader, 0, 15},
        {"lower-case signature", "ixo-keymacro\0\0\0\0"s, MacroFault::WrongSignature, 0, 0},
        {"zero in the signature", "Ixo-KeyMacr\0\0\0\0\0"s, MacroFault::WrongSignature, 0, 0},
        {"header word 1", "Ixo-KeyMacro\1\0\0\0"s, MacroFault::HeaderWordNotZero, 12, 1},
        {"header word, high byte", "Ixo-KeyMacro\0\0\0\x80"s, MacroFault::HeaderWordNotZero, 12, 0x80000000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const MacroHeaderCheck check =
            check_macro_header({reinterpret_cast<const unsigned char*>(row.start.data()), row.start.size()});
        EXPECT_EQ(check.fault, row.fault);
        EXPECT_EQ(check.offset, row.offset);
        EXPECT_EQ(check.word, row.word);
    }
}

TEST(MacroReader, WordsAreLittleEndian)
{
    // The high bit is set in the first word's last byte, so a reader that took bytes in the wrong
    // order would give 0x01000080.
    const unsigned char bytes[] = {0x01, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x01};
    EXPECT_EQ(read_word(bytes), 0x80000001u);
    EXPECT_EQ(read_word(bytes + 4), 0x01000040u);
}

}  // namespace
