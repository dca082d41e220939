/* A program of someone else's that uses the installed library: a text to a
 * macro, and the macro back to its text. */
#include <stdio.h>
#include <text2macro/text2macro.h>

int main(void)
{
    const char text[] = "Hello, World\n";
    void *macro;
    size_t macro_size;
    char *played;
    size_t played_size;
    if (t2m_convert(text, sizeof text - 1, NULL, &macro, &macro_size, NULL, NULL) != T2M_OK)
        return 1;
    if (t2m_play(macro, macro_size, &played, &played_size, NULL) != T2M_OK)
        return 1;
    printf("text2macro %s: %zu bytes of macro type %.*s", t2m_version(), macro_size, (int)played_size, played);
    t2m_free(macro);
    t2m_free(played);
    return 0;
}
