// Names as a shell reads them back: the words for a table of names, and the
// same names read back by bash itself.
#include "decoding/shell_word.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

using namespace t2m;

namespace {

std::string shell_word(const std::string& name)
{
    std::string word(max_shell_word_size(name.size()), '\0');
    word.resize(write_shell_word(name.data(), name.size(), word.data()));
    return word;
}

struct Case {
    std::string name;
    std::string word;
};

const std::vector<Case> CASES = {
    {"letter.macro", "letter.macro"},
    {"dir/sub-1/a_b+c@d%e,f.txt", "dir/sub-1/a_b+c@d%e,f.txt"},
    {"missing-é.macro", "missing-é.macro"},       // a character beyond ASCII stays as it is
    {"Ωmega 日本.macro", "'Ωmega 日本.macro'"},
    {"", "''"},
    {"my letter.macro", "'my letter.macro'"},
    {"a\\b", "'a\\b'"},                              // a backslash is itself
    {"c:\\x", "'c:\\x'"},                            // a colon is quoted too
    {"it's", "'it'\\''s'"},
    {"'", "\\'"},
    {"''", "\\'\\'"},
    {"$HOME*?[x]{y}(z)<>|&;!#~=`\"", "'$HOME*?[x]{y}(z)<>|&;!#~=`\"'"},
    {"a\nb", "'a'$'\\n''b'"},
    {"\t\r\x01\x7F", "$'\\t\\r\\x01\\x7F'"},          // escapes in a row share one $'...'
    {"it's\n\x01.macro", "'it'\\''s'$'\\n\\x01''.macro'"},
    {"\xE9t\xE9.macro", "$'\\xE9''t'$'\\xE9''.macro'"},  // bytes of no UTF-8 character
    {"\xC2\x85", "$'\\xC2\\x85'"},                  // a C1 control (next line)
    {"x\x01y\x01z", "'x'$'\\x01''y'$'\\x01''z'"},   // the most bytes for a name of its size
};

TEST(ShellWord, NamesAreWordsAShellReadsBack)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.word);
        const std::string word = shell_word(c.name);
        EXPECT_EQ(word, c.word);
        EXPECT_LE(word.size(), max_shell_word_size(c.name.size()));
    }
}

#ifndef _WIN32
// What bash prints for `script`, run as bash -c SCRIPT, with no other shell
// between: the script is its own argument.
std::string bash_prints(const std::string& script)
{
    int output[2];
    if (::pipe(output) != 0)
        return "(no pipe)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string words[] = {"bash", "-c", script};
    char* arguments[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "bash", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(count));
    ::close(output[0]);
    int status = 0;
    if (error == 0)
        ::waitpid(child, &status, 0);
    return error == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? printed : "(bash failed)";
}

// bash, given each word in a command, prints the very name again.
TEST(ShellWord, BashReadsEachWordBackAsTheName)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(bash_prints("printf %s " + c.word), c.name);
    }
}
#endif

}  // namespace
