// The C library's calls on their own: what they refuse, how a callback
// stops them, and objects used from two threads at once.
#include <text2macro/text2macro.h>

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr t2m_options with(unsigned flags, const char* language = nullptr, const t2m_words* words = nullptr)
{
    return {sizeof(t2m_options), flags, language, words};
}

// The word file the build made, or empty where it made none.
std::vector<unsigned char> built_word_file()
{
    std::ifstream in(TEST_WORD_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text a macro types.
std::string typed_by(const std::string& macro)
{
    char* text = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(t2m_play(macro.data(), macro.size(), &text, &size, nullptr), T2M_OK);
    std::string typed(text, size);
    t2m_free(text);
    return typed;
}

std::string macro_of(std::string_view text, const t2m_options* options)
{
    void* macro = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(t2m_convert(text.data(), text.size(), options, &macro, &size, nullptr, nullptr), T2M_OK);
    std::string bytes(static_cast<const char*>(macro), size);
    t2m_free(macro);
    return bytes;
}

TEST(Library, RefusesWhatTheCommandWouldAndGivesNothingThen)
{
    void* macro = reinterpret_cast<void*>(1);
    std::size_t size = 7;
    const t2m_options unknown_flag = with(0x100);
    const t2m_options unknown_language = with(0, "xx");
    // A list of languages longer than 64 bytes, good as far as it goes.
    const std::string many = "uk_UA.UTF-8,uk_UA.UTF-8,uk_UA.UTF-8,uk_UA.UTF-8,uk_UA.UTF-8,uk_UA.UTF-8";
    const t2m_options long_language = with(0, many.c_str());
    const t2m_options no_size{0, 0, nullptr, nullptr};
    const t2m_options smaller{sizeof(t2m_options) - 1, 0, nullptr, nullptr};
    // A newer caller's options, with a field this library does not know, set
    // or not (fields come in whole 64-bit words: no padding at the end).
    struct Grown {
        t2m_options known;
        std::uint64_t newer;
    };
    static_assert(sizeof(Grown) == sizeof(t2m_options) + sizeof(std::uint64_t));
    const Grown grown_set{{sizeof grown_set, 0, nullptr, nullptr}, 1};
    const Grown grown_unset{{sizeof grown_unset, 0, nullptr, nullptr}, 0};
    for (const t2m_options* options : std::initializer_list<const t2m_options*>{&unknown_flag, &unknown_language, &long_language, &no_size, &smaller, &grown_set.known}) {
        macro = reinterpret_cast<void*>(1);
        size = 7;
        EXPECT_EQ(t2m_convert("a", 1, options, &macro, &size, nullptr, nullptr), T2M_EINVAL);
        EXPECT_EQ(macro, nullptr);
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(t2m_convert("a", 1, &grown_unset.known, &macro, &size, nullptr, nullptr), T2M_OK)
        << "a larger struct asking nothing new is taken";
    EXPECT_EQ(std::string(static_cast<const char*>(macro), size), macro_of("a", nullptr));
    t2m_free(macro);
}

// A caller's struct of every size it may claim: a byte set past the fields
// this library knows (where `set_at` is not 0, as an offset from the
// struct's start) refuses it only within its size. A refused struct is
// read no further than its size (a huge one not at all: the sanitizers see
// any byte read past the fixture) and nothing of it is written.
struct StructSize {
    const char* what;
    std::size_t size;
    std::size_t set_at;
    bool taken;
};

std::vector<StructSize> struct_sizes(std::size_t known)
{
    return {
        {"SIZE_MAX", SIZE_MAX, 0, false},
        {"1 << 40", std::size_t{1} << 40, 0, false},
        {"past the cap", T2M_MAX_STRUCT_SIZE + 8, 0, false},
        {"0", 0, 0, false},
        {"smaller than the first version's", known - 1, 0, false},
        {"this version's, a byte set just past it", known, known, true},
        {"a field more, zero, a byte set past it", known + 8, known + 8, true},
        {"the cap, all zero", T2M_MAX_STRUCT_SIZE, 0, true},
        {"a field more, its first byte set", known + 8, known, false},
        {"two fields more, the last byte set", known + 16, known + 15, false},
        {"the cap, its last byte set", T2M_MAX_STRUCT_SIZE, T2M_MAX_STRUCT_SIZE - 1, false},
    };
}

// A struct as a newer header would have it, with room past the cap.
template <typename Known> struct Grown {
    Known known;
    unsigned char tail[T2M_MAX_STRUCT_SIZE + 64 - sizeof(Known)];
};

template <typename Known> void set_size(Grown<Known>& grown, const StructSize& row)
{
    static_assert(offsetof(Grown<Known>, tail) == sizeof(Known));
    grown.known.size = row.size;
    if (row.set_at != 0)
        grown.tail[row.set_at - sizeof(Known)] = 0x5A;
}

TEST(Library, TakesAStructsSizeOnlyWithinTheCapAndWithNothingUnknownSet)
{
    const std::string expected = macro_of("Hi", nullptr);
    for (const StructSize& row : struct_sizes(sizeof(t2m_options))) {
        SCOPED_TRACE(row.what);
        Grown<t2m_options> grown{};
        set_size(grown, row);
        const Grown<t2m_options> before = grown;
        void* macro = nullptr;
        std::size_t size = 0;
        EXPECT_EQ(t2m_convert("Hi", 2, &grown.known, &macro, &size, nullptr, nullptr), row.taken ? T2M_OK : T2M_EINVAL);
        EXPECT_EQ(std::string(static_cast<const char*>(macro), size), row.taken ? expected : "");
        t2m_free(macro);
        t2m_converter* converter = nullptr;
        EXPECT_EQ(t2m_converter_new(&grown.known, nullptr, nullptr, nullptr, &converter),
                  row.taken ? T2M_OK : T2M_EINVAL);
        t2m_converter_free(converter);
        EXPECT_EQ(std::memcmp(&grown, &before, sizeof grown), 0);
    }

    std::string broken = macro_of("Hi", nullptr);
    broken.resize(broken.size() - 1);  // a record cut short
    for (const StructSize& row : struct_sizes(sizeof(t2m_problem))) {
        SCOPED_TRACE(row.what);
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(streamed ? "t2m_player_finish" : "t2m_play");
            Grown<t2m_problem> grown{};
            grown.known.offset = 9;
            std::strcpy(grown.known.words, "stale");
            set_size(grown, row);
            const Grown<t2m_problem> before = grown;
            int result = T2M_EFAILED;
            if (streamed) {
                t2m_player* player = nullptr;
                ASSERT_EQ(t2m_player_new(nullptr, nullptr, &player), T2M_OK);
                EXPECT_EQ(t2m_player_feed(player, broken.data(), broken.size()), T2M_OK) << "found at the end";
                result = t2m_player_finish(player, &grown.known);
                t2m_player_free(player);
            } else {
                char* text = nullptr;
                std::size_t size = 0;
                result = t2m_play(broken.data(), broken.size(), &text, &size, &grown.known);
                t2m_free(text);
            }
            if (!row.taken) {
                EXPECT_EQ(result, T2M_EINVAL);
                EXPECT_EQ(std::memcmp(&grown, &before, sizeof grown), 0) << "a refused problem is left as it was";
                continue;
            }
            EXPECT_EQ(result, T2M_PROBLEM);
            EXPECT_EQ(grown.known.size, row.size);
            EXPECT_LT(grown.known.offset, broken.size());
            EXPECT_NE(std::string_view(grown.known.words).find("record"), std::string_view::npos) << grown.known.words;
            EXPECT_EQ(std::memcmp(grown.tail, before.tail, sizeof grown.tail), 0) << "nothing past the known fields";
        }
    }
}

// Every call with each null argument, and outputs that hold stale values
// from an earlier call: a failing call leaves every output it was given
// empty, so that a caller that frees them afterwards frees nothing.
TEST(Library, AFailingCallLeavesEveryOutputItWasGivenEmpty)
{
    void* stale = std::malloc(1);  // freed once at the end: never handed back by a call
    void* macro = stale;
    char* reports = static_cast<char*>(stale);
    std::size_t macro_size = 5;
    std::size_t reports_size = 5;
    const auto reset = [&] {
        macro = stale;
        reports = static_cast<char*>(stale);
        macro_size = reports_size = 5;
    };
    reset();
    EXPECT_EQ(t2m_convert(nullptr, 5, nullptr, &macro, &macro_size, &reports, &reports_size), T2M_EINVAL);
    EXPECT_TRUE(macro == nullptr && macro_size == 0 && reports == nullptr && reports_size == 0);
    reset();
    EXPECT_EQ(t2m_convert("a", 1, nullptr, &macro, nullptr, &reports, &reports_size), T2M_EINVAL)
        << "a pointer without its size";
    EXPECT_TRUE(macro == nullptr && reports == nullptr && reports_size == 0);
    reset();
    EXPECT_EQ(t2m_convert("a", 1, nullptr, nullptr, &macro_size, &reports, nullptr), T2M_EINVAL);
    EXPECT_TRUE(macro_size == 0 && reports == nullptr);

    char* text = static_cast<char*>(stale);
    std::size_t text_size = 5;
    t2m_problem problem = T2M_PROBLEM_INIT;
    problem.offset = 9;
    std::strcpy(problem.words, "stale");
    EXPECT_EQ(t2m_play(nullptr, 5, &text, &text_size, &problem), T2M_EINVAL);
    EXPECT_TRUE(text == nullptr && text_size == 0 && problem.offset == 0 && problem.words[0] == 0);
    text = static_cast<char*>(stale);
    EXPECT_EQ(t2m_play("x", 1, &text, nullptr, nullptr), T2M_EINVAL);
    EXPECT_EQ(text, nullptr);
    t2m_problem unsized{};
    text = static_cast<char*>(stale);
    EXPECT_EQ(t2m_play("x", 1, &text, &text_size, &unsized), T2M_EINVAL) << "a problem without its size";
    EXPECT_EQ(text, nullptr);

    auto* converter = reinterpret_cast<t2m_converter*>(stale);
    EXPECT_EQ(t2m_converter_new(nullptr, nullptr, nullptr, nullptr, nullptr), T2M_EINVAL);
    const t2m_options unknown_flag = with(0x100);
    EXPECT_EQ(t2m_converter_new(&unknown_flag, nullptr, nullptr, nullptr, &converter), T2M_EINVAL);
    EXPECT_EQ(converter, nullptr);
    EXPECT_EQ(t2m_converter_feed(nullptr, "a", 1), T2M_EINVAL);
    EXPECT_EQ(t2m_converter_finish(nullptr), T2M_EINVAL);
    EXPECT_EQ(t2m_player_new(nullptr, nullptr, nullptr), T2M_EINVAL);
    EXPECT_EQ(t2m_player_feed(nullptr, "a", 1), T2M_EINVAL);
    EXPECT_EQ(t2m_player_finish(nullptr, nullptr), T2M_EINVAL);
    t2m_converter_free(nullptr);
    t2m_player_free(nullptr);
    t2m_free(nullptr);

    t2m_converter* made = nullptr;
    ASSERT_EQ(t2m_converter_new(nullptr, nullptr, nullptr, nullptr, &made), T2M_OK);
    EXPECT_EQ(t2m_converter_feed(made, nullptr, 1), T2M_EINVAL);
    EXPECT_EQ(t2m_converter_feed(made, nullptr, 0), T2M_OK);
    t2m_converter_free(made);
    std::free(stale);
}

// A failure stays what it was: memory that ran out in a callback is
// T2M_ENOMEM at every later call, not a stop; an exception of any other
// kind is T2M_EFAILED; none leaves the call.
TEST(Library, AFailureKeepsItsOwnCodeAndNoExceptionLeavesACall)
{
    const t2m_take out_of_memory = [](void*, const void*, std::size_t) -> int { throw std::bad_alloc(); };
    const t2m_take throws = [](void*, const void*, std::size_t) -> int { throw 42; };
    const std::string long_text(200000, 'a');
    for (const auto& [take, expected] : {std::pair{out_of_memory, T2M_ENOMEM}, std::pair{throws, T2M_EFAILED}}) {
        t2m_converter* converter = nullptr;
        ASSERT_EQ(t2m_converter_new(nullptr, take, nullptr, nullptr, &converter), T2M_OK);
        EXPECT_EQ(t2m_converter_feed(converter, long_text.data(), long_text.size()), expected);
        EXPECT_EQ(t2m_converter_feed(converter, "a", 1), expected) << "and again";
        EXPECT_EQ(t2m_converter_finish(converter), expected);
        t2m_converter_free(converter);

        const std::string macro = macro_of("Hello", nullptr);
        t2m_player* player = nullptr;
        ASSERT_EQ(t2m_player_new(take, nullptr, &player), T2M_OK);
        EXPECT_EQ(t2m_player_feed(player, macro.data(), macro.size()), expected);
        EXPECT_EQ(t2m_player_feed(player, macro.data(), macro.size()), expected);
        EXPECT_EQ(t2m_player_finish(player, nullptr), expected);
        t2m_player_free(player);
    }
}

TEST(Library, ALanguageImpliesTranslitAsMinusLDoes)
{
    const t2m_options translit = with(T2M_UTF8 | T2M_TRANSLIT);
    const t2m_options russian = with(T2M_UTF8, "ru");
    EXPECT_EQ(macro_of("Жук", &russian), macro_of("Жук", &translit));
    EXPECT_NE(macro_of("Жук", &russian), macro_of("Жук", nullptr));
}

TEST(Library, CutsTheScriptsWrittenWithoutSpacesByTheWordListsItIsGiven)
{
    const std::vector<unsigned char> file = built_word_file();
    if (file.empty())
        GTEST_SKIP() << "no word file: the build had no ICU's development files";
    t2m_words* words = nullptr;
    ASSERT_EQ(t2m_words_new(file.data(), file.size(), &words), T2M_OK);
    const t2m_options with_words = with(T2M_UTF8 | T2M_TRANSLIT, nullptr, words);
    const t2m_options without = with(T2M_UTF8 | T2M_TRANSLIT);
    const std::string text = "กรุงเทพมหานคร เชียงใหม่ ភ្នំពេញខេត្តកណ្ដាល ရန်ကုန်\n";
    EXPECT_EQ(typed_by(macro_of(text, &with_words)), "Krung Thep Maha Nakhon Chiang Mai Phnom Penh khett Kandal Yangon\n");
    // Without them, the letters are taken one by one, with no line about it.
    EXPECT_NE(macro_of(text, &without), macro_of(text, &with_words));
    char* reports = nullptr;
    std::size_t reports_size = 0;
    void* macro = nullptr;
    std::size_t macro_size = 0;
    ASSERT_EQ(t2m_convert("กรุงเทพ", 21, &without, &macro, &macro_size, &reports, &reports_size), T2M_OK);
    EXPECT_EQ(reports_size, 0u);
    t2m_free(macro);
    t2m_free(reports);
    // One handle serves converters in two threads at once.
    std::string in_thread;
    std::thread other([&] { in_thread = macro_of(text, &with_words); });
    const std::string here = macro_of(text, &with_words);
    other.join();
    EXPECT_EQ(in_thread, here);
    t2m_words_free(words);
    t2m_words_free(nullptr);
}

// A caller built against the first header sets the first size, and the
// bytes past it are not its options: the library takes no word lists there.
TEST(Library, TakesTheFirstVersionsOptionsWithoutReadingPastThem)
{
    const t2m_options first{offsetof(t2m_options, words), T2M_UTF8 | T2M_TRANSLIT, nullptr,
                            reinterpret_cast<const t2m_words*>(std::uintptr_t{0x5A5A})};
    const t2m_options without = with(T2M_UTF8 | T2M_TRANSLIT);
    EXPECT_EQ(macro_of("กรุงเทพ Жук", &first), macro_of("กรุงเทพ Жук", &without));
    const t2m_options between{offsetof(t2m_options, words) + 1, 0, nullptr, nullptr};
    void* macro = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(t2m_convert("a", 1, &between, &macro, &size, nullptr, nullptr), T2M_EINVAL);
}

TEST(Library, RefusesBytesThatAreNotAGoodWordFile)
{
    const std::vector<unsigned char> file = built_word_file();
    if (file.empty())
        GTEST_SKIP() << "no word file: the build had no ICU's development files";
    std::vector<unsigned char> other_version = file;
    other_version[8] ^= 0x40;  // the version, after the eight bytes of the magic
    std::vector<unsigned char> damaged = file;
    damaged[3000] ^= 0xFF;  // a byte of the first list
    std::vector<unsigned char> last_damaged = file;
    last_damaged[file.size() - 1] ^= 0xFF;  // a byte of the last list, which no Thai text would need
    const std::string not_words = "T2MWORDS? no";
    struct Row {
        const char* what;
        const void* bytes;
        std::size_t size;
    };
    const Row rows[] = {
        {"no bytes", nullptr, 0},
        {"empty", file.data(), 0},
        {"not a word file", not_words.data(), not_words.size()},
        {"cut short", file.data(), 2000},
        {"of another version", other_version.data(), other_version.size()},
        {"damaged in its first list", damaged.data(), damaged.size()},
        {"damaged in its last list", last_damaged.data(), last_damaged.size()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        t2m_words* words = reinterpret_cast<t2m_words*>(std::uintptr_t{1});
        EXPECT_EQ(t2m_words_new(row.bytes, row.size, &words), T2M_EINVAL);
        EXPECT_EQ(words, nullptr);
    }
    EXPECT_EQ(t2m_words_new(file.data(), file.size(), nullptr), T2M_EINVAL);
}

TEST(Library, ACallbackThatAsksToStopStopsTheObject)
{
    int calls = 0;
    const t2m_take refuse = [](void* context, const void*, std::size_t) {
        ++*static_cast<int*>(context);
        return 1;
    };
    t2m_converter* converter = nullptr;
    ASSERT_EQ(t2m_converter_new(nullptr, refuse, nullptr, &calls, &converter), T2M_OK);
    EXPECT_EQ(t2m_converter_feed(converter, "Hello", 5), T2M_OK) << "nothing is handed on before a block is whole";
    EXPECT_EQ(t2m_converter_finish(converter), T2M_ESTOPPED);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t2m_converter_finish(converter), T2M_EINVAL) << "finished";
    t2m_converter_free(converter);

    const std::string macro = macro_of("Hello", nullptr);
    t2m_player* player = nullptr;
    ASSERT_EQ(t2m_player_new(refuse, &calls, &player), T2M_OK);
    EXPECT_EQ(t2m_player_feed(player, macro.data(), macro.size()), T2M_ESTOPPED) << "the text goes on as it is typed";
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t2m_player_feed(player, macro.data(), macro.size()), T2M_ESTOPPED);
    EXPECT_EQ(calls, 2) << "a stopped player hands on nothing more";
    EXPECT_EQ(t2m_player_finish(player, nullptr), T2M_ESTOPPED);
    EXPECT_EQ(t2m_player_feed(player, macro.data(), 1), T2M_EINVAL) << "finished";
    t2m_player_free(player);
}

TEST(Library, APlayerStopsAtTheFirstProblemAndSaysItAsMacro2textDoes)
{
    std::string macro = macro_of("Hi", nullptr);
    macro.resize(macro.size() - 1);  // a record cut short
    t2m_problem problem = T2M_PROBLEM_INIT;
    char* text = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(t2m_play(macro.data(), macro.size(), &text, &size, &problem), T2M_PROBLEM);
    EXPECT_LT(problem.offset, macro.size());
    EXPECT_NE(std::string_view(problem.words).find("record"), std::string_view::npos) << problem.words;
    EXPECT_EQ(std::string_view(text, size).substr(0, 1), "H") << "the text typed up to the problem";
    t2m_free(text);
}

// Separate objects from separate threads: each gives what it gives alone.
TEST(Library, ObjectsInTwoThreadsAtOnceGiveWhatEachGivesAlone)
{
    const t2m_options options = with(T2M_UTF8 | T2M_TRANSLIT | T2M_SUMMARY);
    const std::string texts[] = {std::string(100000, 'a') + "Жук ΘΕΟΣ ♥\n", std::string(70000, '\xE9') + "ß\n"};
    const std::string alone[] = {macro_of(texts[0], &options), macro_of(texts[1], &options)};
    std::vector<std::thread> threads;
    bool same[2] = {true, true};
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round)
                same[t] = same[t] && macro_of(texts[t], &options) == alone[t];
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

std::string reports_of(std::string_view text, const t2m_options* options)
{
    char* reports = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(t2m_convert(text.data(), text.size(), options, nullptr, nullptr, &reports, &size), T2M_OK);
    std::string lines(reports, size);
    t2m_free(reports);
    return lines;
}

// The line about the input names neither a program nor an input the caller
// did not give, and T2M_NO_NOTE leaves it out; it is the same for the same
// bytes fed whole or a byte at a time.
TEST(Library, TheLineAboutTheInputIsTheCallersAndTheSameForTheSameBytes)
{
    const std::string utf8 = "caf\xC3\xA9\n";
    const t2m_options no_note = with(T2M_NO_NOTE);
    EXPECT_EQ(reports_of(utf8, nullptr),
              "looks like UTF-8: T2M_UTF8 reads it as UTF-8\nUnknown code: \xC3 <-> C3h\nUnknown code: \xA9 <-> A9h\n");
    EXPECT_EQ(reports_of(utf8, &no_note), "Unknown code: \xC3 <-> C3h\nUnknown code: \xA9 <-> A9h\n");
    const std::string starts[] = {
        "\xFFx\xC3\xA9\n",
        std::string("h\0i\0\n\0", 6),
        std::string("\xFF\xFEh\0", 4),
        "Ixo-KeyMacro and more",
        std::string(70000, 'a').append("\xC3\xA9"),
    };
    for (const std::string& start : starts) {
        const std::string whole = reports_of(start, nullptr);
        EXPECT_EQ(whole.find("text2macro"), std::string::npos) << whole;
        EXPECT_EQ(whole.find("standard input"), std::string::npos) << whole;
        std::string pieces;
        t2m_converter* converter = nullptr;
        const t2m_take take = [](void* context, const void* bytes, std::size_t size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), size);
            return 0;
        };
        ASSERT_EQ(t2m_converter_new(nullptr, nullptr, take, &pieces, &converter), T2M_OK);
        for (const char byte : start)
            ASSERT_EQ(t2m_converter_feed(converter, &byte, 1), T2M_OK);
        ASSERT_EQ(t2m_converter_finish(converter), T2M_OK);
        t2m_converter_free(converter);
        EXPECT_EQ(pieces, whole);
    }
    EXPECT_NE(reports_of(starts[1], nullptr)
                  .find("looks like UTF-16LE without a byte-order mark: UTF-16 is read only after its mark; put FF FE "
                        "before it\n"),
              std::string::npos);
    EXPECT_NE(reports_of(starts[3], nullptr).find("looks like a key macro"), std::string::npos);
}

TEST(Library, SaysItsVersionAndItsLanguages)
{
    EXPECT_EQ(t2m_version_number(), T2M_VERSION_NUMBER);
    EXPECT_EQ(std::string(t2m_version()), std::to_string(T2M_VERSION_MAJOR) + "." + std::to_string(T2M_VERSION_MINOR) +
                                              "." + std::to_string(T2M_VERSION_PATCH));
    const t2m_language* const* languages = t2m_languages();
    std::vector<std::string> codes;
    for (; *languages != nullptr; ++languages) {
        const t2m_language& language = **languages;
        codes.emplace_back(language.code);
        EXPECT_TRUE(language.name[0] != 0 && language.system[0] != 0) << language.code;
        // Each is one that `language` takes, and chooses rules: it implies T2M_TRANSLIT.
        const t2m_options chosen = with(0, language.code);
        char* reports = nullptr;
        std::size_t size = 0;
        EXPECT_EQ(t2m_convert("a", 1, &chosen, nullptr, nullptr, &reports, &size), T2M_OK) << language.code;
        t2m_free(reports);
    }
    EXPECT_GE(codes.size(), 5u);
    for (const char* code : {"ru", "uk", "el", "ja"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// A converter and a player on a thread whose stack is 64 KiB: nothing large
// is put on the caller's stack.
TEST(Library, WorksOnAThreadWithASmallStack)
{
    // With the word lists too, where the build made them: the scripts cut
    // into words keep more on the stack.
    const std::vector<unsigned char> file = built_word_file();
    t2m_words* words = nullptr;
    if (!file.empty()) {
        ASSERT_EQ(t2m_words_new(file.data(), file.size(), &words), T2M_OK);
    }
    struct Work {
        const t2m_words* words;
        std::string macro;
        std::string text;
        bool done = false;
    } work{words, {}, {}, false};
    const auto run = [](void* context) -> void* {
        Work& done = *static_cast<Work*>(context);
        const t2m_options options = with(T2M_UTF8 | T2M_TRANSLIT | T2M_SUMMARY | T2M_LINE_NUMBERS, "uk", done.words);
        const t2m_take take = [](void* into, const void* bytes, std::size_t size) {
            static_cast<std::string*>(into)->append(static_cast<const char*>(bytes), size);
            return 0;
        };
        const std::string text = "Жук їсть ♥ café ភ្នំពេញខេត្តកណ្ដាល กรุงเทพมหานคร\n";
        t2m_converter* converter = nullptr;
        if (t2m_converter_new(&options, take, nullptr, &done.macro, &converter) != T2M_OK ||
            t2m_converter_feed(converter, text.data(), text.size()) != T2M_OK ||
            t2m_converter_finish(converter) != T2M_OK)
            return nullptr;
        t2m_converter_free(converter);
        t2m_player* player = nullptr;
        t2m_problem problem = T2M_PROBLEM_INIT;
        if (t2m_player_new(take, &done.text, &player) != T2M_OK ||
            t2m_player_feed(player, done.macro.data(), done.macro.size()) != T2M_OK ||
            t2m_player_finish(player, &problem) != T2M_OK)
            return nullptr;
        t2m_player_free(player);
        char* text_played = nullptr;
        std::size_t size = 0;
        if (t2m_play(done.macro.data(), done.macro.size(), &text_played, &size, &problem) != T2M_OK)
            return nullptr;
        done.done = std::string_view(text_played, size) == done.text;
        t2m_free(text_played);
        return nullptr;
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    EXPECT_TRUE(work.done);
    const t2m_options options = with(T2M_UTF8 | T2M_TRANSLIT | T2M_SUMMARY | T2M_LINE_NUMBERS, "uk", words);
    EXPECT_EQ(work.macro, macro_of("Жук їсть ♥ café ភ្នំពេញខេត្តកណ្ដាល กรุงเทพมหานคร\n", &options))
        << "as on the main thread";
    t2m_words_free(words);
}

}  // namespace
