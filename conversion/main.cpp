// text2macro: types standard input as a key macro on standard output.
#include "conversion/driver.h"

int main()
{
    // Arguments and the environment are deliberately ignored: there are no options.
    return run_text2macro();
}
