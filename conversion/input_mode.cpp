// Byte-order detection at the start of the input.
#include "conversion/input_mode.h"

DetectedInputMode detect_input_mode(std::span<const unsigned char> start)
{
    if (start.size() >= 2) {
        if (start[0] == 0xFF && start[1] == 0xFE)
            return {InputMode::Utf16Le, 2};
        if (start[0] == 0xFE && start[1] == 0xFF)
            return {InputMode::Utf16Be, 2};
    }
    return {InputMode::Byte, 0};
}
