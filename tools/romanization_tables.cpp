// Writes unicode/romanization_tables.h from ICU's data: for each language,
// its rules (ICU's transform, or a rule file of unicode/rules/ compiled by
// ICU's parser) in a compiled form that unicode/romanizer.cpp runs as ICU
// does, with their sets as ranges and the normalization steps among them as
// tables; and the letters, capitals and case pairs that the case of a
// spelling needs. Run through tools/generate_unicode_tables.sh, never by
// hand:
//
//   romanization_tables LOCALES_VERSION RULES_FOLDER
//
// The rules are read from ICU's own text of them (Transliterator::toRules);
// a rule of a form the runner does not know stops the generator, so that no
// language is ever run otherwise than its rules say.
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/parseerr.h>
#include <unicode/parsepos.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The languages, each with the script whose text its rules romanize, the
// system its readers write today, and where the rules are: ICU's transform
// of that name, or, where ICU has not the system, a file of rules in ICU's
// syntax in unicode/rules/, compiled by ICU's own parser. The first language
// of a script is that script's default.
struct Language {
    const char* code;  // ISO 639-1
    const char* script;
    const char* system;     // its name, as the page and the help give it
    const char* transform;  // ICU's, or null for the rule file CODE.txt
    const char* example;    // a word of it, which the page spells by the rules to show them
    bool cuts_words = false;  // written with no space between words: its runs are cut into words first
    bool words_in_one_run = false;  // its rules see the words of a run with the spaces between them
};

constexpr Language LANGUAGES[] = {
    {"ru", "Cyrillic", "BGN/PCGN 1947", "Russian-Latin/BGN", "Щука"},
    {"uk", "Cyrillic", "national system of 2010", nullptr, "Київ"},
    {"be", "Cyrillic", "BGN/PCGN 1979", "Belarusian-Latin/BGN", "Ўладзімір"},
    {"bg", "Cyrillic", "Streamlined System of 2009", nullptr, "Търново"},
    {"mk", "Cyrillic", "national system (BGN/PCGN 2013)", nullptr, "Ѓорѓи"},
    {"sr", "Cyrillic", "Gaj's Latin without marks", nullptr, "Ђорђевић"},
    {"el", "Greek", "ELOT 743 (2001)", nullptr, "Γκάνα"},
    {"ka", "Georgian", "national system of 2002 (BGN/PCGN 2009)", "Georgian-Latin/BGN", "საქართველო"},
    {"hy", "Armenian", "BGN/PCGN 1981", nullptr, "Երևան"},
    {"ja", "Kana", "modified Hepburn", nullptr, "とうきょう"},
    {"ko", "Hangul", "Revised Romanization (2000)", nullptr, "신라"},
    {"hi", "Devanagari", "Hunterian", nullptr, "नमस्ते"},
    {"mr", "Devanagari", "Hunterian", nullptr, "महाराष्ट्र"},
    {"ne", "Devanagari", "Hunterian", nullptr, "नेपाल"},
    {"bn", "Bengali", "Hunterian", nullptr, "বাংলাদেশ"},
    {"as", "Bengali", "Hunterian", nullptr, "গুৱাহাটী"},
    {"pa", "Gurmukhi", "Hunterian", nullptr, "ਪੰਜਾਬ"},
    {"gu", "Gujarati", "Hunterian", nullptr, "ગુજરાત"},
    {"or", "Oriya", "Hunterian", nullptr, "ଓଡ଼ିଶା"},
    {"ta", "Tamil", "Hunterian, as Tamils write it", nullptr, "சென்னை"},
    {"te", "Telugu", "Hunterian", nullptr, "తెలుగు"},
    {"kn", "Kannada", "Hunterian", nullptr, "ಕನ್ನಡ"},
    {"ml", "Malayalam", "Hunterian", nullptr, "മലയാളം"},
    {"si", "Sinhala", "Hunterian", nullptr, "සිංහල"},
    {"ar", "Arabic", "BGN/PCGN 1956", nullptr, "الرياض"},
    {"fa", "Arabic", "BGN/PCGN 1958", nullptr, "تهران"},
    {"ur", "Arabic", "BGN/PCGN 2007", nullptr, "پاکستان"},
    {"he", "Hebrew", "Academy of the Hebrew Language (2006)", nullptr, "חיפה"},
    {"am", "Ethiopic", "BGN/PCGN 1967", nullptr, "አዲስ አበባ"},
    {"ti", "Ethiopic", "BGN/PCGN 2007", nullptr, "ኣስመራ"},
    {"th", "Thai", "Royal Thai General System (1999)", nullptr, "เชียงใหม่", true},
    {"lo", "Lao", "BGN/PCGN 1966", nullptr, "ຫຼວງພະບາງ", true},
    {"km", "Khmer", "UN system of 1972 (BGN/PCGN)", nullptr, "កម្ពុជា", true, true},
    {"my", "Myanmar", "BGN/PCGN 1970", nullptr, "ရန်ကုန်", true, true},
    {"de", "Latin", "umlauts as ae oe ue", "de-ASCII", "Größe"},
};

// Scripts by the numbers the tables use; 0 is a character of none of them.
// Japanese kana are Hiragana and Katakana together.
constexpr const char* SCRIPTS[] = {"",        "Latin",      "Cyrillic", "Greek",    "Georgian", "Armenian",
                                   "Kana",    "Hangul",     "Devanagari", "Bengali", "Gurmukhi", "Gujarati",
                                   "Oriya",   "Tamil",      "Telugu",   "Kannada",  "Malayalam", "Sinhala",
                                   "Arabic",  "Hebrew",     "Ethiopic", "Thai",    "Lao",      "Khmer",
                                   "Myanmar"};
constexpr int SCRIPT_COUNT = sizeof SCRIPTS / sizeof SCRIPTS[0];

// The transform that ends a language's rules and takes Latin letters to
// ASCII: the converter's own spellings do that after the rules.
bool is_ascii_step(const std::string& id)
{
    return id == "Any-ASCII" || id == "Latin-ASCII";
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "romanization_tables: %s\n", what.c_str());
    std::exit(1);
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// ---- The compiled form, as it is written out ----

struct Set {
    std::vector<std::pair<UChar32, UChar32>> ranges;
    std::vector<std::u32string> strings;  // longer than one character
    bool ether;                           // matches where the text ends
    bool operator==(const Set&) const = default;
};

struct Item {
    int set;
    int min;
    int max;      // 255: no bound
    int segment;  // 1-based number of the segment that is this item, 0 for none
};

struct Rule {
    std::vector<Item> ante;
    std::vector<Item> key;
    std::vector<Item> post;
    std::u32string output;  // SEGMENT_BASE + n stands for segment n
    int cursor;             // where the cursor goes in the output; -1 after it
    bool anchor_start;
    bool anchor_end;
};

constexpr char32_t SEGMENT_BASE = 0x110000;

enum class PassKind { Rules = 0, Decompose = 1, Compose = 2, Map = 3 };

struct Pass {
    PassKind kind;
    std::vector<Rule> rules;                        // Rules
    std::map<UChar32, std::u32string> replacements; // Decompose, Map: by character
    std::map<std::pair<UChar32, UChar32>, UChar32> pairs;  // Compose
};

struct Transform {
    const Language* language;
    int script;
    int filter;   // the characters the rules may change and see as a run
    int trigger;  // the letters that start a run
    std::vector<Pass> passes;
};

std::vector<Set> sets;

std::u32string code_points(const icu::UnicodeString& text)
{
    std::u32string codes;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1))
        codes.push_back(static_cast<char32_t>(text.char32At(at)));
    return codes;
}

int set_index(const icu::UnicodeSet& unicode_set)
{
    Set set;
    set.ether = unicode_set.contains(0xFFFF);
    for (int32_t i = 0; i < unicode_set.getRangeCount(); ++i)
        set.ranges.emplace_back(unicode_set.getRangeStart(i), unicode_set.getRangeEnd(i));
    icu::UnicodeSetIterator it(unicode_set);
    while (it.next()) {
        if (!it.isString())
            continue;
        set.strings.push_back(code_points(it.getString()));
    }
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i] == set)
            return static_cast<int>(i);
    sets.push_back(set);
    return static_cast<int>(sets.size() - 1);
}

// The characters of one of `sets` (its strings left out).
icu::UnicodeSet sets_as_unicode_set(int index)
{
    icu::UnicodeSet set;
    for (const auto& [first, last] : sets[static_cast<std::size_t>(index)].ranges)
        set.add(first, last);
    return set;
}

// ---- Reading ICU's rules ----

struct Reader {
    const icu::UnicodeString& text;
    int32_t at;
    const std::string& where;

    bool done() const { return at >= text.length(); }
    UChar32 peek() const { return done() ? U_SENTINEL : text.char32At(at); }
    void skip_space()
    {
        while (!done() && u_isUWhiteSpace(peek()))
            at = text.moveIndex32(at, 1);
    }
    [[noreturn]] void fail_here(const char* what) const
    {
        fail(where + ": " + what + " at \"" + utf8(text.tempSubString(at, 40)) + "\"");
    }
};

// One literal character: an escape, a quoted run's next character, or itself.
UChar32 read_escape(Reader& reader)
{
    int32_t offset = reader.at + 1;  // after the backslash
    const UChar32 code = reader.text.unescapeAt(offset);
    if (code < 0)
        reader.fail_here("a bad escape");
    reader.at = offset;
    return code;
}

// The characters of a quoted run, from the opening quote on.
std::u32string read_quoted(Reader& reader)
{
    std::u32string codes;
    reader.at += 1;
    for (;;) {
        if (reader.done())
            reader.fail_here("an unended quote");
        const UChar32 code = reader.peek();
        if (code == '\'') {
            reader.at += 1;
            if (reader.peek() == '\'') {  // '' is a quote
                codes.push_back('\'');
                reader.at += 1;
                continue;
            }
            return codes;
        }
        codes.push_back(static_cast<char32_t>(code));
        reader.at = reader.text.moveIndex32(reader.at, 1);
    }
}

int literal_set(UChar32 code)
{
    return set_index(icu::UnicodeSet(code, code));
}

// The left side of a rule, up to '>'.
Rule read_pattern(Reader& reader)
{
    Rule rule{};
    rule.cursor = -1;
    std::vector<Item> items;
    int key_start = -1;
    int key_end = -1;
    int segments = 0;
    int group_start = -1;  // index in `items` where the open segment began
    for (;;) {
        reader.skip_space();
        if (reader.done())
            reader.fail_here("a rule without '>'");
        const UChar32 code = reader.peek();
        if (code == '>') {
            reader.at += 1;
            break;
        }
        if (code == '<' || code == '=' || code == '&' || code == '@')
            reader.fail_here("a rule form the runner does not know");
        if (code == '{') {
            key_start = static_cast<int>(items.size());
            reader.at += 1;
        } else if (code == '}') {
            key_end = static_cast<int>(items.size());
            reader.at += 1;
        } else if (code == '^') {
            if (!items.empty() || key_start >= 0)
                reader.fail_here("an anchor inside a pattern");
            rule.anchor_start = true;
            reader.at += 1;
        } else if (code == '$') {
            reader.at += 1;
            reader.skip_space();
            if (reader.peek() != '>')
                reader.fail_here("a variable");
            rule.anchor_end = true;
        } else if (code == '(') {
            if (group_start >= 0)
                reader.fail_here("a segment within a segment");
            group_start = static_cast<int>(items.size());
            reader.at += 1;
        } else if (code == ')') {
            // One item, of one character or repeated (the runner keeps
            // where an item's match began and ended, greedy as ICU's).
            if (group_start < 0 || static_cast<int>(items.size()) != group_start + 1)
                reader.fail_here("a segment of other than one item");
            if (segments == 9)
                reader.fail_here("a tenth segment");
            items.back().segment = ++segments;
            group_start = -1;
            reader.at += 1;
        } else if (code == '?' || code == '*' || code == '+') {
            if (items.empty() || items.back().max != 1 || items.back().min != 1)
                reader.fail_here("a quantifier on nothing");
            items.back().min = code == '+' ? 1 : 0;
            items.back().max = code == '?' ? 1 : 255;
            reader.at += 1;
        } else if (code == '[') {
            icu::ParsePosition position(reader.at);
            UErrorCode status = U_ZERO_ERROR;
            const icu::UnicodeSet set(reader.text, position, USET_IGNORE_SPACE, nullptr, status);
            if (U_FAILURE(status))
                reader.fail_here("a set ICU does not read");
            reader.at = position.getIndex();
            items.push_back({set_index(set), 1, 1, 0});
        } else if (code == '\'') {
            for (char32_t quoted : read_quoted(reader))
                items.push_back({literal_set(static_cast<UChar32>(quoted)), 1, 1, 0});
        } else if (code == '\\') {
            items.push_back({literal_set(read_escape(reader)), 1, 1, 0});
        } else {
            items.push_back({literal_set(code), 1, 1, 0});
            reader.at = reader.text.moveIndex32(reader.at, 1);
        }
    }
    if (group_start >= 0)
        reader.fail_here("an unended segment");
    if (key_start < 0)
        key_start = 0;
    if (key_end < 0)
        key_end = static_cast<int>(items.size());
    rule.ante.assign(items.begin(), items.begin() + key_start);
    rule.key.assign(items.begin() + key_start, items.begin() + key_end);
    rule.post.assign(items.begin() + key_end, items.end());
    return rule;
}

// The right side of a rule, up to ';'.
void read_output(Reader& reader, Rule& rule)
{
    for (;;) {
        reader.skip_space();
        if (reader.done())
            reader.fail_here("a rule without ';'");
        const UChar32 code = reader.peek();
        if (code == ';') {
            reader.at += 1;
            return;
        }
        if (code == '|') {
            rule.cursor = static_cast<int>(rule.output.size());
            reader.at += 1;
        } else if (code == '$') {
            reader.at += 1;
            const UChar32 digit = reader.peek();
            if (digit < '1' || digit > '9')
                reader.fail_here("a variable in an output");
            rule.output.push_back(SEGMENT_BASE + static_cast<char32_t>(digit - '0'));
            reader.at += 1;
        } else if (code == '\'') {
            rule.output += read_quoted(reader);
        } else if (code == '\\') {
            rule.output.push_back(static_cast<char32_t>(read_escape(reader)));
        } else if (code == '{' || code == '}' || code == '@' || code == '&' || code == '(' || code == ')') {
            reader.fail_here("an output form the runner does not know");
        } else {
            rule.output.push_back(static_cast<char32_t>(code));
            reader.at = reader.text.moveIndex32(reader.at, 1);
        }
    }
}

const icu::Normalizer2& normalizer(const char* name, UNormalization2Mode mode)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* found = icu::Normalizer2::getInstance(nullptr, name, mode, status);
    if (U_FAILURE(status))
        fail(std::string("the normalizer ") + name);
    return *found;
}


// Each character of `set` that the normalizer changes, with what it gives.
Pass decomposition_pass(const icu::UnicodeSet& set, const icu::Normalizer2& decompose)
{
    Pass pass{PassKind::Decompose, {}, {}, {}};
    icu::UnicodeSetIterator it(set);
    while (it.next()) {
        if (it.isString())
            continue;
        const icu::UnicodeString original(it.getCodepoint());
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString decomposed = decompose.normalize(original, status);
        if (U_SUCCESS(status) && decomposed != original)
            pass.replacements[it.getCodepoint()] = code_points(decomposed);
    }
    return pass;
}

// The pairs of characters that canonical composition joins into a character
// of `set`.
Pass composition_pass(const icu::UnicodeSet& set)
{
    const icu::Normalizer2& nfc = normalizer("nfc", UNORM2_COMPOSE);
    Pass pass{PassKind::Compose, {}, {}, {}};
    icu::UnicodeSetIterator it(set);
    while (it.next()) {
        if (it.isString())
            continue;
        const UChar32 code = it.getCodepoint();
        icu::UnicodeString raw;
        if (!nfc.getRawDecomposition(code, raw))
            continue;
        const std::u32string parts = code_points(raw);
        if (parts.size() == 2 && nfc.composePair(static_cast<UChar32>(parts[0]), static_cast<UChar32>(parts[1])) == code)
            pass.pairs[{static_cast<UChar32>(parts[0]), static_cast<UChar32>(parts[1])}] = code;
    }
    return pass;
}

// A named transform within the rules, each character of `set` alone.
Pass map_pass(const icu::UnicodeSet& set, const std::string& id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> step(icu::Transliterator::createInstance(id.c_str(), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        fail("the transform " + id);
    Pass pass{PassKind::Map, {}, {}, {}};
    icu::UnicodeSetIterator it(set);
    while (it.next()) {
        if (it.isString())
            continue;
        icu::UnicodeString text(it.getCodepoint());
        step->transliterate(text);
        if (text != icu::UnicodeString(it.getCodepoint()))
            pass.replacements[it.getCodepoint()] = code_points(text);
    }
    return pass;
}

// The characters a rule's key may begin with.
void add_key_starts(const Rule& rule, icu::UnicodeSet& starts)
{
    for (const Item& item : rule.key) {
        const Set& set = sets[static_cast<std::size_t>(item.set)];
        for (const auto& [first, last] : set.ranges)
            starts.add(first, last);
        for (const std::u32string& string : set.strings)
            starts.add(static_cast<UChar32>(string[0]));
        if (item.min > 0)
            return;
    }
}

// The language's rules as ICU has compiled them: its transform, or its rule
// file read by ICU's parser.
std::unique_ptr<icu::Transliterator> load_rules(const Language& language, const std::string& rules_folder)
{
    UErrorCode status = U_ZERO_ERROR;
    if (language.transform != nullptr) {
        std::unique_ptr<icu::Transliterator> found(
            icu::Transliterator::createInstance(language.transform, UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            fail(std::string("the transform ") + language.transform);
        return found;
    }
    const std::string path = rules_folder + "/" + language.code + ".txt";
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file)
        fail("cannot read " + path);
    UParseError where{};
    std::unique_ptr<icu::Transliterator> compiled(icu::Transliterator::createFromRules(
        icu::UnicodeString::fromUTF8(language.code), icu::UnicodeString::fromUTF8(text.str()), UTRANS_FORWARD, where,
        status));
    if (U_FAILURE(status))
        fail(path + ":" + std::to_string(where.line) + ": " + u_errorName(status));
    return compiled;
}

std::string rules_name(const Language& language)
{
    return language.transform != nullptr ? language.transform : std::string("rules/") + language.code + ".txt";
}

Transform read_transform(const Language& language, int script, const std::string& rules_folder)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> whole = load_rules(language, rules_folder);
    icu::UnicodeString rules;
    whole->toRules(rules, true);
    const std::string where = rules_name(language);
    Reader reader{rules, 0, where};

    Transform transform{&language, script, -1, -1, {}};
    icu::UnicodeSet filter;
    bool filtered = false;
    bool first_statement = true;
    bool ended = false;
    Pass rule_pass{PassKind::Rules, {}, {}, {}};
    const auto end_rule_pass = [&transform, &rule_pass] {
        if (!rule_pass.rules.empty())
            transform.passes.push_back(rule_pass);
        rule_pass.rules.clear();
    };
    // The steps between rule passes, compiled once the filter is known.
    std::vector<std::pair<std::size_t, std::pair<icu::UnicodeSet, std::string>>> steps;
    for (;;) {
        reader.skip_space();
        if (reader.done())
            break;
        if (ended)
            reader.fail_here("rules after the step to ASCII");
        if (reader.peek() == ':' && reader.text.char32At(reader.at + 1) == ':') {
            reader.at += 2;
            reader.skip_space();
            icu::UnicodeSet step_filter;
            bool has_filter = false;
            if (reader.peek() == '[') {
                icu::ParsePosition position(reader.at);
                UErrorCode set_status = U_ZERO_ERROR;
                step_filter = icu::UnicodeSet(reader.text, position, USET_IGNORE_SPACE, nullptr, set_status);
                if (U_FAILURE(set_status))
                    reader.fail_here("a filter ICU does not read");
                reader.at = position.getIndex();
                has_filter = true;
            }
            reader.skip_space();
            std::string id;
            while (!reader.done() && reader.peek() != ';' && reader.peek() != '(')
                id += static_cast<char>(reader.text.charAt(reader.at++));
            while (!id.empty() && id.back() == ' ')
                id.pop_back();
            if (reader.peek() == '(') {  // the inverse's name, not used forward
                while (!reader.done() && reader.peek() != ')')
                    reader.at += 1;
                reader.at += 1;
            }
            reader.skip_space();
            if (reader.peek() != ';')
                reader.fail_here("a step without ';'");
            reader.at += 1;
            if (id.empty() && has_filter && first_statement) {
                filter = step_filter;
                filtered = true;
            } else if (id == "Null" || id == "null" || id == "NULL") {
                end_rule_pass();
            } else if (is_ascii_step(id)) {
                end_rule_pass();
                ended = true;
            } else {
                end_rule_pass();
                steps.push_back({transform.passes.size(), {has_filter ? step_filter : icu::UnicodeSet(), id}});
                transform.passes.push_back({PassKind::Map, {}, {}, {}});  // filled in below
            }
            first_statement = false;
            continue;
        }
        first_statement = false;
        Rule rule = read_pattern(reader);
        read_output(reader, rule);
        rule_pass.rules.push_back(rule);
    }
    end_rule_pass();

    if (!filtered) {
        // Without a filter, a run is made of what the rules' keys begin with.
        for (const Pass& pass : transform.passes)
            for (const Rule& rule : pass.rules)
                add_key_starts(rule, filter);
    }
    transform.filter = set_index(filter);
    icu::UnicodeSet letters;
    letters.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_L_MASK, status);
    icu::UnicodeSet trigger(filter);
    trigger.retainAll(letters);
    // A digit or a sign of the script that the rules read starts a run too:
    // a digit they read as the letter it looks like where letters follow
    // (Burmese ၀ for ဝ), a sign they read with what is before it (Khmer's ៖).
    icu::UnicodeSet digits;
    digits.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_ND_MASK | U_GC_P_MASK, status);
    digits.retainAll(filter);
    icu::UnicodeSet read_digits;
    for (const Pass& pass : transform.passes)
        for (const Rule& rule : pass.rules)
            add_key_starts(rule, read_digits);
    digits.retainAll(read_digits);
    digits.remove(0, 0x7F);
    trigger.addAll(digits);
    // An ASCII letter starts no run: it starts a key only with a combining
    // mark after it (German's a and U+0308), and would hold up all text.
    trigger.remove(0, 0x7F);
    transform.trigger = set_index(trigger);

    for (const auto& [index, step] : steps) {
        const auto& [step_filter, id] = step;
        icu::UnicodeSet within(filter);
        if (!step_filter.isEmpty())
            within.retainAll(step_filter);
        Pass& pass = transform.passes[index];
        if (id == "NFD")
            pass = decomposition_pass(within, normalizer("nfc", UNORM2_DECOMPOSE));
        else if (id == "NFKD")
            pass = decomposition_pass(within, normalizer("nfkc", UNORM2_DECOMPOSE));
        else if (id == "NFC")
            pass = composition_pass(within);
        else if ((id == "Lower" || (id.rfind("Any-", 0) != 0 && id.find('-') != std::string::npos)) &&
                 !step_filter.isEmpty())
            pass = map_pass(within, id);
        else
            fail(where + ": the step " + id + " is not one the runner knows");
    }
    return transform;
}

int script_number(const char* name)
{
    for (int i = 1; i < SCRIPT_COUNT; ++i)
        if (std::string(SCRIPTS[i]) == name)
            return i;
    fail(std::string("the script ") + name);
}

int script_of(UChar32 code)
{
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(code, &status)) {
    case USCRIPT_LATIN:
        return script_number("Latin");
    case USCRIPT_CYRILLIC:
        return script_number("Cyrillic");
    case USCRIPT_GREEK:
        return script_number("Greek");
    case USCRIPT_GEORGIAN:
        return script_number("Georgian");
    case USCRIPT_ARMENIAN:
        return script_number("Armenian");
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
        return script_number("Kana");
    case USCRIPT_HANGUL:
        return script_number("Hangul");
    case USCRIPT_DEVANAGARI:
        return script_number("Devanagari");
    case USCRIPT_BENGALI:
        return script_number("Bengali");
    case USCRIPT_GURMUKHI:
        return script_number("Gurmukhi");
    case USCRIPT_GUJARATI:
        return script_number("Gujarati");
    case USCRIPT_ORIYA:
        return script_number("Oriya");
    case USCRIPT_TAMIL:
        return script_number("Tamil");
    case USCRIPT_TELUGU:
        return script_number("Telugu");
    case USCRIPT_KANNADA:
        return script_number("Kannada");
    case USCRIPT_MALAYALAM:
        return script_number("Malayalam");
    case USCRIPT_SINHALA:
        return script_number("Sinhala");
    case USCRIPT_ARABIC:
        return script_number("Arabic");
    case USCRIPT_HEBREW:
        return script_number("Hebrew");
    case USCRIPT_ETHIOPIC:
        return script_number("Ethiopic");
    case USCRIPT_THAI:
        return script_number("Thai");
    case USCRIPT_LAO:
        return script_number("Lao");
    case USCRIPT_KHMER:
        return script_number("Khmer");
    case USCRIPT_MYANMAR:
        return script_number("Myanmar");
    default:
        return 0;
    }
}

// ---- Writing the header ----

std::string hex(char32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
    return text;
}

void print_list(const std::vector<std::string>& values, std::size_t per_line)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf("%s%s,%s", i % per_line == 0 ? "    " : " ", values[i].c_str(),
                    i % per_line == per_line - 1 || i + 1 == values.size() ? "\n" : "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: romanization_tables LOCALES_VERSION RULES_FOLDER\n");
        return 2;
    }
    std::vector<Transform> transforms;
    for (const Language& language : LANGUAGES)
        transforms.push_back(read_transform(language, script_number(language.script), argv[2]));

    std::printf("// Generated by tools/generate_unicode_tables.sh from ICU %s (Unicode %s) and the C library's "
                "locales %s; do not edit.\n",
                U_ICU_VERSION, U_UNICODE_VERSION, argv[1]);
    std::printf("// The romanization rules, of ICU's transforms and of unicode/rules/:");
    for (const Language& language : LANGUAGES)
        std::printf(" %s %s;", language.code, rules_name(language).c_str());
    std::printf("\n#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n"
                "#include \"unicode/code_range.h\"\n#include \"unicode/romanization_records.h\"\n\n// clang-format off\n\nnamespace t2m {\n");

    // Sets.
    std::vector<std::string> ranges;
    std::vector<std::string> strings;
    std::vector<std::string> string_codes;
    std::vector<std::string> set_records;
    for (const Set& set : sets) {
        const std::size_t first_range = ranges.size() / 2;
        for (const auto& [first, last] : set.ranges) {
            ranges.push_back("{" + hex(static_cast<char32_t>(first)));
            ranges.push_back(hex(static_cast<char32_t>(last)) + "}");
        }
        const std::size_t first_string = strings.size();
        for (const std::u32string& string : set.strings) {
            strings.push_back("{" + std::to_string(string_codes.size()) + ", " + std::to_string(string.size()) + "}");
            for (char32_t code : string)
                string_codes.push_back(hex(code));
        }
        set_records.push_back("{" + std::to_string(first_range) + ", " + std::to_string(set.ranges.size()) + ", " +
                              std::to_string(first_string) + ", " + std::to_string(set.strings.size()) + ", " +
                              (set.ether ? "true" : "false") + "}");
    }
    std::printf("\n// The sets the rules match, as ranges and strings of more characters than one.\n");
    std::printf("inline constexpr CodeRange ROMAN_RANGES[%zu] = {\n", ranges.size() / 2);
    std::vector<std::string> range_pairs;
    for (std::size_t i = 0; i < ranges.size(); i += 2)
        range_pairs.push_back(ranges[i] + ", " + ranges[i + 1]);
    print_list(range_pairs, 4);
    std::printf("};\ninline constexpr RomanString ROMAN_STRINGS[%zu] = {\n", strings.size() ? strings.size() : 1);
    print_list(strings.empty() ? std::vector<std::string>{"{0, 0}"} : strings, 6);
    std::printf("};\ninline constexpr char32_t ROMAN_STRING_CODES[%zu] = {\n", string_codes.size() ? string_codes.size() : 1);
    print_list(string_codes.empty() ? std::vector<std::string>{"0"} : string_codes, 8);
    std::printf("};\ninline constexpr RomanSet ROMAN_SETS[%zu] = {\n", set_records.size());
    print_list(set_records, 3);
    std::printf("};\n");

    // Rules and passes.
    std::vector<std::string> items;
    std::vector<std::string> outputs;
    std::vector<std::string> rules;
    std::vector<std::string> replacements;  // {code, first, count} into ROMAN_REPLACEMENT_CODES
    std::vector<std::string> replacement_codes;
    std::vector<std::string> pairs;
    std::vector<std::string> passes;
    std::vector<std::string> transform_records;
    std::size_t longest_output = 0;
    std::vector<std::string> index_entries;
    std::vector<std::string> candidates;
    const auto add_items = [&items](const std::vector<Item>& list) {
        const std::size_t first = items.size();
        for (const Item& item : list)
            items.push_back("{" + std::to_string(item.set) + ", " + std::to_string(item.min) + ", " +
                            std::to_string(item.max) + ", " + std::to_string(item.segment) + "}");
        return std::to_string(first) + ", " + std::to_string(list.size());
    };
    for (const Transform& transform : transforms) {
        const std::size_t first_pass = passes.size();
        for (const Pass& pass : transform.passes) {
            std::size_t first = 0;
            std::size_t count = 0;
            switch (pass.kind) {
            case PassKind::Rules:
                first = rules.size();
                count = pass.rules.size();
                for (const Rule& rule : pass.rules) {
                    const std::string ante = add_items(rule.ante);
                    const std::string key = add_items(rule.key);
                    const std::string post = add_items(rule.post);
                    const std::size_t output_first = outputs.size();
                    for (char32_t code : rule.output)
                        outputs.push_back(hex(code));
                    longest_output = std::max(longest_output, rule.output.size());
                    rules.push_back("{" + ante + ", " + key + ", " + post + ", " + std::to_string(output_first) + ", " +
                                    std::to_string(rule.output.size()) + ", " + std::to_string(rule.cursor) + ", " +
                                    (rule.anchor_start ? "true" : "false") + ", " +
                                    (rule.anchor_end ? "true" : "false") + "}");
                }
                break;
            case PassKind::Decompose:
            case PassKind::Map:
                first = replacements.size();
                count = pass.replacements.size();
                for (const auto& [code, replacement] : pass.replacements) {
                    replacements.push_back("{" + hex(static_cast<char32_t>(code)) + ", " +
                                           std::to_string(replacement_codes.size()) + ", " +
                                           std::to_string(replacement.size()) + "}");
                    for (char32_t part : replacement)
                        replacement_codes.push_back(hex(part));
                    longest_output = std::max(longest_output, replacement.size());
                }
                break;
            case PassKind::Compose:
                first = pairs.size();
                count = pass.pairs.size();
                for (const auto& [parts, code] : pass.pairs)
                    pairs.push_back("{" + hex(static_cast<char32_t>(parts.first)) + ", " +
                                    hex(static_cast<char32_t>(parts.second)) + ", " +
                                    hex(static_cast<char32_t>(code)) + "}");
                break;
            }
            const std::size_t index_first = index_entries.size();
            std::vector<std::string> others;
            if (pass.kind == PassKind::Rules) {
                // For each character a small key start names, the rules that
                // may match at it; a rule whose key may start with anything
                // (empty, optional first, a large set) is in every list.
                constexpr int32_t SMALL = 256;
                std::vector<icu::UnicodeSet> starts;
                icu::UnicodeSet indexed;
                for (const Rule& rule : pass.rules) {
                    icu::UnicodeSet start;
                    if (!rule.key.empty() && rule.key[0].min > 0)
                        add_key_starts(rule, start);
                    else
                        start.add(0, 0x10FFFF);
                    if (start.size() <= SMALL)
                        indexed.addAll(start);
                    starts.push_back(start);
                }
                for (std::size_t r = 0; r < pass.rules.size(); ++r)
                    if (starts[r].size() > SMALL)
                        others.push_back(std::to_string(first + r));
                icu::UnicodeSetIterator it(indexed);
                while (it.next()) {
                    const UChar32 code = it.getCodepoint();
                    const std::size_t candidates_first = candidates.size();
                    for (std::size_t r = 0; r < pass.rules.size(); ++r)
                        if (starts[r].contains(code))
                            candidates.push_back(std::to_string(first + r));
                    index_entries.push_back("{" + hex(static_cast<char32_t>(code)) + ", " +
                                            std::to_string(candidates_first) + ", " +
                                            std::to_string(candidates.size() - candidates_first) + "}");
                }
            }
            static constexpr const char* KIND_NAMES[] = {"Rules", "Decompose", "Compose", "Map"};
            passes.push_back("{RomanPassKind::" + std::string(KIND_NAMES[static_cast<int>(pass.kind)]) + ", " +
                             std::to_string(first) + ", " + std::to_string(count) + ", " +
                             std::to_string(index_first) + ", " + std::to_string(index_entries.size() - index_first) +
                             ", " + std::to_string(candidates.size()) + ", " + std::to_string(others.size()) + "}");
            candidates.insert(candidates.end(), others.begin(), others.end());
        }
        // How far after a run the rules may look: the longest context after
        // a key, at most what the converter gives, an unbounded item counted
        // as eight (the names of several words that a rule file matches
        // whole look further, at words it names).
        constexpr int MOST_AFTER = 32;
        constexpr int UNBOUNDED_AFTER = 8;
        int after = 0;
        for (const Pass& pass : transform.passes) {
            for (const Rule& rule : pass.rules) {
                int length = 0;
                for (const Item& item : rule.post)
                    length += item.max == 255 ? UNBOUNDED_AFTER : item.max;
                after = std::max(after, std::min(length, MOST_AFTER));
            }
        }
        icu::UnicodeString english_name;
        icu::Locale(transform.language->code).getDisplayLanguage(icu::Locale::getEnglish(), english_name);
        transform_records.push_back("{\"" + std::string(transform.language->code) + "\", \"" + utf8(english_name) +
                                    "\", \"" + transform.language->system + "\", " + std::to_string(transform.script) + ", " +
                                    std::to_string(transform.filter) + ", " + std::to_string(transform.trigger) + ", " +
                                    std::to_string(first_pass) + ", " + std::to_string(transform.passes.size()) + ", " +
                                    std::to_string(after) + ", u8\"" + transform.language->example + "\", " +
                                    (transform.language->cuts_words ? "true" : "false") + ", " +
                                    (transform.language->words_in_one_run ? "true" : "false") + "}");
    }
    std::printf("\n// Context, key and context again of each rule, as items of the sets.\n");
    std::printf("inline constexpr RomanItem ROMAN_ITEMS[%zu] = {\n", items.size());
    print_list(items, 6);
    std::printf("};\n\n// What each rule writes; 0x110000 + n is segment n of what it matched.\n");
    std::printf("inline constexpr std::size_t LONGEST_ROMAN_OUTPUT = %zu;\n", longest_output);
    std::printf("inline constexpr char32_t ROMAN_OUTPUT_CODES[%zu] = {\n", outputs.size());
    print_list(outputs, 8);
    std::printf("};\ninline constexpr RomanRule ROMAN_RULES[%zu] = {\n", rules.size());
    print_list(rules, 1);
    std::printf("};\n\n// Characters that a decomposition or a named step replaces, by pass, ascending.\n");
    std::printf("inline constexpr RomanReplacement ROMAN_REPLACEMENTS[%zu] = {\n", replacements.size() ? replacements.size() : 1);
    print_list(replacements.empty() ? std::vector<std::string>{"{0, 0, 0}"} : replacements, 4);
    std::printf("};\ninline constexpr char32_t ROMAN_REPLACEMENT_CODES[%zu] = {\n", replacement_codes.size() ? replacement_codes.size() : 1);
    print_list(replacement_codes.empty() ? std::vector<std::string>{"0"} : replacement_codes, 8);
    std::printf("};\n\n// Pairs that canonical composition joins, by pass, ascending.\n");
    std::printf("inline constexpr RomanPair ROMAN_PAIRS[%zu] = {\n", pairs.size() ? pairs.size() : 1);
    print_list(pairs.empty() ? std::vector<std::string>{"{0, 0, 0}"} : pairs, 3);
    std::printf("};\n\n// The rules to try at each character, by pass.\n");
    std::printf("inline constexpr RomanIndexEntry ROMAN_INDEX[%zu] = {\n", index_entries.size());
    print_list(index_entries, 4);
    std::printf("};\ninline constexpr std::uint16_t ROMAN_CANDIDATES[%zu] = {\n", candidates.size());
    print_list(candidates, 16);
    std::printf("};\n\ninline constexpr RomanPass ROMAN_PASSES[%zu] = {\n", passes.size());
    print_list(passes, 3);
    std::printf("};\n\n// Punctuation that the rules write between letters to keep them apart (BGN's\n"
                "// middle dot in T·S, which is not TS): left out where it is typed.\n");
    icu::UnicodeSet separators;
    for (const Transform& transform : transforms)
        for (const Pass& pass : transform.passes)
            for (const Rule& rule : pass.rules)
                for (char32_t code : rule.output)
                    if (code >= 0x80 && code < SEGMENT_BASE &&
                        u_charType(static_cast<UChar32>(code)) == U_OTHER_PUNCTUATION)
                        separators.add(static_cast<UChar32>(code));
    std::printf("inline constexpr CodeRange ROMAN_SEPARATORS[%d] = {\n", separators.getRangeCount());
    std::vector<std::string> separator_ranges;
    for (int32_t i = 0; i < separators.getRangeCount(); ++i)
        separator_ranges.push_back("{" + hex(static_cast<char32_t>(separators.getRangeStart(i))) + ", " +
                                   hex(static_cast<char32_t>(separators.getRangeEnd(i))) + "}");
    print_list(separator_ranges, 4);
    std::printf("};\n\n// The languages; the first of each script is that script's default.\n");
    std::printf("inline constexpr std::size_t ROMAN_TRANSFORM_COUNT = %zu;\n", transform_records.size());
    std::printf("inline constexpr RomanTransform ROMAN_TRANSFORMS[ROMAN_TRANSFORM_COUNT] = {\n");
    print_list(transform_records, 1);
    std::printf("};\n\n// Scripts: 0 none");
    for (int i = 1; i < SCRIPT_COUNT; ++i)
        std::printf(", %d %s", i, SCRIPTS[i]);
    std::printf(".\ninline constexpr std::size_t ROMAN_SCRIPT_COUNT = %d;\n", SCRIPT_COUNT);
    std::printf("inline constexpr std::size_t ROMAN_LATIN_SCRIPT = %d;\n", script_number("Latin"));

    // The script of each code point, as ranges of one script.
    std::vector<std::string> script_ranges;
    int current = 0;
    UChar32 start = 0;
    for (UChar32 code = 0; code <= 0x110000; ++code) {
        const int script = code <= 0x10FFFF ? script_of(code) : 0;
        if (script == current)
            continue;
        if (current != 0)
            script_ranges.push_back("{" + hex(static_cast<char32_t>(start)) + ", " +
                                    hex(static_cast<char32_t>(code - 1)) + ", " + std::to_string(current) + "}");
        current = script;
        start = code;
    }
    std::printf("inline constexpr RomanScriptRange ROMAN_SCRIPT_RANGES[%zu] = {\n", script_ranges.size());
    print_list(script_ranges, 3);
    std::printf("};\n");

    // Case: of the letters around a spelling, and of the letters it writes.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet letters;
    letters.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_L_MASK, status);
    icu::UnicodeSet capitals;
    capitals.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_LU_MASK | U_GC_LT_MASK, status);
    if (U_FAILURE(status))
        fail("the letters' categories");
    const auto print_ranges = [](const char* name, const icu::UnicodeSet& set) {
        std::vector<std::string> list;
        for (int32_t i = 0; i < set.getRangeCount(); ++i)
            list.push_back("{" + hex(static_cast<char32_t>(set.getRangeStart(i))) + ", " +
                           hex(static_cast<char32_t>(set.getRangeEnd(i))) + "}");
        std::printf("inline constexpr CodeRange %s[%zu] = {\n", name, list.size());
        print_list(list, 4);
        std::printf("};\n");
    };
    std::printf("\n// Letters, and of them the capitals: a spelling of several letters takes the\n"
                "// case of the letters around the one it stands for.\n");
    print_ranges("ROMAN_LETTER_RANGES", letters);
    print_ranges("ROMAN_CAPITAL_RANGES", capitals);
    // Every letter that the rules write, or keep from the text, with its
    // other case where it has one of a single character.
    icu::UnicodeSet written(0x41, 0x5A);
    written.add(0x61, 0x7A);
    for (const Transform& transform : transforms) {
        written.addAll(sets_as_unicode_set(transform.filter));
        for (const Pass& pass : transform.passes) {
            for (const Rule& rule : pass.rules)
                for (char32_t code : rule.output)
                    if (code < SEGMENT_BASE)
                        written.add(static_cast<UChar32>(code));
            for (const auto& [code, replacement] : pass.replacements)
                for (char32_t part : replacement)
                    written.add(static_cast<UChar32>(part));
        }
    }
    written.retainAll(letters);
    std::map<UChar32, UChar32> to_upper;
    std::map<UChar32, UChar32> to_lower;
    icu::UnicodeSetIterator it(written);
    while (it.next()) {
        if (it.isString())
            continue;
        const UChar32 code = it.getCodepoint();
        const UChar32 upper = u_toupper(code);
        const UChar32 lower = u_tolower(code);
        if (upper != code && u_tolower(upper) == code)
            to_upper[code] = upper;
        if (lower != code && u_toupper(lower) == code)
            to_lower[code] = lower;
    }
    const auto print_pairs = [](const char* name, const std::map<UChar32, UChar32>& pairs) {
        std::vector<std::string> list;
        for (const auto& [from, to] : pairs)
            list.push_back("{" + hex(static_cast<char32_t>(from)) + ", " + hex(static_cast<char32_t>(to)) + "}");
        std::printf("inline constexpr RomanCasePair %s[%zu] = {\n", name, list.size());
        print_list(list, 4);
        std::printf("};\n");
    };
    std::printf("\n// The letters the rules write or keep, each with its capital or its small\n"
                "// letter, ascending.\n");
    print_pairs("ROMAN_TO_CAPITAL", to_upper);
    print_pairs("ROMAN_TO_SMALL", to_lower);
    std::printf("\n}  // namespace t2m\n\n// clang-format on\n");
    return 0;
}
