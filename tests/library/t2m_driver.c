/*
 * The C interface driven as the commands are: the same file in, the same
 * bytes out, for the test that compares the two. In C, so that the header
 * is compiled as C.
 *   t2m_driver convert [-u] [-t] [-n] [-s] [-l LANG] [-w WORDS] [-b BLOCK] FILE
 *     the macro on standard output, the report lines on standard error,
 *     with the word lists of the word file WORDS;
 *   t2m_driver play [-b BLOCK] FILE
 *     the text on standard output, a problem as macro2text says it of its
 *     standard input, on standard error, and status 1.
 * With -b, the streaming calls take the file BLOCK bytes at a time; without
 * it, the one-shot calls take it whole.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <text2macro/text2macro.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

static int write_to(void *stream, const void *bytes, size_t size)
{
    /* An empty output is a null pointer. */
    return size == 0 || fwrite(bytes, 1, size, (FILE *)stream) == size ? 0 : 1;
}

static int take_macro(void *context, const void *bytes, size_t size)
{
    (void)context;
    return write_to(stdout, bytes, size);
}

/* The library's line about the input names no program and no input; the
 * command names both, and its option: the driver says it as the command. */
static const char *const NOTES[][2] = {
    {"looks like a key macro, not a text: t2m_play reads macros\n",
     "text2macro: standard input: looks like a key macro, not a text: macro2text reads macros\n"},
    {"looks like UTF-16LE without a byte-order mark: UTF-16 is read only after its mark; put FF FE before it\n",
     "text2macro: standard input: looks like UTF-16LE without a byte-order mark: "
     "text2macro reads UTF-16 only after its mark; put FF FE before it\n"},
    {"looks like UTF-16BE without a byte-order mark: UTF-16 is read only after its mark; put FE FF before it\n",
     "text2macro: standard input: looks like UTF-16BE without a byte-order mark: "
     "text2macro reads UTF-16 only after its mark; put FE FF before it\n"},
    {"looks like UTF-8: T2M_UTF8 reads it as UTF-8\n",
     "text2macro: standard input: looks like UTF-8: -u reads it as UTF-8\n"},
};

static int take_reports(void *context, const void *bytes, size_t size)
{
    const char *lines = bytes;
    (void)context;
    /* Line by line: a one-shot call gives all of them at once. */
    while (size > 0) {
        const char *end = memchr(lines, '\n', size);
        const size_t line = end != NULL ? (size_t)(end - lines) + 1 : size;
        const char *said = NULL;
        for (size_t i = 0; i < sizeof NOTES / sizeof NOTES[0]; ++i)
            if (strlen(NOTES[i][0]) == line && memcmp(NOTES[i][0], lines, line) == 0)
                said = NOTES[i][1];
        if (said != NULL ? write_to(stderr, said, strlen(said)) != 0 : write_to(stderr, lines, line) != 0)
            return 1;
        lines += line;
        size -= line;
    }
    return 0;
}

static unsigned char *read_file(const char *path, size_t *size)
{
    FILE *file = fopen(path, "rb");
    unsigned char *bytes = NULL;
    size_t capacity = 0;
    *size = 0;
    if (file == NULL)
        return NULL;
    for (;;) {
        if (*size == capacity) {
            unsigned char *grown = realloc(bytes, capacity * 2 + 4096);
            if (grown == NULL)
                exit(3);
            bytes = grown;
            capacity = capacity * 2 + 4096;
        }
        const size_t got = fread(bytes + *size, 1, capacity - *size, file);
        if (got == 0)
            break;
        *size += got;
    }
    fclose(file);
    return bytes;
}

static void say_problem(int result, const struct t2m_problem *problem)
{
    if (result == T2M_PROBLEM)
        fprintf(stderr, "macro2text: standard input: offset %llu: %s\n", (unsigned long long)problem->offset,
                problem->words);
}

int main(int argc, char **argv)
{
    struct t2m_options options = T2M_OPTIONS_INIT;
    size_t block = 0;
    unsigned char *word_file = NULL;
    t2m_words *words = NULL;
    int at = 2;
#ifdef _WIN32
    /* The macro is binary; the report lines go to standard error in text
     * mode, CR LF on Windows, as the commands write them there. */
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc < 3)
        return 3;
    for (; at < argc - 1; ++at) {
        if (strcmp(argv[at], "-u") == 0)
            options.flags |= T2M_UTF8;
        else if (strcmp(argv[at], "-t") == 0)
            options.flags |= T2M_TRANSLIT;
        else if (strcmp(argv[at], "-n") == 0)
            options.flags |= T2M_LINE_NUMBERS;
        else if (strcmp(argv[at], "-s") == 0)
            options.flags |= T2M_SUMMARY;
        else if (strcmp(argv[at], "-l") == 0 && at + 1 < argc - 1)
            options.language = argv[++at];
        else if (strcmp(argv[at], "-b") == 0 && at + 1 < argc - 1)
            block = (size_t)strtoul(argv[++at], NULL, 10);
        else if (strcmp(argv[at], "-w") == 0 && at + 1 < argc - 1 && word_file == NULL) {
            size_t word_file_size = 0;
            word_file = read_file(argv[++at], &word_file_size);
            if (word_file == NULL || t2m_words_new(word_file, word_file_size, &words) != T2M_OK)
                return 3;
            options.words = words;
        } else
            return 3;
    }
    size_t size = 0;
    unsigned char *input = read_file(argv[argc - 1], &size);
    if (input == NULL && size > 0)
        return 3;
    int status = 0;
    if (strcmp(argv[1], "convert") == 0) {
        if (block == 0) {
            void *macro = NULL;
            char *reports = NULL;
            size_t macro_size = 0, reports_size = 0;
            if (t2m_convert(input, size, &options, &macro, &macro_size, &reports, &reports_size) != T2M_OK)
                return 4;
            write_to(stdout, macro, macro_size);
            take_reports(NULL, reports, reports_size);
            t2m_free(macro);
            t2m_free(reports);
        } else {
            t2m_converter *converter = NULL;
            if (t2m_converter_new(&options, take_macro, take_reports, NULL, &converter) != T2M_OK)
                return 4;
            for (size_t done = 0; done < size; done += block)
                if (t2m_converter_feed(converter, input + done, size - done < block ? size - done : block) != T2M_OK)
                    return 4;
            if (t2m_converter_finish(converter) != T2M_OK)
                return 4;
            t2m_converter_free(converter);
        }
    } else if (strcmp(argv[1], "play") == 0) {
        struct t2m_problem problem = T2M_PROBLEM_INIT;
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_TEXT); /* as macro2text writes its text there */
#endif
        int result;
        if (block == 0) {
            char *text = NULL;
            size_t text_size = 0;
            result = t2m_play(input, size, &text, &text_size, &problem);
            write_to(stdout, text, text_size);
            t2m_free(text);
        } else {
            t2m_player *player = NULL;
            if (t2m_player_new(take_macro, NULL, &player) != T2M_OK)
                return 4;
            result = T2M_OK;
            for (size_t done = 0; done < size && result == T2M_OK; done += block)
                result = t2m_player_feed(player, input + done, size - done < block ? size - done : block);
            if (result == T2M_OK || result == T2M_PROBLEM)
                result = t2m_player_finish(player, &problem);
            t2m_player_free(player);
        }
        if (result != T2M_OK && result != T2M_PROBLEM)
            return 4;
        say_problem(result, &problem);
        status = result == T2M_PROBLEM ? 1 : 0;
    } else {
        return 3;
    }
    free(input);
    t2m_words_free(words);
    free(word_file);
    return fflush(stdout) == 0 && fflush(stderr) == 0 ? status : 4;
}
