// The C interface over the core: the session that text2macro runs and the
// stream that macro2text reads, behind opaque objects and callbacks. Every
// pointer and size the caller gives is checked; no exception leaves a call
// (the summary's table is the one thing that allocates as the text goes,
// and a C++ caller's callback may throw). An object that failed keeps its
// failure: each later call says the same.
#include "text2macro/text2macro.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "dictionary/word_lists.h"
#include "playback/macro_stream.h"
#include "session/text_session.h"
#include "unicode/romanizer.h"
#include "version.h"

using namespace t2m;

namespace {

constexpr unsigned KNOWN_FLAGS = T2M_UTF8 | T2M_TRANSLIT | T2M_LINE_NUMBERS | T2M_SUMMARY | T2M_NO_NOTE;
constexpr std::size_t TEXT_CAPACITY = 512 * 1024;
constexpr std::size_t LONGEST_LANGUAGE = 64;  // a list of languages as -l takes it

// The options as the first version had them; a caller built then sets this size.
constexpr std::size_t FIRST_OPTIONS_SIZE = offsetof(t2m_options, words);

static_assert(T2M_PROBLEM_WORDS_SIZE > MAX_PROBLEM_TEXT_SIZE, "a problem's words fit with their NUL");
static_assert(sizeof(t2m_options) <= T2M_MAX_STRUCT_SIZE && sizeof(t2m_problem) <= T2M_MAX_STRUCT_SIZE,
              "the cap takes this version's structs");
static_assert(T2M_VERSION_NUMBER ==
                  TEXT2MACRO_VERSION_MAJOR * 10000L + TEXT2MACRO_VERSION_MINOR * 100L + TEXT2MACRO_VERSION_PATCH,
              "the header's version is the project's");

// True when a struct of the caller's `size` holds at least the fields this
// library knows, and any that it does not know are 0: a newer caller asking
// for nothing new. A size past the cap is refused before any byte past the
// size field is read: no struct is that large, and the memory it claims
// need not be the caller's.
bool takes_struct_size(const void* given, std::size_t size, std::size_t known)
{
    if (size < known || size > T2M_MAX_STRUCT_SIZE)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(given);
    return std::all_of(bytes + known, bytes + size, [](unsigned char byte) { return byte == 0; });
}

// Calls a callback, if there is one; false when it asks to stop.
bool hand_to(t2m_take take, void* context, std::span<const unsigned char> bytes)
{
    return take == nullptr || bytes.empty() || take(context, bytes.data(), bytes.size()) == 0;
}

}  // namespace

struct t2m_words {
    WordFile file;  // every list checked
};

struct t2m_converter {
    TextSession session;
    unsigned char macro[TEXT_SESSION_MACRO_CAPACITY];
    unsigned char reports[TEXT_SESSION_REPORT_CAPACITY];
    UnknownPlace places[TEXT_SESSION_PLACE_CAPACITY];
    char language[LONGEST_LANGUAGE + 1];
    t2m_take take_macro;
    t2m_take take_reports;
    void* context;
    std::size_t pending;  // bytes in the session's room, not yet converted
    int failure;          // the result of every call once one has failed: T2M_ESTOPPED, T2M_ENOMEM...
    bool finished;
};

struct t2m_player {
    MacroToText reading;
    unsigned char text[TEXT_CAPACITY];
    t2m_take take_text;
    void* context;
    int failure;
    bool finished;
};

namespace {

bool macro_to_callback(void* context, std::span<const unsigned char> bytes)
{
    const t2m_converter& converter = *static_cast<const t2m_converter*>(context);
    return hand_to(converter.take_macro, converter.context, bytes);
}

bool reports_to_callback(void* context, std::span<const unsigned char> bytes, std::span<const UnknownPlace>)
{
    const t2m_converter& converter = *static_cast<const t2m_converter*>(context);
    return hand_to(converter.take_reports, converter.context, bytes);
}

// A line about the input: what the input looks like, as the command says
// it, but naming no command and no input (the caller named neither), and
// with the library's flag and call for the reason.
bool note_to_callback(void* context, InputLook look)
{
    const char* reason = look == InputLook::KeyMacro             ? "t2m_play reads macros"
                         : look == InputLook::Utf16LeWithoutMark ? "UTF-16 is read only after its mark; put FF FE before it"
                         : look == InputLook::Utf16BeWithoutMark ? "UTF-16 is read only after its mark; put FE FF before it"
                                                                 : "T2M_UTF8 reads it as UTF-8";
    char line[256];
    const int size = std::snprintf(line, sizeof line, "%s: %s\n", text2macro_look_words(look).what, reason);
    return reports_to_callback(
        context, std::span(reinterpret_cast<const unsigned char*>(line), static_cast<std::size_t>(size)), {});
}

bool text_to_callback(void* context, std::span<const unsigned char> bytes)
{
    const t2m_player& player = *static_cast<const t2m_player*>(context);
    return hand_to(player.take_text, player.context, bytes);
}

// The options as the command takes them, or false for ones it would refuse.
bool read_options(const t2m_options* options, ConversionOptions& conversion, bool& summary, bool& notes,
                  char (&language)[LONGEST_LANGUAGE + 1])
{
    conversion = {};
    summary = false;
    notes = true;
    language[0] = 0;
    if (options == nullptr)
        return true;
    // A caller built against the first version's header has no `words`.
    const bool first_version = options->size == FIRST_OPTIONS_SIZE;
    if ((!first_version && !takes_struct_size(options, options->size, sizeof(t2m_options))) ||
        (options->flags & ~KNOWN_FLAGS) != 0)
        return false;
    if (!first_version && options->words != nullptr)
        conversion.words = &options->words->file;
    conversion.utf8 = (options->flags & T2M_UTF8) != 0;
    conversion.transliterate = (options->flags & T2M_TRANSLIT) != 0;
    conversion.line_numbers = (options->flags & T2M_LINE_NUMBERS) != 0;
    summary = (options->flags & T2M_SUMMARY) != 0;
    notes = (options->flags & T2M_NO_NOTE) == 0;
    if (options->language == nullptr || options->language[0] == 0)
        return true;
    std::size_t size = 0;
    while (size <= LONGEST_LANGUAGE && options->language[size] != 0)
        ++size;
    RomanChoice choice = default_roman_choice();
    if (size > LONGEST_LANGUAGE || choose_roman_languages(choice, std::string_view(options->language, size)).kind !=
                                       RomanLanguagesProblem::Kind::None)
        return false;
    std::memcpy(language, options->language, size + 1);
    conversion.language = std::string_view(language, size);
    conversion.transliterate = true;
    return true;
}

// A growing copy of what a one-shot call produces.
struct Collected {
    unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool out_of_memory = false;
};

int collect(void* context, const void* bytes, std::size_t size)
{
    Collected& collected = *static_cast<Collected*>(context);
    if (size > collected.capacity - collected.size) {
        std::size_t capacity = collected.capacity < 4096 ? 4096 : collected.capacity;
        while (capacity - collected.size < size) {
            if (capacity > SIZE_MAX / 2) {
                collected.out_of_memory = true;
                return 1;
            }
            capacity *= 2;
        }
        void* grown = std::realloc(collected.data, capacity);
        if (grown == nullptr) {
            collected.out_of_memory = true;
            return 1;
        }
        collected.data = static_cast<unsigned char*>(grown);
        collected.capacity = capacity;
    }
    std::memcpy(collected.data + collected.size, bytes, size);
    collected.size += size;
    return 0;
}

// Runs `work` on an object (true: it went on, false: a callback stopped
// it); a failure, and an exception as its own failure, stays the object's.
template <typename Object, typename Work> int guarded(Object& object, Work work)
{
    try {
        if (work())
            return T2M_OK;
        object.failure = T2M_ESTOPPED;
    } catch (const std::bad_alloc&) {
        object.failure = T2M_ENOMEM;
    } catch (...) {
        object.failure = T2M_EFAILED;
    }
    return object.failure;
}

// Empties the outputs a call was given, before anything can fail.
template <typename Pointer> void empty_outputs(Pointer** data, std::size_t* size)
{
    if (data != nullptr)
        *data = nullptr;
    if (size != nullptr)
        *size = 0;
}

// An empty problem; false, with nothing written, for a size it cannot take.
bool empty_problem(t2m_problem* problem)
{
    if (problem == nullptr)
        return true;
    if (!takes_struct_size(problem, problem->size, sizeof(t2m_problem)))
        return false;
    // Only the fields this library knows: a newer caller's are 0 already.
    problem->offset = 0;
    std::memset(problem->words, 0, sizeof problem->words);
    return true;
}

// Every language, as t2m_languages gives them.
constexpr auto LANGUAGE_ENTRIES = [] {
    std::array<t2m_language, ROMAN_TRANSFORM_COUNT> entries{};
    for (std::size_t i = 0; i < ROMAN_TRANSFORM_COUNT; ++i)
        entries[i] = {ROMAN_TRANSFORMS[i].language, ROMAN_TRANSFORMS[i].name, ROMAN_TRANSFORMS[i].system};
    return entries;
}();
constexpr auto LANGUAGE_LIST = [] {
    std::array<const t2m_language*, ROMAN_TRANSFORM_COUNT + 1> list{};
    for (std::size_t i = 0; i < ROMAN_TRANSFORM_COUNT; ++i)
        list[i] = &LANGUAGE_ENTRIES[i];
    return list;
}();

// Both outputs of a one-shot conversion, handed to the converter as one context.
struct CollectedPair {
    Collected first;
    Collected second;
};

int collect_first(void* context, const void* bytes, std::size_t size)
{
    return collect(&static_cast<CollectedPair*>(context)->first, bytes, size);
}

int collect_second(void* context, const void* bytes, std::size_t size)
{
    return collect(&static_cast<CollectedPair*>(context)->second, bytes, size);
}

// Hands a collected output over (an empty one as a null pointer), or frees it.
void give(Collected& collected, bool wanted, void** data, std::size_t* size)
{
    if (!wanted) {
        std::free(collected.data);
        return;
    }
    if (collected.size == 0) {
        std::free(collected.data);
        collected.data = nullptr;
    }
    *data = collected.data;
    *size = collected.size;
}

}  // namespace

extern "C" {

const char* t2m_version(void)
{
    return TEXT2MACRO_VERSION;
}

long t2m_version_number(void)
{
    return TEXT2MACRO_VERSION_MAJOR * 10000L + TEXT2MACRO_VERSION_MINOR * 100L + TEXT2MACRO_VERSION_PATCH;
}

const t2m_language* const* t2m_languages(void)
{
    return LANGUAGE_LIST.data();
}

int t2m_words_new(const void* bytes, size_t size, t2m_words** words)
{
    if (words == nullptr)
        return T2M_EINVAL;
    *words = nullptr;
    if (bytes == nullptr)
        return T2M_EINVAL;
    WordFile file;
    if (open_word_file(std::span(static_cast<const unsigned char*>(bytes), size), file) != WordFileProblem::None ||
        check_every_word_list(file) != WordFileProblem::None)
        return T2M_EINVAL;
    auto* made = new (std::nothrow) t2m_words;
    if (made == nullptr)
        return T2M_ENOMEM;
    made->file = file;
    *words = made;
    return T2M_OK;
}

void t2m_words_free(t2m_words* words)
{
    delete words;
}

int t2m_converter_new(const t2m_options* options, t2m_take take_macro_, t2m_take take_reports_, void* context,
                      t2m_converter** converter)
{
    if (converter == nullptr)
        return T2M_EINVAL;
    *converter = nullptr;
    ConversionOptions conversion;
    bool summary = false;
    bool notes = true;
    char language[LONGEST_LANGUAGE + 1];
    if (!read_options(options, conversion, summary, notes, language))
        return T2M_EINVAL;
    // On the heap, started in place: the converter is far too large for a caller's stack.
    auto* made = new (std::nothrow) t2m_converter;
    if (made == nullptr)
        return T2M_ENOMEM;
    std::memcpy(made->language, language, sizeof language);
    if (!conversion.language.empty())
        conversion.language = std::string_view(made->language, conversion.language.size());
    made->take_macro = take_macro_;
    made->take_reports = take_reports_;
    made->context = context;
    made->pending = 0;
    made->failure = T2M_OK;
    made->finished = false;
    const int started = guarded(*made, [&] {
        return start_text_session(made->session, {made->macro, TEXT_SESSION_MACRO_CAPACITY, 0},
                                  {made->reports, TEXT_SESSION_REPORT_CAPACITY, 0},
                                  {summary ? made->places : nullptr, summary ? TEXT_SESSION_PLACE_CAPACITY : 0, 0},
                                  {made, macro_to_callback, reports_to_callback, notes ? note_to_callback : nullptr},
                                  conversion, summary);
    });
    if (started != T2M_OK) {
        delete made;
        return started == T2M_ESTOPPED ? T2M_ENOMEM : started;  // a start refuses only for want of memory
    }
    *converter = made;
    return T2M_OK;
}

int t2m_converter_feed(t2m_converter* converter, const void* text, size_t size)
{
    if (converter == nullptr || converter->finished || (text == nullptr && size > 0))
        return T2M_EINVAL;
    if (converter->failure != T2M_OK)
        return converter->failure;
    // Blocks as the command reads a file: the session's room filled whole.
    const auto* bytes = static_cast<const unsigned char*>(text);
    return guarded(*converter, [&] {
        while (size > 0) {
            const std::span<unsigned char> room = text_session_room(converter->session);
            const std::size_t taken = std::min(size, room.size() - converter->pending);
            std::memcpy(room.data() + converter->pending, bytes, taken);
            converter->pending += taken;
            bytes += taken;
            size -= taken;
            if (converter->pending == room.size()) {
                converter->pending = 0;
                if (!convert_text_session_block(converter->session, room.size()))
                    return false;
            }
        }
        return true;
    });
}

int t2m_converter_finish(t2m_converter* converter)
{
    if (converter == nullptr || converter->finished)
        return T2M_EINVAL;
    converter->finished = true;
    if (converter->failure != T2M_OK)
        return converter->failure;
    return guarded(*converter, [&] {
        const std::size_t pending = converter->pending;
        converter->pending = 0;
        return (pending == 0 || convert_text_session_block(converter->session, pending)) &&
               finish_text_session(converter->session);
    });
}

void t2m_converter_free(t2m_converter* converter)
{
    delete converter;
}

int t2m_convert(const void* text, size_t text_size, const t2m_options* options, void** macro, size_t* macro_size,
                char** reports, size_t* reports_size)
{
    empty_outputs(macro, macro_size);
    empty_outputs(reports, reports_size);
    if ((macro == nullptr) != (macro_size == nullptr) || (reports == nullptr) != (reports_size == nullptr) ||
        (text == nullptr && text_size > 0))
        return T2M_EINVAL;
    CollectedPair collected;
    t2m_converter* converter = nullptr;
    int result = t2m_converter_new(options, macro != nullptr ? collect_first : nullptr,
                                   reports != nullptr ? collect_second : nullptr, &collected, &converter);
    if (result == T2M_OK)
        result = t2m_converter_feed(converter, text, text_size);
    if (result == T2M_OK)
        result = t2m_converter_finish(converter);
    t2m_converter_free(converter);
    if (collected.first.out_of_memory || collected.second.out_of_memory)
        result = T2M_ENOMEM;
    if (result != T2M_OK) {
        std::free(collected.first.data);
        std::free(collected.second.data);
        return result;
    }
    give(collected.first, macro != nullptr, macro, macro_size);
    give(collected.second, reports != nullptr, reinterpret_cast<void**>(reports), reports_size);
    return T2M_OK;
}

int t2m_player_new(t2m_take take_text_, void* context, t2m_player** player)
{
    if (player == nullptr)
        return T2M_EINVAL;
    *player = nullptr;
    auto* made = new (std::nothrow) t2m_player;
    if (made == nullptr)
        return T2M_ENOMEM;
    made->take_text = take_text_;
    made->context = context;
    made->failure = T2M_OK;
    made->finished = false;
    made->reading = start_macro_to_text(PlaybackOutput::Text, {made->text, TEXT_CAPACITY, 0}, {made, text_to_callback});
    *player = made;
    return T2M_OK;
}

int t2m_player_feed(t2m_player* player, const void* macro, size_t size)
{
    if (player == nullptr || player->finished || (macro == nullptr && size > 0))
        return T2M_EINVAL;
    if (player->failure != T2M_OK)
        return player->failure;
    const int result = guarded(*player, [&] {
        return macro_reading_stopped(player->reading) ||
               read_macro_block(player->reading, std::span(static_cast<const unsigned char*>(macro), size));
    });
    if (result != T2M_OK)
        return result;
    return player->reading.player.has_problem ? T2M_PROBLEM : T2M_OK;
}

int t2m_player_finish(t2m_player* player, t2m_problem* problem)
{
    if (!empty_problem(problem) || player == nullptr || player->finished)
        return T2M_EINVAL;
    player->finished = true;
    if (player->failure != T2M_OK)
        return player->failure;
    // As macro2text: a problem ends the reading where it is found.
    const int result = guarded(
        *player, [&] { return macro_reading_stopped(player->reading) || finish_macro_to_text(player->reading); });
    if (result != T2M_OK)
        return result;
    if (!player->reading.player.has_problem)
        return T2M_OK;
    if (problem != nullptr) {
        problem->offset = player->reading.player.problem.offset;
        const std::size_t size = format_problem(player->reading.player.problem, problem->words);
        problem->words[size] = 0;
    }
    return T2M_PROBLEM;
}

void t2m_player_free(t2m_player* player)
{
    delete player;
}

int t2m_play(const void* macro, size_t macro_size, char** text, size_t* text_size, t2m_problem* problem)
{
    empty_outputs(text, text_size);
    if (!empty_problem(problem) || text == nullptr || text_size == nullptr || (macro == nullptr && macro_size > 0))
        return T2M_EINVAL;
    Collected collected;
    t2m_player* player = nullptr;
    int result = t2m_player_new(collect, &collected, &player);
    if (result == T2M_OK) {
        result = t2m_player_feed(player, macro, macro_size);
        if (result == T2M_OK || result == T2M_PROBLEM)
            result = t2m_player_finish(player, problem);
    }
    t2m_player_free(player);
    if (collected.out_of_memory)
        result = T2M_ENOMEM;
    if (result != T2M_OK && result != T2M_PROBLEM) {
        std::free(collected.data);
        (void)empty_problem(problem);
        return result;
    }
    give(collected, true, reinterpret_cast<void**>(text), text_size);
    return result;
}

void t2m_free(void* memory)
{
    std::free(memory);
}

}  // extern "C"
