/* A program of someone else's that uses the installed library: a text to a
 * macro, and the macro back to its text. It has names of its own that the
 * library's insides have too: linked statically, they must not collide. */
#include <stdio.h>
#include <text2macro/text2macro.h>

int MAX_PLACE_ROOM = 1;
int MACRO_ROOM_PER_UNIT = 2;

int convert_text(const char *text)
{
    return text[0] == 'H' ? MAX_PLACE_ROOM : MACRO_ROOM_PER_UNIT;
}

int main(void)
{
    if (convert_text("Hello") != 1 || t2m_version_number() != T2M_VERSION_NUMBER)
        return 1;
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
