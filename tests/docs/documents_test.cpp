// The README, the manual pages and the format reference against the
// program: what they say each command writes on standard error is what the
// end-to-end fixtures hold it to write, the statuses they list are the
// statuses, and their lists of keys and rules are the keyboard's and the
// player's.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keyboard/key_characters.h"
#include "macro/macro_writer.h"
#include "playback/event_listing.h"
#include "support/conversion_run.h"

using namespace t2m;

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Every line of standard error that an end-to-end case expects.
std::vector<std::string> expected_error_lines()
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(E2E_PATH) / "expected"))
        if (entry.path().extension() == ".err")
            for (const std::string& line : lines_of(read_file(entry.path())))
                lines.push_back(line);
    return lines;
}

// The rows of the markdown table that follows `marker`, without its header,
// split into cells.
std::vector<std::vector<std::string>> table_after(const std::string& text, const std::string& marker)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return rows;
    std::istringstream stream(text.substr(at));
    std::string line;
    std::getline(stream, line);  // the marker
    bool in_table = false;
    while (std::getline(stream, line)) {
        if (line.rfind("|", 0) != 0) {
            if (in_table)
                break;
            continue;
        }
        const bool header = !in_table;
        in_table = true;
        if (header || line.rfind("|---", 0) == 0)
            continue;
        std::vector<std::string> cells;
        std::size_t start = 1;
        for (std::size_t bar = line.find(" | ", start); bar != std::string::npos; bar = line.find(" | ", start)) {
            cells.push_back(line.substr(start, bar - start));
            start = bar + 2;
        }
        cells.push_back(line.substr(start, line.size() - start - 1));
        for (std::string& cell : cells) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The texts in backticks within `cell`.
std::vector<std::string> quoted(const std::string& cell)
{
    std::vector<std::string> texts;
    const std::regex code("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), code); it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1]);
    return texts;
}

// A message as documents show it, with its placeholders, as a pattern.
std::regex message_pattern(const std::string& shown)
{
    std::string pattern;
    for (const char c : shown) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    const std::pair<const char*, const char*> placeholders[] = {
        {": NAME:", ": (?:standard input|standard output|[^:' ]+|'[^']*'):"},
        {": FILE:", ": (?:[^:' ]+|'[^']*'):"},
        {": FOLDER:", ": (?:[^:' ]+|'[^']*'):"},
        {"offset N:", "offset [0-9]+:"},
        {"<reason>", ".+"},
        {"<what is wrong>", ".+"},
    };
    for (const auto& [placeholder, replacement] : placeholders) {
        const std::string from = placeholder;
        const std::string to = replacement;
        for (std::size_t at = pattern.find(from); at != std::string::npos; at = pattern.find(from, at + to.size()))
            pattern.replace(at, from.size(), to);
    }
    return std::regex(pattern);
}

// Whether an end-to-end case expects `documented`, as it stands or, in the
// form "COMMAND: NAME: what failed: reason", whatever file it names; with
// the placeholders that message_pattern knows.
bool expected_somewhere(const std::string& documented, const std::vector<std::string>& written)
{
    std::smatch parts;
    const bool names_a_file =
        std::regex_match(documented, parts, std::regex(R"((text2macro|macro2text): ('[^']*'|[^:']+): (.+))"));
    const std::regex pattern =
        message_pattern(names_a_file ? parts[1].str() + ": NAME: " + parts[3].str() : documented);
    for (const std::string& line : written)
        if (line == documented || std::regex_match(line, pattern))
            return true;
    return false;
}

// The statuses in the first column of a table, and every message it shows.
struct StatusTable {
    std::set<int> statuses;
    std::vector<std::string> messages;
};

StatusTable status_table(const std::string& readme, const std::string& command)
{
    StatusTable table;
    const auto rows = table_after(readme, "<!-- statuses: " + command + ";");
    for (const auto& row : rows) {
        if (row.size() != 3)
            continue;
        table.statuses.insert(std::stoi(row[0]));
        for (const std::string& message : quoted(row[2]))
            table.messages.push_back(message);
    }
    return table;
}

// The statuses that a manual page lists under EXIT STATUS, as ".TP" then ".B N".
std::set<int> man_page_statuses(const std::string& page)
{
    std::set<int> statuses;
    const std::size_t start = page.find(".SH EXIT STATUS");
    const std::size_t end = page.find(".SH ", start + 1);
    const std::vector<std::string> lines = lines_of(page.substr(start, end - start));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == ".TP" && std::regex_match(lines[i + 1], std::regex(R"(\.B [0-9])")))
            statuses.insert(lines[i + 1][3] - '0');
    return statuses;
}

// The README and the documents that carry on from it, as one text: a
// statement is held to the program wherever it lives.
std::string read_documents()
{
    std::string text = read_file(README_PATH);
    for (const char* document : {"usage.md", "windows.md", "page.md", "developing.md", "benchmarks.md"})
        text += "\n" + read_file(fs::path(DOCS_PATH) / document);
    return text;
}

TEST(Documents, MessagesInTheStatusTablesAreWhatTheCommandsWrite)
{
    const std::string readme = read_documents();
    const std::vector<std::string> written = expected_error_lines();
    for (const char* command : {"text2macro", "macro2text"}) {
        SCOPED_TRACE(command);
        const StatusTable table = status_table(readme, command);
        ASSERT_FALSE(table.messages.empty()) << "no table of statuses for " << command << " in the documents";
        for (const std::string& message : table.messages) {
            SCOPED_TRACE(message);
            EXPECT_EQ(message.rfind(std::string(command) + ": ", 0), 0u);
            EXPECT_TRUE(expected_somewhere(message, written)) << "no end-to-end case expects this message";
        }
    }
}

// Every message that the README quotes or shows in an example, and those
// of the manual pages' examples, whatever file they name.
TEST(Documents, MessagesInTheReadmeAndTheManualPagesAreWhatTheCommandsWrite)
{
    const std::vector<std::string> written = expected_error_lines();
    std::vector<std::string> shown;
    const std::string readme = read_documents();
    const std::regex quoted_message("`((?:text2macro|macro2text): [^`]+)`");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), quoted_message); it != std::sregex_iterator(); ++it)
        shown.push_back(std::regex_replace((*it)[1].str(), std::regex("\\n *"), " "));
    for (const std::string& line : lines_of(readme))
        if (std::regex_match(line, std::regex(" {4,}(text2macro|macro2text): .+")))
            shown.push_back(line.substr(line.find_first_not_of(' ')));
    for (const char* page : {"text2macro.1", "macro2text.1"})
        for (const std::string& roff : lines_of(read_file(fs::path(MAN_PAGES_PATH) / page)))
            if (std::regex_match(roff, std::regex("(text2macro|macro2text): .+")))
                shown.push_back(std::regex_replace(roff, std::regex(R"(\\-)"), "-"));
    ASSERT_FALSE(shown.empty());
    for (const std::string& message : shown) {
        SCOPED_TRACE(message);
        EXPECT_TRUE(expected_somewhere(message, written)) << "no end-to-end case expects this message";
    }
}

TEST(Documents, StatusesAreTheSameInTheReadmeTheManualPagesAndTheHelp)
{
    const std::string readme = read_documents();
    for (const char* command : {"text2macro", "macro2text"}) {
        SCOPED_TRACE(command);
        const std::set<int> listed = status_table(readme, command).statuses;
        EXPECT_EQ(listed, (std::set<int>{0, 1, 2}));
        EXPECT_EQ(man_page_statuses(read_file(fs::path(MAN_PAGES_PATH) / (std::string(command) + ".1"))), listed);
        // The help says each status in its closing paragraph, "0 when ...".
        const std::string help = read_file(fs::path(E2E_PATH) / "expected" /
                                           (std::string(command) == "text2macro" ? "text2macro_help.out"
                                                                                 : "macro2text/help.out"));
        std::set<int> in_help;
        const std::regex status_word(R"((?:^|[ ;,]|\n)([0-2]) when)");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), status_word); it != std::sregex_iterator(); ++it)
            in_help.insert(std::stoi((*it)[1]));
        EXPECT_EQ(in_help, listed);
    }
}

TEST(Documents, ReadmeListsTheKeysWithoutAShiftedCharacter)
{
    const std::string readme = read_documents();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(readme, match, std::regex(R"(has no shifted character \(([^)]*)\))")));
    // "a letter, `0`, space, new line, shift or a case key"
    std::set<std::string> listed;
    const std::string list = std::regex_replace(match[1].str(), std::regex(",? or |\n"), ", ");
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        listed.insert(item);
    }

    std::set<std::string> keyboard;
    for (const KeyCharacters& key : KEY_CHARACTERS) {
        if (key.role == KeyRole::Absent || key.shifted != 0)
            continue;
        const std::string name = key.name;
        if (key.role == KeyRole::CaseA || key.role == KeyRole::CaseB)
            keyboard.insert("a case key");
        else if (key.role == KeyRole::Shift)
            keyboard.insert("shift");
        else if (name == "SPACE")
            keyboard.insert("space");
        else if (name == "NEW_LINE")
            keyboard.insert("new line");
        else if (key.alone != key.lower)
            keyboard.insert("a letter");
        else
            keyboard.insert("`" + name + "`");
    }
    EXPECT_EQ(listed, keyboard);
}

// Each rule of the format reference is worded as macro2text words its
// breach, and every problem that macro2text reports on the damaged fixtures
// has its rule.
TEST(Documents, FormatReferenceRulesAreTheProblemsMacro2TextReports)
{
    const auto rows = table_after(read_file(FORMAT_REFERENCE_PATH), "<!-- rules:");
    std::set<std::string> documented;
    for (const auto& row : rows)
        for (const std::string& message : quoted(row.back()))
            documented.insert(message);

    std::set<std::string> reported;
    const std::regex problem_line(R"(macro2text: macros/[a-z_]+\.macro: offset [0-9]+: (.+))");
    for (const std::string& line : expected_error_lines()) {
        std::smatch match;
        if (std::regex_match(line, match, problem_line))
            reported.insert(match[1]);
    }
    EXPECT_EQ(documented, reported);
}

// The listing of `records` after a header, as macro2text --events writes it.
std::string listing_of(const std::vector<unsigned char>& records)
{
    Player player;
    EventListing listing{};
    unsigned char header[MACRO_HEADER_SIZE];
    write_header(header);
    std::vector<unsigned char> out((records.size() / MACRO_RECORD_SIZE + 2) * MAX_LISTING_LINE_SIZE +
                                   2 * MAX_LISTING_PROBLEM_SIZE);
    unsigned char* end = list_header(player, listing, header, out.data());
    end = list_records(player, listing, records, end);
    return std::string(out.data(), end);
}

// The columns the format reference gives each field of the listing hold
// the fields of every record line: each key pressed and released, an event
// word of no key, a wrong tag, and the lines after the problem they make.
TEST(Documents, FormatReferenceListingColumnsAreTheListings)
{
    struct Column {
        std::size_t first;  // counted from 0
        std::size_t last;   // one past; npos: to the end of the line
        bool right_aligned;
        bool left_aligned;
    };
    std::vector<Column> columns;
    for (const auto& row : table_after(read_file(FORMAT_REFERENCE_PATH), "<!-- listing columns:")) {
        SCOPED_TRACE(row.at(1));
        std::smatch range;
        ASSERT_TRUE(std::regex_match(row.at(1), range, std::regex(R"(([0-9]+)(?:-([0-9]+)| on)?)")));
        const std::size_t first = std::stoul(range[1]) - 1;
        const bool to_the_end = row[1].ends_with(" on");
        const std::size_t last = to_the_end ? std::string::npos : range[2].matched ? std::stoul(range[2]) : first + 1;
        EXPECT_TRUE(to_the_end || std::stoul(row.at(2)) == last - first) << "the width is the columns'";
        EXPECT_TRUE(columns.empty() || first == columns.back().last + 2) << "two spaces between two fields";
        columns.push_back({first, last, row.at(2).find("right-aligned") != std::string::npos,
                           row.at(2).find("left-aligned") != std::string::npos});
    }
    ASSERT_EQ(columns.size(), 7u) << "seven fields, each with its columns";

    std::vector<unsigned char> records;
    const auto add_record = [&records](std::uint32_t tag, std::uint32_t event) {
        const std::size_t at = records.size();
        records.resize(at + MACRO_RECORD_SIZE);
        write_word(write_word(records.data() + at, tag), event);
    };
    for (int group = 0; group < KEY_GROUP_COUNT; ++group)
        for (int line = 0; line < KEY_LINE_COUNT; ++line)
            if (KEY_CHARACTERS[key_slot(group, line)].role != KeyRole::Absent) {
                add_record(EVENT_TAG, key_code(group, line) | KEY_DOWN);
                add_record(EVENT_TAG, key_code(group, line));
            }
    add_record(EVENT_TAG, 0x01040001);  // group 4
    add_record(0x80000002, key_code(2, 0) | KEY_DOWN);

    std::size_t record_lines = 0;
    for (const std::string& line : lines_of(listing_of(records))) {
        if (line.ends_with("  header") || line.find("  error: ") != std::string::npos)
            continue;
        SCOPED_TRACE(line);
        ++record_lines;
        std::size_t previous_end = 0;
        for (const Column& column : columns) {
            ASSERT_LE(column.first, line.size());
            EXPECT_EQ(line.substr(previous_end, column.first - previous_end).find_first_not_of(' '), std::string::npos)
                << "only blanks before the field at " << column.first + 1;
            const std::string field = line.substr(column.first, column.last - column.first);
            const std::size_t start = field.find_first_not_of(' ');
            const std::size_t end = field.find_last_not_of(' ');
            ASSERT_NE(start, std::string::npos) << "an empty field at " << column.first + 1;
            EXPECT_EQ(field.substr(start, end + 1 - start).find(' '), std::string::npos) << "one word";
            const bool fills = column.last == std::string::npos || (!column.right_aligned && !column.left_aligned);
            EXPECT_TRUE(!fills || (start == 0 && end + 1 == field.size())) << "the field fills its columns";
            EXPECT_TRUE(!column.right_aligned || end + 1 == field.size()) << "right-aligned";
            EXPECT_TRUE(!column.left_aligned || start == 0) << "left-aligned";
            previous_end = column.last;
        }
    }
    EXPECT_EQ(record_lines, records.size() / MACRO_RECORD_SIZE);
}

}  // namespace

TEST(Documents, ReadmeLanguageExamplesAreWhatTheLanguagesType)
{
    const auto rows = table_after(read_documents(), "<!-- languages:");
    ASSERT_GE(rows.size(), 11u) << "the README's table of languages";
    const std::regex code("`([^`]+)`");
    const std::regex example("`([^`]+)` \u2192 `([^`]+)`");
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        std::smatch language;
        std::smatch spelled;
        ASSERT_TRUE(std::regex_search(row[0], language, code)) << row[0];
        ASSERT_TRUE(std::regex_search(row[3], spelled, example)) << row[3];
        const std::string chosen = language[1];
        EXPECT_EQ(type_utf8(spelled[1], {.transliterate = true, .language = chosen, .words = test_word_file()}).typed,
                  spelled[2])
            << "-l " << chosen;
    }
}
