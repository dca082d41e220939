// macro2text: checks a key macro and writes the text it types.
#include "commands/macro2text_command_line.h"
#include "commands/macro2text_run.h"

int main(int argc, char** argv)
{
    return run_macro2text(parse_macro2text_command_line(argc, argv));
}
