// The letter case of the keyboard: tracked while converting, switched by the
// case toggle where the text needs the other case.
#pragma once

#include <cstdint>

#include "keyboard/key_event.h"
#include "macro/macro_writer.h"

// The state of the letter keys for one run. They start in upper case.
struct CaseMode {
    bool lower_mode = false;
};

// One stroke of the first case key, then one of the second.
inline constexpr KeyEvent CASE_TOGGLE_EVENTS[4] = {
    KEY_CASE_A | KEY_DOWN,
    KEY_CASE_A,
    KEY_CASE_B | KEY_DOWN,
    KEY_CASE_B,
};

inline constexpr std::size_t CASE_TOGGLE_SIZE = 4 * MACRO_RECORD_SIZE;

// Writes the four records of the case toggle.
constexpr unsigned char* emit_case_toggle(unsigned char* out)
{
    for (KeyEvent event : CASE_TOGGLE_EVENTS)
        out = write_event(out, event);
    return out;
}

// Called for every unit before it is looked up, whether or not it has a row.
// A letter A-Z while in lower case, or a-z while in upper case, writes the
// toggle and flips the mode. The whole unit is compared, so only the 52 ASCII
// letters take part (0x00E9 does not).
constexpr unsigned char* update_case_mode(CaseMode& state, std::uint16_t unit, unsigned char* out)
{
    const bool upper_letter = unit >= 'A' && unit <= 'Z';
    const bool lower_letter = unit >= 'a' && unit <= 'z';
    if ((state.lower_mode && upper_letter) || (!state.lower_mode && lower_letter)) {
        state.lower_mode = !state.lower_mode;
        out = emit_case_toggle(out);
    }
    return out;
}

// Called once after the last unit: leaves the keyboard in upper case.
constexpr unsigned char* finish_case_mode(CaseMode& state, unsigned char* out)
{
    if (state.lower_mode) {
        state.lower_mode = false;
        out = emit_case_toggle(out);
    }
    return out;
}
