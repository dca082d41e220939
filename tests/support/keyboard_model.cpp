// A model of the keyboard written for the tests.
#include "support/keyboard_model.h"

#include <cstdio>
#include <cstring>

namespace t2m {

namespace keyboard_model {

const std::string PRINTED_GROUPS[4] = {
    "~~~~~~ ~~~0.,+",
    "ZXCVBNM()\n123-",
    "ASDFGHJKL=456*",
    "QWERTYUIOP789/",
};

// Shifted characters stand at even positions and their base keys at odd ones, and both shifted_of
// and types rely on this. Letters, 0, space and newline have no pair, so shift before them is a
// fault.
const std::string SHIFT_PAIRS = "!1\"2#3$4%5&6'7{8}9:*;=<.>,?+@-[(])^/";

namespace {

enum class Special { none, shift, case_a, case_b };

struct Key {
    bool exists;
    char printed;  // 0 for the special keys
    Special special;
};

// The special keys are tested before the table, where they hold '~' and would pass for missing
// keys. The caller must have checked that `group` is at most 3 and `line` at most 13, since
// neither index is checked here.
Key key_at(std::uint32_t group, std::uint32_t line)
{
    if (group == 0 && line == 1)
        return {true, 0, Special::case_a};
    if (group == 0 && line == 2)
        return {true, 0, Special::shift};
    if (group == 0 && line == 7)
        return {true, 0, Special::case_b};
    const char printed = PRINTED_GROUPS[group][line];
    return {printed != '~', printed, Special::none};
}

char shifted_of(char base)
{
    for (std::size_t i = 0; i < SHIFT_PAIRS.size(); i += 2)
        if (SHIFT_PAIRS[i + 1] == base)
            return SHIFT_PAIRS[i];
    return 0;
}

std::uint32_t word_at(std::span<const unsigned char> bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = 4; i-- > 0;)
        word = word << 8 | bytes[offset + i];
    return word;
}

}  // namespace

bool types(std::uint16_t unit)
{
    // '~' is refused first because the search below would find it in group 0 as a placeholder. The
    // limit of 0x7F lets the cast to char keep the value.
    if (unit == 0 || unit > 0x7F || unit == '~')
        return false;
    const char c = static_cast<char>(unit);
    for (const std::string& group : PRINTED_GROUPS)
        if (group.find(c) != std::string::npos)
            return true;
    // An even position is a shifted character: '?' stands at 26, before its base '+'. Lower-case
    // letters are in neither table and are typed by switching the case.
    const std::size_t shifted = SHIFT_PAIRS.find(c);
    return (shifted != std::string::npos && shifted % 2 == 0) || (c >= 'a' && c <= 'z');
}

std::vector<std::uint16_t> typeable_units(const std::vector<std::uint16_t>& units)
{
    std::vector<std::uint16_t> typeable;
    for (std::uint16_t unit : units)
        if (types(unit))
            typeable.push_back(unit);
    return typeable;
}

std::string expected_reports(const std::vector<std::uint16_t>& units, bool wide)
{
    std::string reports;
    for (std::uint16_t unit : units) {
        if (unit == '\r' || types(unit))
            continue;
        char digits[8];
        std::snprintf(digits, sizeof digits, wide ? "%04X" : "%02X", static_cast<unsigned>(unit));
        // The character shown is the low byte of the unit alone, while the digits give all of it:
        // the wide unit 0x0416 prints the byte 16 and then 0416h.
        reports += std::string("Unknown code: ") + static_cast<char>(unit & 0xFF) + " <-> " + digits + "h\n";
    }
    return reports;
}

Playback play_back(std::span<const unsigned char> macro)
{
    Playback playback;
    // The lambda fills in the result shared by the whole function and returns a copy, so what was
    // typed before the fault is still in it.
    auto fail = [&](const std::string& fault, std::size_t offset) {
        playback.fault = fault + " at byte " + std::to_string(offset);
        playback.fault_offset = offset;
        return playback;
    };
    if (macro.size() < 16 || std::memcmp(macro.data(), "Ixo-KeyMacro", 12) != 0)
        return fail("no header", 0);
    if (word_at(macro, 12) != 0)
        return fail("a header word other than 0", 12);

    bool lower_case = false;
    bool shift_pending = false;
    bool case_a_struck = false;
    std::uint32_t held = 0;  // the code of the key being pressed, 0 for none
    std::size_t offset = 16;
    for (; offset + 8 <= macro.size(); offset += 8) {
        if (word_at(macro, offset) != 0x80000001)
            return fail("a wrong tag", offset);
        const std::uint32_t event = word_at(macro, offset + 4);
        const std::uint32_t code = event & 0x00FFFFFF;
        const std::uint32_t group = code >> 16;
        const std::uint32_t mask = code & 0xFFFF;
        // These tests come before the loop and key_at because both depend on them: a mask of 0
        // would never end the loop, and a group above 3 or a line above 13 would read outside the
        // table. `mask & (mask - 1)` is 0 only when a single bit is set.
        if ((event & 0xFE000000) != 0 || group > 3 || mask == 0 || (mask & (mask - 1)) != 0 || mask >= 1u << 14)
            return fail("not a key event", offset);
        std::uint32_t line = 0;
        while ((mask >> line) != 1)
            ++line;
        const Key key = key_at(group, line);
        if (!key.exists)
            return fail("a key the keyboard lacks", offset);

        if ((event & 0x01000000) != 0) {
            if (held != 0)
                return fail("a press while another key is down", offset);
            if (case_a_struck && key.special != Special::case_b)
                return fail("the first case key without the second", offset);
            if (!case_a_struck && key.special == Special::case_b)
                return fail("the second case key alone", offset);
            // A second shift or a case key after shift fails by the first condition, and a letter
            // by the second, as it has no pair.
            if (shift_pending && (key.special != Special::none || shifted_of(key.printed) == 0))
                return fail("shift before a key without a shifted character", offset);
            held = code;
            continue;
        }
        // A release with nothing down fails here too: `held` is then 0, and a code that passed the
        // mask test cannot be.
        if (held != code)
            return fail("a release of a key that is not down", offset);
        held = 0;

        // The key has been struck; its press was checked against what came before.
        switch (key.special) {
        // States change at the release, not the press, so the press checks above see only finished
        // strokes. Each `continue` goes on to the next record, as special keys type nothing.
        case Special::case_a:
            case_a_struck = true;
            continue;
        case Special::case_b:
            case_a_struck = false;
            // The pair of case keys is a toggle: struck twice, it is back in upper case, where
            // every playback begins.
            lower_case = !lower_case;
            continue;
        case Special::shift:
            shift_pending = true;
            continue;
        case Special::none:
            break;
        }
        char typed = key.printed;
        // Shift is used up by one character and comes before the letter case. The two never
        // compete, since a key with a shifted character is no letter.
        if (shift_pending) {
            typed = shifted_of(key.printed);
            shift_pending = false;
        } else if (lower_case && typed >= 'A' && typed <= 'Z') {
            typed = static_cast<char>(typed - 'A' + 'a');
        }
        playback.typed.push_back(static_cast<unsigned char>(typed));
    }
    if (offset != macro.size())
        return fail("a partial record", offset);
    if (held != 0 || shift_pending || case_a_struck)
        return fail("a stroke left unfinished", macro.size());
    playback.ends_in_upper_case = !lower_case;
    return playback;
}

}  // namespace keyboard_model

}  // namespace t2m
