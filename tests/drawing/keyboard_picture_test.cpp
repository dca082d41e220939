// The keyboard's picture: every key there is, at its place, with what it
// types alone and after shift, and no key where the keyboard has none.
#include "drawing/keyboard_picture.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "keyboard/key_characters.h"

using namespace t2m;

namespace {

std::string picture()
{
    // The buffer is static to keep it off the stack. The writer runs while the string's arguments
    // are evaluated, before any character is copied, so the string gets the finished picture, or
    // nothing if the size is 0.
    static char text[KEYBOARD_PICTURE_CAPACITY];
    return std::string(text, write_keyboard_picture(text));
}

// The key drawn with `id`, from its opening to its closing tag; empty when there is none.
std::string key_drawing(const std::string& svg, int group, int line)
{
    // The closing quote belongs to the search: without it, looking for key-1-1 would also find
    // key-1-10.
    const std::string opening = "<g id=\"key-" + std::to_string(group) + "-" + std::to_string(line) + "\"";
    const std::size_t start = svg.find(opening);
    if (start == std::string::npos)
        return "";
    // Cuts at the first closing tag after the opening, which relies on a key's group holding no
    // group of its own.
    return svg.substr(start, svg.find("</g>", start) - start);
}

// The picture is XML, so a key that types '<' is expected as "&lt;". The patterns below read a
// label up to the next raw '<', and escaping is what lets such a label be read whole.
std::string xml_text(char character)
{
    switch (character) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    default: return std::string(1, character);
    }
}

TEST(KeyboardPicture, HoldsEveryKeyWithItsCharacters)
{
    const std::string svg = picture();
    ASSERT_FALSE(svg.empty());
    int drawn = 0;
    for (int group = 0; group < KEY_GROUP_COUNT; ++group) {
        for (int line = 0; line < 16; ++line) {
            SCOPED_TRACE("group " + std::to_string(group) + ", line " + std::to_string(line));
            const KeyCharacters& key = KEY_CHARACTERS[key_slot(group, line)];
            const std::string drawing = key_drawing(svg, group, line);
            if (key.role == KeyRole::Absent) {
                // An absent key must have no group at all, not merely an empty one.
                EXPECT_EQ(drawing, "");
                continue;
            }
            ++drawn;
            std::smatch alone;
            // ASSERT, because the label is used below and would mean nothing without a match. The
            // class may carry further names after kb-alone.
            ASSERT_TRUE(std::regex_search(drawing, alone, std::regex("class=\"kb-alone[^\"]*\"[^>]*>([^<]*)<")));
            std::smatch shifted;
            const bool has_shifted = std::regex_search(drawing, shifted, std::regex("class=\"kb-shifted\"[^>]*>([^<]*)<"));
            switch (key.role) {
            case KeyRole::Character:
                EXPECT_NE(drawing.find("kb-character"), std::string::npos);
                // Space and new line have no visible form, so the first is spelled out and the
                // second drawn as an arrow, U+21B5, whose UTF-8 bytes are E2 86 B5.
                EXPECT_EQ(alone[1], key.alone == ' '    ? std::string("space")
                                    : key.alone == '\n' ? std::string("\xE2\x86\xB5")
                                                        : xml_text(key.alone));
                // Checked both ways: a shifted label must be there when the layout has one and
                // must be missing when it has none.
                EXPECT_EQ(has_shifted, key.shifted != 0);
                if (key.shifted != 0) {
                    EXPECT_EQ(shifted[1], xml_text(key.shifted));
                }
                // Only a key whose lower-case character differs from what it types alone has to
                // mention it.
                if (key.alone != key.lower) {
                    EXPECT_NE(drawing.find(std::string(", ") + key.lower + " in lower case"), std::string::npos);
                }
                break;
            case KeyRole::Shift:
                EXPECT_NE(drawing.find("kb-shift"), std::string::npos);
                EXPECT_EQ(alone[1], "shift");
                break;
            case KeyRole::CaseA:
            case KeyRole::CaseB:
                EXPECT_NE(drawing.find("kb-case"), std::string::npos);
                EXPECT_EQ(alone[1], key.role == KeyRole::CaseA ? "case A" : "case B");
                break;
            // Not reached, since absent keys were passed over above; it keeps every role named in
            // the switch.
            case KeyRole::Absent:
                break;
            }
        }
    }
    // Counts the layout's keys, so a key lost from the table itself is noticed even if the picture
    // agrees with it.
    EXPECT_EQ(drawn, 50);
}

TEST(KeyboardPicture, WritesNothingWithoutRoomForAllOfIt)
{
    const std::size_t size = picture().size();
    static char text[KEYBOARD_PICTURE_CAPACITY];
    // Exactly the picture's length is one too few, and the result must be 0, not a picture cut
    // short.
    EXPECT_EQ(write_keyboard_picture(std::span<char>(text, size)), 0u);  // no room for the final zero
    // One more character is enough. The returned size leaves out the final zero, so it equals the
    // length measured with the full buffer.
    EXPECT_EQ(write_keyboard_picture(std::span<char>(text, size + 1)), size);
}

}  // namespace
