// The case steps of the conversion: the case toggle written into the macro
// where the text needs the other case, and once more at its end if needed.
#pragma once

#include <cstddef>

#include "keyboard/case_mode.h"
#include "macro/macro_writer.h"

namespace t2m {

inline constexpr std::size_t CASE_TOGGLE_SIZE = 4 * MACRO_RECORD_SIZE;

// Writes the four records of the case toggle.
constexpr unsigned char* emit_case_toggle(unsigned char* out)
{
    for (KeyEvent event : CASE_TOGGLE_EVENTS)
        out = write_event(out, event);
    return out;
}

// Called for every unit before it is looked up, whether or not it has a row:
// a letter of the other case writes the toggle and flips the mode.
constexpr unsigned char* update_case_mode(CaseMode& state, char32_t unit, unsigned char* out)
{
    if (needs_case_toggle(state, unit)) {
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

}  // namespace t2m
