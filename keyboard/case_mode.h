// The letter case of the keyboard and the case toggle that switches it.
#pragma once

#include "keyboard/key_event.h"

namespace t2m {

// The state of the letter keys. They start in upper case.
struct CaseMode {
    bool lower_mode = false;
};

// One stroke of the first case key, then one of the second: the letter keys
// switch case when the second is released.
inline constexpr KeyEvent CASE_TOGGLE_EVENTS[4] = {
    KEY_CASE_A | KEY_DOWN,
    KEY_CASE_A,
    KEY_CASE_B | KEY_DOWN,
    KEY_CASE_B,
};

// True when `unit` is a letter of the other case than the keys type now: a
// letter A-Z in lower case, a-z in upper case. The whole unit is compared,
// so only the 52 ASCII letters take part (0x00E9 and 0x0141 do not).
constexpr bool needs_case_toggle(const CaseMode& state, char32_t unit)
{
    const bool upper_letter = unit >= 'A' && unit <= 'Z';
    const bool lower_letter = unit >= 'a' && unit <= 'z';
    return (state.lower_mode && upper_letter) || (!state.lower_mode && lower_letter);
}

}  // namespace t2m
