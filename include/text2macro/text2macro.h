/*
 * text2macro: a text typed as a key macro, and a macro read back, from C or
 * C++. The same core as the commands text2macro and macro2text, with the
 * same results byte for byte: t2m_convert gives the macro and the report
 * lines that `text2macro` writes for the same bytes on its standard input
 * and the same options; t2m_play gives the text that `macro2text` writes
 * and the words it says after "offset N: " when the macro has a problem.
 *
 * C99; compiles as C and as C++. No global state: separate objects may be
 * used from separate threads at once, one object from one thread at a
 * time. No exception leaves a call; every size is checked. Memory given out
 * by t2m_convert and t2m_play is freed with t2m_free. See docs/library.md.
 */
#ifndef TEXT2MACRO_TEXT2MACRO_H
#define TEXT2MACRO_TEXT2MACRO_H

#include <stddef.h>
#include <stdint.h>

/* On Windows the DLL exports the functions as it is built; a program calls
 * them through the import library, or links the static library, alike. */
#if defined(_WIN32) && defined(TEXT2MACRO_BUILDING_DLL)
#define T2M_API __declspec(dllexport)
#elif defined(__GNUC__) && !defined(_WIN32)
#define T2M_API __attribute__((visibility("default")))
#else
#define T2M_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; t2m_version_number() gives the library's,
 * which may be newer: a program built against this header runs with any
 * library of the same major version and a minor one at least as high. */
#define T2M_VERSION_MAJOR 0
#define T2M_VERSION_MINOR 1
#define T2M_VERSION_PATCH 0
#define T2M_VERSION_NUMBER (T2M_VERSION_MAJOR * 10000L + T2M_VERSION_MINOR * 100L + T2M_VERSION_PATCH)

/* Results. A call that fails leaves its outputs empty (null, 0), and an
 * object that a call failed on gives the same result for every later call
 * (a struct whose size is refused is left as it was). */
#define T2M_OK 0
#define T2M_PROBLEM 1        /* t2m_play, t2m_player_*: the macro has a problem (see t2m_problem) */
#define T2M_EINVAL (-1)      /* an argument is wrong: a null pointer where one is needed, an unknown
                                flag or language, a struct's size unknown, a call on a finished object */
#define T2M_ENOMEM (-2)      /* memory ran out */
#define T2M_ESTOPPED (-3)    /* a callback returned nonzero: the object takes nothing more */
#define T2M_EFAILED (-4)     /* the call failed inside (a C++ exception from a callback, say) */

/* The options of text2macro: -u, -t, -n and -s as flags, -l as `language`. */
#define T2M_UTF8 0x1u         /* -u: read UTF-8 where the text would be 8-bit */
#define T2M_TRANSLIT 0x2u     /* -t: type the nearest characters the keyboard has */
#define T2M_LINE_NUMBERS 0x4u /* -n: begin each report line with LINE:COLUMN: */
#define T2M_SUMMARY 0x8u      /* -s: one line per distinct character skipped, at the end */
#define T2M_NO_NOTE 0x10u     /* no line about what the input looks like */

/*
 * The structs below may grow at their end in later versions, by fields of
 * 64 bits each (so that no padding follows them). The caller sets `size` to
 * the size of the struct as its header has it (the _INIT macros do); the
 * library reads no byte past `size` and fills only the fields it knows (a
 * field past an older caller's `size` is taken as 0 or null). It
 * refuses a size it cannot take with T2M_EINVAL, writing nothing into the
 * struct: one smaller than the first version's or larger than
 * T2M_MAX_STRUCT_SIZE (of such a struct it reads `size` alone), or one
 * larger than it knows with a byte past the fields it knows set to nonzero.
 */
#define T2M_MAX_STRUCT_SIZE 4096

/* The word lists that cut Thai, Lao, Khmer and Burmese into words for
 * T2M_TRANSLIT, as text2macro finds them in its file text2macro.words. */
typedef struct t2m_words t2m_words;

struct t2m_options {
    size_t size;          /* sizeof(struct t2m_options) */
    unsigned flags;       /* T2M_UTF8 | T2M_TRANSLIT | ... */
    const char *language; /* -l: a language that text2macro --help lists, as -l takes it ("uk",
                             "uk_UA.UTF-8", "uk,de": at most 64 bytes; it implies
                             T2M_TRANSLIT), or NULL or "" for each script's default */
    /* The word lists from t2m_words_new, or NULL: without them the
       letters of those scripts are taken one by one, as text2macro takes
       them without its word file (less the line it says about it). */
    const t2m_words *words;
};
#define T2M_OPTIONS_INIT {sizeof(struct t2m_options), 0, NULL, NULL}

/* The first problem of a macro: where it is, and what macro2text says of it. */
#define T2M_PROBLEM_WORDS_SIZE 192
struct t2m_problem {
    size_t size;                         /* sizeof(struct t2m_problem) */
    uint64_t offset;                     /* the byte where the problem is found */
    char words[T2M_PROBLEM_WORDS_SIZE];  /* NUL-terminated, as macro2text prints it after "offset N: " */
};
#define T2M_PROBLEM_INIT {sizeof(struct t2m_problem), 0, {0}}

/* The version of the library running, as `text2macro --version` prints it:
 * "0.1.0"; and as a number, MAJOR * 10000 + MINOR * 100 + PATCH. */
T2M_API const char *t2m_version(void);
T2M_API long t2m_version_number(void);

/* A language whose rules T2M_TRANSLIT or `language` can choose. The struct
 * may grow at its end: it is reached through a pointer only. */
struct t2m_language {
    const char *code;   /* as `language` takes it, ISO 639-1: "uk" */
    const char *name;   /* in English: "Ukrainian" */
    const char *system; /* the system it spells by, as its readers know it: "national system of 2010" */
};

/* Every language, ended by a null pointer; the first of each script is that
 * script's default. Static: never freed. */
T2M_API const struct t2m_language *const *t2m_languages(void);

/*
 * Checks `size` bytes of a word file, the file text2macro.words that the
 * commands read (installed in share/text2macro/, or beside text2macro.exe),
 * every list of it, and gives `*words` for t2m_options' `words`. The bytes
 * are not copied: they stay in place and unchanged until t2m_words_free,
 * and `*words` may serve any number of conversions, from any threads.
 * T2M_EINVAL for bytes that are not a word file of this version, are cut
 * short or damaged.
 */
T2M_API int t2m_words_new(const void *bytes, size_t size, t2m_words **words);
/* Frees the word lists' handle (not their bytes); null is fine. */
T2M_API void t2m_words_free(t2m_words *words);

/*
 * Converts `text_size` bytes of text at once. A null `options` is the
 * commands' default. On T2M_OK, `*macro` holds the macro (`*macro_size`
 * bytes) and `*reports` the report lines (`*reports_size` bytes, not
 * NUL-terminated), each to be freed with t2m_free; a null pointer pair
 * skips that output. Where the input looks like something else (UTF-8
 * read as 8-bit, UTF-16 without its mark, a key macro), one line says so,
 * "looks like UTF-8: T2M_UTF8 reads it as UTF-8", unless T2M_NO_NOTE.
 */
T2M_API int t2m_convert(const void *text, size_t text_size, const struct t2m_options *options, void **macro,
                        size_t *macro_size, char **reports, size_t *reports_size);

/*
 * Plays `macro_size` bytes of macro at once: `*text` (`*text_size` bytes,
 * not NUL-terminated, line feeds as they are typed) is the text typed up to
 * the first problem, or all of it, to be freed with t2m_free. Returns T2M_OK
 * for a good macro, T2M_PROBLEM with `*problem` filled in (when not null)
 * for one with a problem, or an error.
 */
T2M_API int t2m_play(const void *macro, size_t macro_size, char **text, size_t *text_size,
                     struct t2m_problem *problem);

/* Frees memory given out by t2m_convert and t2m_play; null is fine. */
T2M_API void t2m_free(void *memory);

/*
 * Streams, for inputs of any size in flat memory: blocks of any size in,
 * the output handed to callbacks as it comes (during feed and finish). A
 * callback returns 0 to go on; anything else stops the object, and the call
 * that was running returns T2M_ESTOPPED. The bytes it is given are valid
 * during the call only.
 */
typedef int (*t2m_take)(void *context, const void *bytes, size_t size);

typedef struct t2m_converter t2m_converter;

/* A converter with `options` (null: the default): the macro goes to
 * `take_macro`, the report lines to `take_reports` (null drops them). */
T2M_API int t2m_converter_new(const struct t2m_options *options, t2m_take take_macro, t2m_take take_reports,
                              void *context, t2m_converter **converter);
/* Converts `size` more bytes of text (none is fine). */
T2M_API int t2m_converter_feed(t2m_converter *converter, const void *text, size_t size);
/* Ends the text: the rest of the macro and the reports (the summary's lines, with T2M_SUMMARY). */
T2M_API int t2m_converter_finish(t2m_converter *converter);
/* Frees the converter; null is fine. */
T2M_API void t2m_converter_free(t2m_converter *converter);

typedef struct t2m_player t2m_player;

/* A player: the text the macro types goes to `take_text`. */
T2M_API int t2m_player_new(t2m_take take_text, void *context, t2m_player **player);
/* Plays `size` more bytes of macro; T2M_PROBLEM once a problem has stopped the
 * playback (later bytes change nothing, and need not be fed). */
T2M_API int t2m_player_feed(t2m_player *player, const void *macro, size_t size);
/* Ends the macro: T2M_OK for a good macro, or T2M_PROBLEM with `*problem`
 * filled in (when not null). */
T2M_API int t2m_player_finish(t2m_player *player, struct t2m_problem *problem);
/* Frees the player; null is fine. */
T2M_API void t2m_player_free(t2m_player *player);

#ifdef __cplusplus
}
#endif

#endif
