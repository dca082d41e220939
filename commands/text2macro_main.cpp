// text2macro: types standard input as a key macro on standard output.
#include "commands/text2macro_command_line.h"
#include "commands/text2macro_run.h"
#include "system/std_streams.h"

using namespace t2m;

int main(int argc, char** argv)
{
    Text2MacroCommand command;
    parse_text2macro_command_line(argc, arguments_in_utf8(argc, argv), command);
    return run_text2macro(command);
}
