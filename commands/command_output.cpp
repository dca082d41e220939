// What both commands share at their edge.
#include "commands/command_output.h"

#include <cstdio>
#include <cstring>

namespace {

// The room for a file's name in a message: every byte of the longest path
// escaped, and the quotes.
constexpr std::size_t MAX_SHOWN_NAME_SIZE = 4 * 4096 + 3;

struct ShownName {
    char text[MAX_SHOWN_NAME_SIZE];
};

// The longest message: a program's name, a shown name and a reason.
constexpr std::size_t MAX_MESSAGE_SIZE = MAX_SHOWN_NAME_SIZE + 1024;

bool needs_quotes(const char* path)
{
    if (*path == 0)
        return true;
    for (const char* at = path; *at != 0; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte == 0x7F || byte == ' ' || byte == ':' || byte == '\'' || byte == '"' || byte == '\\')
            return true;
    }
    return false;
}

// The name as say_failure describes it.
void show_name(Subject subject, ShownName& shown)
{
    const char* const path = subject.path;
    if (path == nullptr) {
        std::snprintf(shown.text, sizeof shown.text, "%s", subject.stream_name);
        return;
    }
    if (!needs_quotes(path)) {
        std::snprintf(shown.text, sizeof shown.text, "%s", path);
        return;
    }
    // Each byte takes at most 4 places; a longer path than the room is cut.
    char* out = shown.text;
    char* const last = shown.text + sizeof shown.text - 6;  // a byte's escape, the quote, the zero
    *out++ = '\'';
    for (const char* at = path; *at != 0 && out < last; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '\'' || byte == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(byte);
        } else if (byte == '\n') {
            out += std::snprintf(out, 3, "\\n");
        } else if (byte == '\t') {
            out += std::snprintf(out, 3, "\\t");
        } else if (byte < 0x20 || byte == 0x7F) {
            out += std::snprintf(out, 5, "\\x%02X", byte);
        } else {
            *out++ = static_cast<char>(byte);
        }
    }
    *out++ = '\'';
    *out = 0;
}

bool say_line(const char* program, Subject subject, const char* what, const char* reason)
{
    static ShownName shown;
    static char line[MAX_MESSAGE_SIZE];
    show_name(subject, shown);
    const int size = std::snprintf(line, sizeof line, "%s: %s: %s: %s\n", program, shown.text, what, reason);
    if (size <= 0)
        return false;
    const auto kept = static_cast<std::size_t>(size) < sizeof line ? static_cast<std::size_t>(size) : sizeof line - 1;
    return write_stream(STANDARD_ERROR, reinterpret_cast<const unsigned char*>(line), kept) == 0;
}

}  // namespace

bool say_failure(const char* program, Subject subject, const char* what, int error)
{
    return say_line(program, subject, what, system_reason(error));
}

bool say_note(const char* program, Subject subject, const char* what, const char* reason)
{
    return say_line(program, subject, what, reason);
}

bool open_main_output(const char* program, MainOutput& output)
{
    if (output.path == nullptr)
        return true;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, ".%s-", program);
    const int error = open_output_file(output.path, prefix, &output.stream);
    if (error != 0)
        say_failure(program, output_subject(output.path), "cannot create", error);
    return error == 0;
}

bool close_main_output(const char* program, const MainOutput& output, bool succeeded)
{
    if (output.path == nullptr)
        return true;
    if (!succeeded) {
        discard_output_file();
        return true;
    }
    const int error = commit_output_file();
    if (error != 0)
        say_failure(program, output_subject(output.path), "cannot write", error);
    return error == 0;
}

int write_main_output(OutputStream stream, std::span<const unsigned char> bytes)
{
    const int error = write_stream(stream, bytes.data(), bytes.size());
    end_at_broken_pipe(error);
    return error;
}

bool say(const char* line)
{
    return write_stream(STANDARD_ERROR, reinterpret_cast<const unsigned char*>(line), std::strlen(line)) == 0;
}

bool write_text_or_say(const char* program, const char* text)
{
    const int error = write_stream(STANDARD_OUTPUT, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    if (error != 0)
        say_failure(program, output_subject(nullptr), "cannot write", error);
    return error == 0;
}
