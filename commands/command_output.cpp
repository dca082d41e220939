// What both commands share at their edge.
#include "commands/command_output.h"

#include <cstdio>
#include <cstring>

void say_failure(const char* program, const char* subject, const char* what, int error)
{
    char line[1024];
    const int size = std::snprintf(line, sizeof line, "%s: %s%s%s: %s\n", program, subject != nullptr ? subject : "",
                                   subject != nullptr ? ": " : "", what, system_reason(error));
    if (size <= 0)
        return;
    const auto kept = static_cast<std::size_t>(size) < sizeof line ? static_cast<std::size_t>(size) : sizeof line - 1;
    (void)write_stream(STANDARD_ERROR, reinterpret_cast<const unsigned char*>(line), kept);
}

int write_main_output(OutputStream stream, std::span<const unsigned char> bytes)
{
    const int error = write_stream(stream, bytes.data(), bytes.size());
    end_at_broken_pipe(error);
    return error;
}

void say(const char* line)
{
    (void)write_text(STANDARD_ERROR, line);
}

bool write_text(OutputStream stream, const char* text)
{
    return write_stream(stream, reinterpret_cast<const unsigned char*>(text), std::strlen(text)) == 0;
}
