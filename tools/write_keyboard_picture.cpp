// Writes the keyboard's picture to the file named by its one argument: the
// build target keyboard_picture_doc keeps docs/keyboard.svg with it.
#include <cstdio>

#include "drawing/keyboard_picture.h"

using namespace t2m;

int main(int argc, char** argv)
{
    static char picture[KEYBOARD_PICTURE_CAPACITY];
    const std::size_t size = write_keyboard_picture(picture);
    if (argc != 2 || size == 0) {
        std::fprintf(stderr, "usage: write_keyboard_picture FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(picture, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
