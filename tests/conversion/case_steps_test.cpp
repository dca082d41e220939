// The case toggle: where it goes into the macro and that every macro ends in upper case.
#include "conversion/case_steps.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/conversion_run.h"

using namespace t2m;

namespace {

using Events = std::vector<std::uint32_t>;

const Events TOGGLE = {0x01000002, 0x00000002, 0x01000080, 0x00000080};
const Events A = {0x01020001, 0x00020001};
const Events B = {0x01010010, 0x00010010};
const Events E = {0x01030004, 0x00030004};
const Events H = {0x01020020, 0x00020020};
const Events L = {0x01020100, 0x00020100};
const Events O = {0x01030100, 0x00030100};
const Events ONE = {0x01010400, 0x00010400};
const Events SPACE = {0x01000040, 0x00000040};

Events joined(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(CaseMode, ToggleGoesBeforeTheLetterThatNeedsTheOtherCase)
{
    const struct {
        const char* text;
        Events events;
    } cases[] = {
        {"Hello", joined({H, TOGGLE, E, L, L, O, TOGGLE})},
        {"aB", joined({TOGGLE, A, TOGGLE, B})},
        {"ab", joined({TOGGLE, A, B, TOGGLE})},
        {"a1 b", joined({TOGGLE, A, ONE, SPACE, B, TOGGLE})},
        {"AB1", joined({A, B, ONE})},
        {"a", joined({TOGGLE, A, TOGGLE})},
        // Characters without a row do not touch the case either.
        {"a_\\", joined({TOGGLE, A, TOGGLE})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const ConversionOutput output = convert_all(InputMode::Byte, bytes_of(row.text));
        EXPECT_EQ(record_events(output.macro), row.events);
    }
}

TEST(CaseMode, OnlyTheAsciiLettersOfAWideUnitCount)
{
    // 0x00E9 is a lower-case letter, but not one of the keyboard's.
    EXPECT_EQ(record_events(convert_all(InputMode::Utf16Le, {0xE9, 0x00, 0x41, 0x00}).macro), A);
    // 0x0161 has the low byte of a, and is no letter key either.
    EXPECT_EQ(record_events(convert_all(InputMode::Utf16Le, {0x61, 0x01, 0x41, 0x00}).macro), A);
    EXPECT_EQ(record_events(convert_all(InputMode::Utf16Be, {0x00, 0x61}).macro), joined({TOGGLE, A, TOGGLE}));
}

TEST(CaseMode, FinishLeavesUpperCaseOnce)
{
    CaseMode state{true};
    unsigned char records[2 * CASE_TOGGLE_SIZE] = {};
    unsigned char* end = finish_case_mode(state, records);
    EXPECT_EQ(end, records + CASE_TOGGLE_SIZE);
    EXPECT_FALSE(state.lower_mode);
    EXPECT_EQ(finish_case_mode(state, end), end);
}

}  // namespace
