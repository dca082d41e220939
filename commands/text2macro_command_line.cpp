// text2macro's command line, parsed with getopt_long.
#include "commands/text2macro_command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <getopt.h>

#include "commands/command_line.h"
#include "version.h"

namespace t2m {

namespace {

// Turns the arguments into a Text2MacroCommand and holds the texts that --help and --version
// print. Options are taken one at a time, each setting a field; the first help, version or error
// ends the parse, and only after the last option is the FILE looked at. Nothing is printed here:
// an error line goes into usage_error, which run_text2macro writes out. getopt_long keeps its
// position in globals that are not reset here, so the parse is for one call per process.
constexpr char PROGRAM[] = "text2macro";

}  // namespace

const char TEXT2MACRO_HELP[] = "Usage: text2macro [OPTION]... [FILE] > MACRO\n"
                               "  or:  text2macro [OPTION]... -o MACRO [FILE]\n"
                               "Type a text as a key macro: read the text from FILE, or from standard\n"
                               "input when FILE is absent or -, write the macro on standard output or\n"
                               "to MACRO, and report on standard error each character that the keyboard\n"
                               "cannot type (it is skipped).\n"
                               "\n"
                               "The text is 8-bit, one character per byte, or UTF-16 in either byte order\n"
                               "when it starts with a byte-order mark.\n"
                               "\n"
                               "  -u, --utf8          read UTF-8 where the text would be 8-bit; a UTF-8\n"
                               "                      byte-order mark types nothing, a UTF-16 one still\n"
                               "                      selects UTF-16, read in whole characters; reports\n"
                               "                      show the character in UTF-8\n"
                               "  -t, --translit      type a character the keyboard lacks as the nearest\n"
                               "                      characters it has, where there are such: curly\n"
                               "                      quotes straight, letters without their accents,\n"
                               "                      other scripts in Latin letters; 8-bit text is read\n"
                               "                      as Windows-1252 for it; a word of Cyrillic, Greek,\n"
                               "                      Georgian, Armenian, kana, Hangul, the scripts of\n"
                               "                      South Asia, Arabic, Hebrew, Ethiopic, Thai, Lao,\n"
                               "                      Khmer or Burmese as a reader of the language\n"
                               "                      writes it today: Zhuk, Ya idu\n"
                               "  -l, --language=LANG with -t (which it implies), spell LANG's script by\n"
                               "                      LANG's system (LANG as uk, uk_UA.UTF-8, Ukrainian,\n"
                               "                      or one per script: uk,de, or -l uk -l de; without\n"
                               "                      -l or with an empty LANG, ru el hi bn ar am th lo\n"
                               "                      km my):\n"
                               "                        ru  BGN/PCGN 1947         Shchuka\n"
                               "                        uk  national, 2010        Kyiv, Zghurskyi\n"
                               "                        be  BGN/PCGN 1979         Wladzimir\n"
                               "                        bg  Streamlined, 2009     Tarnovo, Bulgaria\n"
                               "                        mk  national (BGN 2013)   Gjorgji, Shtip\n"
                               "                        sr  Gaj's Latin, no marks Djordjevic\n"
                               "                        el  ELOT 743 (2001)       Gkana, aftokinito\n"
                               "                        ka  national, 2002        sakartvelo\n"
                               "                        hy  BGN/PCGN 1981         Yerevan\n"
                               "                        ja  modified Hepburn      fairu, tokyo\n"
                               "                        ko  Revised Romanization  Silla, Jongno, gachi\n"
                               "                        hi  Hunterian             namaste, Bharat\n"
                               "                        mr  Hunterian             Maharashtra\n"
                               "                        ne  Hunterian             Nepal\n"
                               "                        bn  Hunterian             Bangladesh, Kolkata\n"
                               "                        as  Hunterian             Asom, Guwahati\n"
                               "                        pa  Hunterian             Punjab, Amritsar\n"
                               "                        gu  Hunterian             Gujarat, Surat\n"
                               "                        or  Hunterian             Odisha, Puri\n"
                               "                        ta  Hunterian, as used    Tamil, Chennai\n"
                               "                        te  Hunterian             Telugu\n"
                               "                        kn  Hunterian             Kannada, Bengaluru\n"
                               "                        ml  Hunterian             Malayalam, Kochi\n"
                               "                        si  Hunterian             Sinhala\n"
                               "                        ar  BGN/PCGN 1956         ar-Riyad\n"
                               "                        fa  BGN/PCGN 1958         Tehran, Shiraz\n"
                               "                        ur  BGN/PCGN 2007         Pakistan, Karachi\n"
                               "                        he  Academy, 2006         Tel Aviv, Haifa\n"
                               "                        am  BGN/PCGN 1967         Addis Ababa\n"
                               "                        ti  BGN/PCGN 2007         Asmara\n"
                               "                        th  Royal Thai, 1999      Krung Thep, Chiang Mai\n"
                               "                        lo  BGN/PCGN 1966         Vientiane, Savannakhet\n"
                               "                        km  UN 1972 (BGN/PCGN)    Phnom Penh, Siem Reap\n"
                               "                        my  BGN/PCGN 1970         Yangon, Mandalay\n"
                               "                        de  umlauts as ae oe ue   fuer Groesse\n"
                               "  -n, --line-numbers  begin each report line with LINE:COLUMN:, counted\n"
                               "                      from 1 in the units read (bytes, UTF-16 units, or\n"
                               "                      characters with -u)\n"
                               "  -s, --summary       instead of a line per character, one line at the\n"
                               "                      end for each distinct character skipped: how many\n"
                               "                      times it came and where it first stands\n"
                               "  -o, --output=MACRO  write the macro to MACRO, whole: a regular file\n"
                               "                      (links followed) is replaced only when the whole\n"
                               "                      text is converted, and stays as it was after a\n"
                               "                      failure or a signal; a device, a pipe or a\n"
                               "                      terminal is written directly; - is standard output\n"
                               "  -f, --force         write the macro even to a terminal\n"
                               "  -h, --help          print this help and exit\n"
                               "  -V, --version       print the version and exit\n"
                               "\n"
                               "Exit status: 0 when the whole text was converted, skipped characters\n"
                               "included; 1 when the macro could not be written, the text could not be\n"
                               "opened or read, or a report line could not be written (the macro is\n"
                               "still whole); 2 when the command line is wrong, the macro would go to\n"
                               "a terminal without --force, or an output is the file being read.\n"
                               "\n"
                               "Examples:\n"
                               "  text2macro -u -o letter.macro letter.txt 2> unknown.log\n"
                               "  text2macro -ut < article.txt > article.macro\n"
                               "  text2macro -u -l uk < lyst.txt > lyst.macro\n"
                               "  printf 'ab\\n x_y\\n' | text2macro -n > /dev/null\n";

// The three literals are joined at compile time, so TEXT2MACRO_VERSION has to be a string literal,
// not a number or a variable.
const char TEXT2MACRO_VERSION_LINE[] = "text2macro " TEXT2MACRO_VERSION "\n";

namespace {

// "no rules for the language 'xx'; there are rules for ru uk ...", or two
// languages for one script.
void describe_language_problem(char (&line)[MAX_USAGE_ERROR_SIZE], const RomanLanguagesProblem& problem)
{
    // Gives the precision for "%.*s", which must be an int. It bounds the read, since a
    // string_view need not end in a null, and keeps a long name from filling the line: 100 bytes
    // show as their first 64.
    const auto shown = [](std::string_view name) { return static_cast<int>(std::min<std::size_t>(name.size(), 64)); };
    if (problem.kind == RomanLanguagesProblem::Kind::SameScript) {
        std::snprintf(line, sizeof line, "%s: '%.*s' and '%.*s' spell the same script: choose one (see %s --help)\n",
                      PROGRAM, shown(problem.first), problem.first.data(), shown(problem.second),
                      problem.second.data(), PROGRAM);
        return;
    }
    // Room for the 64 bytes that shown() lets through and the null. The copy gives
    // format_usage_error a terminated string for its %s.
    char first[72];
    std::snprintf(first, sizeof first, "%.*s", shown(problem.first), problem.first.data());
    // Four bytes for each language: a space and a code of up to three letters; the last byte is
    // for the null. strcat checks no bounds, so longer codes need a larger factor. The array must
    // start out empty, as strcat looks for its end.
    char known[4 * ROMAN_TRANSFORM_COUNT + 1] = {};
    for (const RomanTransform& transform : ROMAN_TRANSFORMS) {
        std::strcat(known, " ");
        std::strcat(known, transform.language);
    }
    char what[64 + sizeof known];
    // Makes a format, not the final text: "%%s" comes out as "%s", which the next call fills with
    // the name. The codes become part of that format, so none may contain a percent sign. The
    // fixed part is 51 characters, within the 64 allowed for it.
    std::snprintf(what, sizeof what, "no rules for the language '%%s'; there are rules for%s", known);
    format_usage_error(line, PROGRAM, what, first);
}

// Adds one -l's list to those before it, as one list joined by commas,
// which is checked whole: -l uk -l ru is refused as -l uk,ru is. False,
// with the usage error, for a list refused.
bool add_languages(Text2MacroCommand& command, std::string_view list)
{
    const std::size_t had = command.options.language.size();
    const std::size_t comma = had > 0 && !list.empty() ? 1 : 0;
    if (had + comma + list.size() > LONGEST_LANGUAGE_LIST) {
        std::snprintf(command.usage_error, sizeof command.usage_error,
                      "%s: the languages given come to more than %zu bytes: name fewer, or by their codes"
                      " (see %s --help)\n",
                      PROGRAM, LONGEST_LANGUAGE_LIST, PROGRAM);
        return false;
    }
    char* end = command.languages + had;
    if (comma != 0)
        *end++ = ',';
    std::memcpy(end, list.data(), list.size());
    const std::string_view joined(command.languages, had + comma + list.size());
    RomanChoice choice = default_roman_choice();
    const RomanLanguagesProblem problem = choose_roman_languages(choice, joined);
    if (problem.kind != RomanLanguagesProblem::Kind::None) {
        describe_language_problem(command.usage_error, problem);
        return false;
    }
    command.options.language = joined;
    // An empty list chooses each script's default, and still asks for -t.
    command.options.transliterate = true;
    return true;
}

}  // namespace

void parse_text2macro_command_line(int argc, char** argv, Text2MacroCommand& command)
{
    // The leading ':' tells a missing FILE apart from an unknown option.
    static const char SHORT_OPTIONS[] = ":utl:nsfo:hV";
    static const option LONG_OPTIONS[] = {
        {"utf8", no_argument, nullptr, 'u'},
        {"translit", no_argument, nullptr, 't'},
        {"language", required_argument, nullptr, 'l'},
        {"line-numbers", no_argument, nullptr, 'n'},
        {"summary", no_argument, nullptr, 's'},
        {"output", required_argument, nullptr, 'o'},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;  // the one line about a bad option is written here
    for (;;) {
        const int option = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 'o':
            if (*optarg == 0) {
                command.action = Text2MacroAction::UsageError;
                describe_empty_file_name(command.usage_error, PROGRAM, argv);
                return;
            }
            command.output_path = std::strcmp(optarg, "-") == 0 ? nullptr : optarg;
            break;
        case 'f':
            command.force = true;
            break;
        case 'u':
            command.options.utf8 = true;
            break;
        case 't':
            command.options.transliterate = true;
            break;
        case 'l':
            if (!add_languages(command, optarg)) {
                command.action = Text2MacroAction::UsageError;
                return;
            }
            break;
        case 'n':
            command.options.line_numbers = true;
            break;
        case 's':
            command.summary = true;
            break;
        case 'h':
        case 'V':
            command.action = option == 'h' ? Text2MacroAction::ShowHelp : Text2MacroAction::ShowVersion;
            return;
        default:
            command.action = Text2MacroAction::UsageError;
            describe_rejected_option(command.usage_error, PROGRAM, option, argv, SHORT_OPTIONS, LONG_OPTIONS);
            return;
        }
    }
    if (optind < argc) {
        if (std::strcmp(argv[optind], "-") != 0)
            command.text_path = argv[optind];
        if (optind + 1 < argc) {
            command.action = Text2MacroAction::UsageError;
            format_usage_error(command.usage_error, PROGRAM, "one text at a time: '%s' is a second file",
                               argv[optind + 1]);
        }
    }
}

}  // namespace t2m
