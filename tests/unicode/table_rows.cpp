// Lists the rows of the generated tables, unicode/unicode_tables.h and
// unicode/romanization_tables.h, one a line as KEY, a tab and VALUE, for
// tools/generate_unicode_tables.sh --check to say which rows of a committed
// table differ from those the installed data gives. Built by that script
// against either pair of tables (the include path chooses them), never by
// CMake.
#include <cstdio>
#include <string>

#include "unicode/romanization_tables.h"
#include "unicode/unicode_tables.h"

using namespace t2m;

namespace {

std::string code_name(char32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

std::string codes_text(const char32_t* codes, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i > 0 ? " " : "") +
                (codes[i] >= 0x110000 ? "$" + std::to_string(codes[i] - 0x110000) : code_name(codes[i]));
    return text;
}

void row(const std::string& key, const std::string& value)
{
    std::printf("%s\t%s\n", key.c_str(), value.c_str());
}

// A set as its ranges and strings, as the rules' sets are written.
std::string set_text(std::size_t index)
{
    const RomanSet& set = ROMAN_SETS[index];
    std::string text = "[";
    for (std::size_t r = 0; r < set.range_count; ++r) {
        const CodeRange& range = ROMAN_RANGES[set.first_range + r];
        text += (r > 0 ? " " : "") + code_name(range.first) +
                (range.last != range.first ? "-" + code_name(range.last) : "");
    }
    for (std::size_t s = 0; s < set.string_count; ++s) {
        const RomanString& string = ROMAN_STRINGS[set.first_string + s];
        text += " {" + codes_text(ROMAN_STRING_CODES + string.first, string.size) + "}";
    }
    return text + "]";
}

std::string items_text(std::size_t first, std::size_t count)
{
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        const RomanItem& item = ROMAN_ITEMS[i];
        text += (i > first ? " " : "") + set_text(item.set);
        if (item.min != 1 || item.max != 1)
            text += "{" + std::to_string(item.min) + "," +
                    (item.max == ROMAN_UNBOUNDED ? "" : std::to_string(item.max)) + "}";
        if (item.segment > 0)
            text += "=$" + std::to_string(item.segment);
    }
    return text;
}

void list_spellings()
{
    for (std::size_t byte = 0x80; byte < 0xA0; ++byte)
        row("Windows-1252 byte " + std::to_string(byte), code_name(WINDOWS_1252_80_TO_9F[byte - 0x80]));
    // Through the lookup the converter makes, so that the two-stage table is
    // checked with the list of spellings.
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const std::size_t number = SPELLING_BLOCKS[SPELLING_BLOCK_INDEX[code >> 8]][code & 0xFF];
        if (number == 0)
            continue;
        const std::size_t start = number == 1 ? 0 : TRANSLITERATION_ENDS[number - 2];
        const std::string text(TRANSLITERATION_TEXT + start, TRANSLITERATION_ENDS[number - 1] - start);
        row(code_name(code) + " spelling",
            "\"" + text + "\"" +
                (TRANSLITERATED_CODES[number - 1] != code ? " of " + code_name(TRANSLITERATED_CODES[number - 1]) : ""));
    }
    static constexpr const char* SHAPES[] = {"Itself", "Control", "LineBreak", "Invisible", "Mark", "Space"};
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const unsigned shape = SHAPE_BLOCKS[SHAPE_BLOCK_INDEX[code >> 8]][code & 0xFF];
        if (shape != 0)
            row(code_name(code) + " shape", shape < std::size(SHAPES) ? SHAPES[shape] : std::to_string(shape));
    }
    const auto list_ranges = [](const char* name, const auto& ranges) {
        for (const CodeRange& range : ranges)
            row(std::string(name) + " from " + code_name(range.first), "to " + code_name(range.last));
    };
    list_ranges("line break", LINE_BREAK_RANGES);
    list_ranges("invisible", INVISIBLE_RANGES);
    list_ranges("mark", MARK_RANGES);
    list_ranges("space", SPACE_RANGES);
}

void list_romanization()
{
    for (const RomanTransform& transform : ROMAN_TRANSFORMS) {
        const std::string language = transform.language;
        row(language, std::string(transform.name) + ", " + transform.system + ", script " +
                          std::to_string(transform.script) + ", " + std::to_string(transform.pass_count) +
                          " passes, looks " + std::to_string(transform.after) + " after");
        row(language + " run", set_text(transform.filter));
        row(language + " run start", set_text(transform.trigger));
        for (std::size_t p = 0; p < transform.pass_count; ++p) {
            const RomanPass& pass = ROMAN_PASSES[transform.first_pass + p];
            const std::string name = language + " pass " + std::to_string(p + 1);
            switch (pass.kind) {
            case RomanPassKind::Rules:
                for (std::size_t r = 0; r < pass.count; ++r) {
                    const RomanRule& rule = ROMAN_RULES[pass.first + r];
                    row(name + " rule " + std::to_string(r + 1),
                        std::string(rule.anchor_start ? "^ " : "") + items_text(rule.ante_first, rule.ante_count) +
                            " { " + items_text(rule.key_first, rule.key_count) + " } " +
                            items_text(rule.post_first, rule.post_count) + (rule.anchor_end ? " $" : "") + " > " +
                            codes_text(ROMAN_OUTPUT_CODES + rule.output_first, rule.output_count) +
                            (rule.cursor >= 0 ? " | at " + std::to_string(rule.cursor) : ""));
                }
                break;
            case RomanPassKind::Decompose:
            case RomanPassKind::Map:
                for (std::size_t r = 0; r < pass.count; ++r) {
                    const RomanReplacement& replacement = ROMAN_REPLACEMENTS[pass.first + r];
                    row(name + (pass.kind == RomanPassKind::Map ? " maps " : " decomposes ") +
                            code_name(replacement.code),
                        codes_text(ROMAN_REPLACEMENT_CODES + replacement.first, replacement.count));
                }
                break;
            case RomanPassKind::Compose:
                for (std::size_t r = 0; r < pass.count; ++r) {
                    const RomanPair& pair = ROMAN_PAIRS[pass.first + r];
                    row(name + " composes " + code_name(pair.first) + " " + code_name(pair.second),
                        code_name(pair.joined));
                }
                break;
            }
        }
    }
    for (const CodeRange& range : ROMAN_SEPARATORS)
        row("separator from " + code_name(range.first), "to " + code_name(range.last));
    for (const RomanScriptRange& range : ROMAN_SCRIPT_RANGES)
        row("script from " + code_name(range.first),
            "to " + code_name(range.last) + ", script " + std::to_string(range.script));
    for (const CodeRange& range : ROMAN_LETTER_RANGES)
        row("letters from " + code_name(range.first), "to " + code_name(range.last));
    for (const CodeRange& range : ROMAN_CAPITAL_RANGES)
        row("capitals from " + code_name(range.first), "to " + code_name(range.last));
    for (const RomanCasePair& pair : ROMAN_TO_CAPITAL)
        row("capital of " + code_name(pair.from), code_name(pair.to));
    for (const RomanCasePair& pair : ROMAN_TO_SMALL)
        row("small letter of " + code_name(pair.from), code_name(pair.to));
}

}  // namespace

// With "spellings", the rows of unicode_tables.h; with "romanization",
// those of romanization_tables.h.
int main(int argc, char** argv)
{
    const std::string table = argc == 2 ? argv[1] : "";
    if (table == "spellings")
        list_spellings();
    else if (table == "romanization")
        list_romanization();
    else {
        std::fprintf(stderr, "usage: table_rows spellings|romanization\n");
        return 2;
    }
    return 0;
}
