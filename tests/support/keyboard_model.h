// A model of the keyboard written for the tests, apart from the code under
// test: it plays a macro back and says what it types.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace t2m {

namespace keyboard_model {

// What each key types on its own, lines 0 to 13 of each group. '~' marks a
// position without a character (unused, shift or a case key).
extern const std::string PRINTED_GROUPS[4];

// Each shifted character followed by the character of its base key.
extern const std::string SHIFT_PAIRS;

// True when the keyboard can type `unit`: a key's character, a shifted
// character or a lower-case letter. Carriage return is not typed.
bool types(std::uint16_t unit);

struct Playback {
    std::vector<std::uint16_t> typed;  // the characters, in order, up to the fault
    bool ends_in_upper_case = true;
    std::string fault;             // what is wrong with the macro; empty if nothing
    std::size_t fault_offset = 0;  // the byte offset of the record or header word at fault, or the file's size
};

// Checks the header and every record of `macro` (a whole file) and plays it
// back: each key struck as a press and then its release, shift applying to
// the next key, the two case keys struck one after the other switching the
// letter case. The first fault stops it: a bad header (at offset 0, or 12
// for the header word), a bad record or a press or release out of turn (at
// its record), a partial record (at its start), or a stroke left unfinished
// at the end (at the file's size). A press that cannot follow what came
// before (a key without a shifted character after shift, anything but the
// second case key after the first, the second case key alone) is at fault
// at the press itself. Ending in lower case is not a fault here.
Playback play_back(std::span<const unsigned char> macro);

// The input units that play_back should give back: those the keyboard types.
std::vector<std::uint16_t> typeable_units(const std::vector<std::uint16_t>& units);

// The report lines the converter owes for `units`: one for each unit the
// keyboard cannot type, carriage returns aside. `wide` selects the UTF-16 form.
std::string expected_reports(const std::vector<std::uint16_t>& units, bool wide);

}  // namespace keyboard_model

}  // namespace t2m
