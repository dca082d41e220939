// Draws the keyboard as SVG: rows are the groups, top to bottom 3 to 0, as
// the letters stand on a QWERTY keyboard; columns are the lines, with the
// digit and operator block (lines 10-13) set apart.
#include "drawing/keyboard_picture.h"

#include <cstdarg>
#include <cstdio>

#include "keyboard/key_characters.h"

namespace t2m {

namespace {

constexpr int KEY_SIZE = 52;
constexpr int KEY_GAP = 6;
constexpr int BLOCK_GAP = 22;  // between the letter lines and the digit block
constexpr int LEFT = 76;       // room for the group names
constexpr int TOP = 26;        // room for the line numbers
constexpr int LEGEND = 58;     // room for the legend below the keys
constexpr int FIRST_BLOCK_LINE = 10;

constexpr int key_x(int line)
{
    return LEFT + line * (KEY_SIZE + KEY_GAP) + (line >= FIRST_BLOCK_LINE ? BLOCK_GAP : 0);
}
// Groups count upwards while SVG's y grows downwards, so the highest group gets the top row at
// TOP.
constexpr int key_y(int group)
{
    return TOP + (KEY_GROUP_COUNT - 1 - group) * (KEY_SIZE + KEY_GAP);
}
constexpr int WIDTH = key_x(KEY_LINE_COUNT - 1) + KEY_SIZE + KEY_GAP;
constexpr int HEIGHT = key_y(0) + KEY_SIZE + LEGEND;

// `size` counts the text written so far, without a terminating zero. `full` is never cleared once
// set, so a picture that lost a piece cannot go on with later ones.
struct Writer {
    std::span<char> out;
    std::size_t size;
    bool full;
};

// Appends formatted text, or sets `full` if it does not fit. vsnprintf returns the length without
// the terminating zero but needs room for it, so 10 characters need 11 free bytes; hence >= in the
// test. The next call overwrites that zero.
[[gnu::format(printf, 2, 3)]] void put(Writer& writer, const char* format, ...)
{
    if (writer.full)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    const int written =
        std::vsnprintf(writer.out.data() + writer.size, writer.out.size() - writer.size, format, arguments);
    va_end(arguments);
    if (written < 0 || static_cast<std::size_t>(written) >= writer.out.size() - writer.size)
        writer.full = true;
    else
        writer.size += static_cast<std::size_t>(written);
}

// A character as SVG text: the three that XML reserves escaped.
const char* shown(char character, char (&text)[2])
{
    // The result is either a literal or the caller's `text`, so it must be used before that buffer
    // is filled again or goes out of scope.
    switch (character) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    default:
        text[0] = character;
        text[1] = 0;
        return text;
    }
}

// What a key types, for its tooltip and its label.
struct KeyWords {
    const char* kind;   // the class after kb-key
    const char* label;  // on the key
    const char* title;  // what it does, in words
};

// For an ordinary character the label may point into `label`, so that buffer must live as long as
// the result. A null title tells put_key to make up the tooltip from the key's characters.
KeyWords words_of(const KeyCharacters& key, char (&label)[2])
{
    switch (key.role) {
    case KeyRole::Shift:
        return {"kb-shift", "shift", "shift: the next key types its small character"};
    case KeyRole::CaseA:
        return {"kb-case", "case A", "case A: with case B after it, switches the letters' case"};
    case KeyRole::CaseB:
        return {"kb-case", "case B", "case B: after case A, switches the letters' case"};
    case KeyRole::Character:
        // Space and line feed would leave the key looking empty, so they get a visible label and a
        // title of their own.
        if (key.alone == ' ')
            return {"kb-character", "space", "space"};
        if (key.alone == '\n')
            return {"kb-character", "\xE2\x86\xB5", "new line: a line feed"};
        return {"kb-character", shown(key.alone, label), nullptr};
    case KeyRole::Absent:
        break;
    }
    return {"", "", ""};
}

void put_key(Writer& writer, int group, int line)
{
    // Draws one key as a <g>: the tooltip, the square, the label, and the shifted character if
    // there is one. The caller passes over absent keys.
    const KeyCharacters& key = KEY_CHARACTERS[key_slot(group, line)];
    char label_text[2];
    const KeyWords words = words_of(key, label_text);
    const int x = key_x(line);
    const int y = key_y(group);
    put(writer, "<g id=\"key-%d-%d\" class=\"kb-key %s\">", group, line, words.kind);
    // A second buffer, because words.label may still point into label_text when both are printed
    // in one call. The first case that fits makes the tooltip: a ready title, then a lower-case
    // form that differs, then a shifted character, then the label alone.
    char shifted_text[2];
    if (words.title != nullptr)
        put(writer, "<title>group %d, line %d: %s</title>", group, line, words.title);
    else if (key.alone != key.lower)
        put(writer, "<title>group %d, line %d: %s, %c in lower case</title>", group, line, words.label, key.lower);
    else if (key.shifted != 0)
        put(writer, "<title>group %d, line %d: %s, %s after shift</title>", group, line, words.label,
            shown(key.shifted, shifted_text));
    else
        put(writer, "<title>group %d, line %d: %s</title>", group, line, words.label);
    put(writer, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"6\"/>", x, y, KEY_SIZE, KEY_SIZE);
    // Words get the smaller font and a baseline 20 above the key's bottom edge instead of 14. The
    // line feed's label is a single sign, so it keeps the large font.
    const bool word = key.role != KeyRole::Character || key.alone == ' ';
    put(writer, "<text class=\"kb-alone%s\" x=\"%d\" y=\"%d\">%s</text>", word ? " kb-word" : "", x + KEY_SIZE / 2,
        y + KEY_SIZE - (word ? 20 : 14), words.label);
    // Goes near the top left corner. The style anchors text in the middle, so x + 9 is the
    // character's centre, not its left edge.
    if (key.shifted != 0)
        put(writer, "<text class=\"kb-shifted\" x=\"%d\" y=\"%d\">%s</text>", x + 9, y + 16,
            shown(key.shifted, shifted_text));
    put(writer, "</g>\n");
}

}  // namespace

// Writes the parts in document order: title, style, line numbers, keys, legend. No step checks for
// room, since put does nothing once the writer is full; the result is tested once, at the end.
std::size_t write_keyboard_picture(std::span<char> out)
{
    Writer writer{out, 0, false};
    put(writer,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" width=\"%d\" height=\"%d\" role=\"img\" "
        "aria-labelledby=\"kb-title\" class=\"kb\">\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT);
    put(writer, "<title id=\"kb-title\">The keyboard: four groups of keys, each in lines 0 to 13</title>\n");
    // The style is passed as an argument to "%s", not as the format, so a percent sign in it would
    // need no doubling.
    put(writer, "%s",
        "<style>\n"
        ".kb { font-family: system-ui, sans-serif; }\n"
        ".kb text { text-anchor: middle; fill: #222; }\n"
        ".kb .kb-key rect { fill: #f6f6f4; stroke: #666; stroke-width: 1.2; }\n"
        ".kb .kb-shift rect { fill: #d9e6fb; }\n"
        ".kb .kb-case rect { fill: #fbe3c4; }\n"
        ".kb .kb-alone { font-size: 20px; }\n"
        ".kb .kb-word { font-size: 13px; }\n"
        ".kb .kb-shifted { font-size: 13px; fill: #1f5fbf; }\n"
        ".kb .kb-note { text-anchor: start; font-size: 13px; }\n"
        ".kb .kb-number { font-size: 11px; fill: #666; }\n"
        ".kb .kb-group { text-anchor: start; font-size: 13px; }\n"
        "@media (prefers-color-scheme: dark) {\n"
        "  .kb text { fill: #eee; }\n"
        "  .kb .kb-key rect { fill: #2a2a2a; stroke: #aaa; }\n"
        "  .kb .kb-shift rect { fill: #23395e; }\n"
        "  .kb .kb-case rect { fill: #5a3d17; }\n"
        "  .kb .kb-shifted { fill: #8fb8ff; }\n"
        "  .kb .kb-number { fill: #aaa; }\n"
        "}\n"
        "</style>\n");
    for (int line = 0; line < KEY_LINE_COUNT; ++line)
        put(writer, "<text class=\"kb-number\" x=\"%d\" y=\"%d\">%d</text>\n", key_x(line) + KEY_SIZE / 2, TOP - 8,
            line);
    // Counts down so that the groups stand in the document in the order they are seen, top row
    // first.
    for (int group = KEY_GROUP_COUNT - 1; group >= 0; --group) {
        put(writer, "<text class=\"kb-group\" x=\"4\" y=\"%d\">group %d</text>\n", key_y(group) + KEY_SIZE / 2 + 5,
            group);
        // An absent key leaves its place empty; the others do not move up, since key_x depends on
        // the line alone.
        for (int line = 0; line < KEY_LINE_COUNT; ++line)
            if (KEY_CHARACTERS[key_slot(group, line)].role != KeyRole::Absent)
                put_key(writer, group, line);
    }
    // The first line's baseline is 24 below the lowest row and the second's 44, both within the
    // LEGEND units that HEIGHT adds there.
    const int legend = key_y(0) + KEY_SIZE + 24;
    put(writer,
        "<text class=\"kb-note\" x=\"4\" y=\"%d\">Small blue character: typed by a stroke of shift, then the "
        "key. Letters type upper case until</text>\n",
        legend);
    put(writer,
        "<text class=\"kb-note\" x=\"4\" y=\"%d\">the case toggle (a stroke of case A, then of case B); the "
        "next toggle brings them back.</text>\n",
        legend + 20);
    put(writer, "</svg>\n");
    // On 0 the buffer may still hold the beginning of a picture, which must not be used. The size
    // leaves out the terminating zero, yet `out` needs a byte for it: a buffer of exactly the
    // picture's size counts as full.
    return writer.full ? 0 : writer.size;
}

}  // namespace t2m
