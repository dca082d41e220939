// macro2text: checks a key macro and writes the text it types.
#include "commands/macro2text_command_line.h"
#include "commands/macro2text_run.h"
#include "system/std_streams.h"

using namespace t2m;

int main(int argc, char** argv)
{
    return run_macro2text(parse_macro2text_command_line(argc, arguments_in_utf8(argc, argv)));
}
