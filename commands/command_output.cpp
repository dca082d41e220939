// What both commands share at their edge.
#include "commands/command_output.h"

#include <cstdio>
#include <cstring>

#include "decoding/shell_word.h"

namespace t2m {

namespace {

// The longest name a message shows; a longer one is cut.
constexpr std::size_t MAX_NAME_SHOWN = 4096;
constexpr std::size_t MAX_SHOWN_NAME_SIZE = max_shell_word_size(MAX_NAME_SHOWN) + 1;

struct ShownName {
    char text[MAX_SHOWN_NAME_SIZE];
};

// The longest message: a program's name, a shown name and a reason.
constexpr std::size_t MAX_MESSAGE_SIZE = 2 * MAX_SHOWN_NAME_SIZE + 1024;

#ifdef _WIN32

// A Windows path is shown as it is, in double quotes where it holds a
// space, as cmd and PowerShell take it back. No name holds a double quote.
void show_path(const char* path, ShownName& shown)
{
    const bool quoted = *path == 0 || std::strchr(path, ' ') != nullptr;
    std::snprintf(shown.text, sizeof shown.text, quoted ? "\"%.4096s\"" : "%.4096s", path);
}

#else

// A POSIX path as a shell reads it back.
void show_path(const char* path, ShownName& shown)
{
    const std::size_t size = std::strlen(path);
    const std::size_t written = write_shell_word(path, size < MAX_NAME_SHOWN ? size : MAX_NAME_SHOWN, shown.text);
    shown.text[written] = 0;
}

#endif

// The name as say_failure describes it.
void show_name(Subject subject, ShownName& shown)
{
    if (subject.path == nullptr)
        std::snprintf(shown.text, sizeof shown.text, "%s", subject.stream_name);
    else
        show_path(subject.path, shown);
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
    return write_message(line, kept) == 0;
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

bool open_main_input(const char* program, const char* path)
{
    if (path == nullptr)
        return true;
    const int error = open_input(path);
    if (error != 0)
        (void)say_failure(program, input_subject(path), "cannot open", error);
    return error == 0;
}

bool output_is_the_input(const char* program, const MainOutput& output)
{
    if (output.path == nullptr || !is_input_file(output.path))
        return false;
    (void)say_note(program, output_subject(output.path), "is the file being read",
                   "-o would replace it; name another file");
    return true;
}

bool stream_is_the_input(const char* program, Subject input, const MainOutput& output)
{
    const char* stream = output.path == nullptr && stream_writes_input(STANDARD_OUTPUT) ? "is also standard output"
                         : stream_writes_input(STANDARD_ERROR)                          ? "is also standard error"
                                                                                        : nullptr;
    if (stream == nullptr)
        return false;
    (void)say_note(program, input, stream, "it would read back what it writes; write to another file");
    return true;
}

bool open_main_output(const char* program, MainOutput& output)
{
    if (output.path == nullptr)
        return true;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, ".%s-", program);
    const OutputOpening opening = open_output_file(output.path, prefix, &output.stream);
    if (opening.error == 0)
        return true;
    if (!opening.in_folder) {
        say_failure(program, output_subject(output.path), "cannot create", opening.error);
        return false;
    }
    // The file may well be writable: say what refused, and the way round it.
    static ShownName file;
    show_name(output_subject(output.path), file);
    static char reason[MAX_SHOWN_NAME_SIZE + 256];
    std::snprintf(reason, sizeof reason, "%s; -o needs a folder it may write, or redirect: > %s",
                  system_reason(opening.error), file.text);
    say_note(program, output_subject(output_file_folder()), "cannot create a temporary file", reason);
    return false;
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
    return write_message(line, std::strlen(line)) == 0;
}

bool write_text_or_say(const char* program, const char* text)
{
    const int error = write_stream(STANDARD_OUTPUT, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    if (error != 0)
        say_failure(program, output_subject(nullptr), "cannot write", error);
    return error == 0;
}

}  // namespace t2m
