// The format reference (docs/format.md) against the code: its example dump is
// the macro that the converter writes for the example's text, and its table
// of keys is the keyboard's, with the event words and the shifted characters.
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "keyboard/key_characters.h"
#include "drawing/keyboard_picture.h"
#include "macro/macro_writer.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

// A file that cannot be opened reads as empty text, so it shows up in the tests as missing content
// and not as an error of its own.
std::string read_file(const char* path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(FormatReference, ExampleDumpIsWhatTheConverterWrites)
{
    std::istringstream lines(read_file(FORMAT_REFERENCE_PATH));
    Bytes shown;
    std::size_t expected_offset = 0;
    bool in_dump = false;
    // A decimal offset, two spaces, exactly eight lower-case hex bytes, two spaces and a remark. A
    // row of any other shape is skipped and its bytes are then missing from the comparison.
    const std::regex dump_line(R"(^ *(\d+)  ((?:[0-9a-f]{2} ){7}[0-9a-f]{2})  .+$)");
    for (std::string line; std::getline(lines, line);) {
        // The dump begins at its marker. A bare fence ends it only once bytes have been read, so
        // that an opening fence is not taken for the closing one.
        if (line.rfind("<!-- dump:", 0) == 0)
            in_dump = true;
        else if (in_dump && line == "```" && !shown.empty())
            break;
        std::smatch match;
        if (!in_dump || !std::regex_match(line, match, dump_line))
            continue;
        // Rows must run 0, 8, 16 and so on, which catches a row left out, repeated or misnumbered.
        EXPECT_EQ(std::stoul(match[1]), expected_offset) << line;
        expected_offset += 8;
        std::istringstream bytes(match[2]);
        // Read into an unsigned because extraction into an unsigned char would take one character,
        // '4' of "48", and not the number.
        for (unsigned byte = 0; bytes >> std::hex >> byte;)
            shown.push_back(static_cast<unsigned char>(byte));
    }

    // The header is written apart, as convert_all gives only the records that follow it. The
    // vector has its full size first because write_header fills memory that must already exist.
    Bytes written(MACRO_HEADER_SIZE);
    write_header(written.data());
    const Bytes records = convert_all(InputMode::Byte, bytes_of("Hi!\n")).macro;
    written.insert(written.end(), records.begin(), records.end());
    EXPECT_EQ(shown, written);
}

TEST(FormatReference, TableOfKeysIsTheKeyboard)
{
    std::istringstream lines(read_file(FORMAT_REFERENCE_PATH));
    // | group | line | `name` | types alone | `press` | `release` | `shifted` or nothing |
    const std::regex key_row(
        R"(^\| (\d+) \| (\d+) \| `([^`]+)` \| [^|]+ \| `([0-9A-F]{8})` \| `([0-9A-F]{8})` \| (?:`(.)`)? *\|$)");
    // Both sides become lines of the form "group line name press release [shifted]". As sets they
    // compare without regard to the order of rows, and a row listed twice counts once.
    std::set<std::string> shown;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, key_row))
            shown.insert(match[1].str() + " " + match[2].str() + " " + match[3].str() + " " + match[4].str() + " " +
                         match[5].str() + " [" + match[6].str() + "]");
    }

    std::set<std::string> keyboard;
    for (int group = 0; group < KEY_GROUP_COUNT; ++group) {
        for (int line = 0; line < 16; ++line) {
            const KeyCharacters& key = KEY_CHARACTERS[key_slot(group, line)];
            if (key.role == KeyRole::Absent)
                continue;
            char words[32];
            // The press word is the release word with KEY_DOWN added. Eight upper-case digits
            // match what the row pattern accepts.
            std::snprintf(words, sizeof words, "%08X %08X", key_code(group, line) | KEY_DOWN, key_code(group, line));
            // A key without a shifted character must give an empty string, to match the empty
            // brackets of a row whose last cell is blank. A string made of the zero itself would
            // hold one character and never match.
            const std::string shifted = key.shifted != 0 ? std::string(1, key.shifted) : "";
            keyboard.insert(std::to_string(group) + " " + std::to_string(line) + " " + key.name + " " + words + " [" +
                            shifted + "]");
        }
    }
    // Each line carries its group and line number, so no two keys merge and the size is the number
    // of keys.
    EXPECT_EQ(keyboard.size(), 50u);
    EXPECT_EQ(shown, keyboard);
}

TEST(FormatReference, KeyboardPictureIsDrawnFromTheLayout)
{
    static char picture[KEYBOARD_PICTURE_CAPACITY];
    const std::size_t size = write_keyboard_picture(picture);
    // The writer returns 0 when the picture does not fit, so this tells a buffer too small from an
    // outdated file.
    ASSERT_GT(size, 0u);
    EXPECT_EQ(read_file(KEYBOARD_PICTURE_PATH), std::string(picture, size))
        << "docs/keyboard.svg is not the layout's picture: build the target keyboard_picture_doc";
    EXPECT_NE(read_file(FORMAT_REFERENCE_PATH).find("![The keyboard](keyboard.svg)"), std::string::npos);
}

}  // namespace
