// The C interface over the core: the session that text2macro runs and the
// stream that macro2text reads, behind opaque objects and callbacks. Every
// pointer and size the caller gives is checked; no exception leaves a call
// (the summary's table is the one thing that allocates as the text goes).
#include "text2macro/text2macro.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "playback/macro_stream.h"
#include "session/text_session.h"
#include "unicode/romanizer.h"
#include "version.h"

namespace {

constexpr unsigned KNOWN_FLAGS = T2M_UTF8 | T2M_TRANSLIT | T2M_LINE_NUMBERS | T2M_SUMMARY;
constexpr std::size_t TEXT_CAPACITY = 512 * 1024;
constexpr std::size_t LONGEST_LANGUAGE = 64;  // a list of languages as -l takes it

static_assert(T2M_PROBLEM_WORDS_SIZE > MAX_PROBLEM_TEXT_SIZE, "a problem's words fit with their NUL");

// Calls a callback, if there is one; false when it asks to stop.
bool hand_to(t2m_take take, void* context, std::span<const unsigned char> bytes)
{
    return take == nullptr || bytes.empty() || take(context, bytes.data(), bytes.size()) == 0;
}

}  // namespace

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
    bool stopped;
    bool finished;
};

struct t2m_player {
    MacroToText reading;
    unsigned char text[TEXT_CAPACITY];
    t2m_take take_text;
    void* context;
    bool stopped;
    bool finished;
};

namespace {

bool take_macro(void* context, std::span<const unsigned char> bytes)
{
    const t2m_converter& converter = *static_cast<const t2m_converter*>(context);
    return hand_to(converter.take_macro, converter.context, bytes);
}

bool take_reports(void* context, std::span<const unsigned char> bytes, std::span<const UnknownPlace>)
{
    const t2m_converter& converter = *static_cast<const t2m_converter*>(context);
    return hand_to(converter.take_reports, converter.context, bytes);
}

// A line about the input, as text2macro says it of its standard input.
bool take_note(void* context, const char* what, const char* reason)
{
    char line[256];
    const std::size_t size = standard_input_note(line, what, reason);
    return take_reports(context, std::span(reinterpret_cast<const unsigned char*>(line), size), {});
}

bool take_text(void* context, std::span<const unsigned char> bytes)
{
    const t2m_player& player = *static_cast<const t2m_player*>(context);
    return hand_to(player.take_text, player.context, bytes);
}

// The options as the command takes them, or false for ones it would refuse.
bool read_options(const t2m_options* options, ConversionOptions& conversion, bool& summary,
                  char (&language)[LONGEST_LANGUAGE + 1])
{
    conversion = {};
    summary = false;
    language[0] = 0;
    if (options == nullptr)
        return true;
    if ((options->flags & ~KNOWN_FLAGS) != 0)
        return false;
    conversion.utf8 = (options->flags & T2M_UTF8) != 0;
    conversion.transliterate = (options->flags & T2M_TRANSLIT) != 0;
    conversion.line_numbers = (options->flags & T2M_LINE_NUMBERS) != 0;
    summary = (options->flags & T2M_SUMMARY) != 0;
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

// Runs `work` on a converter (true: it went on, false: a callback stopped
// it), stopping the converter on a refusal or where memory runs out.
template <typename Work> int guarded(t2m_converter& converter, Work work)
{
    try {
        if (work())
            return T2M_OK;
        converter.stopped = true;
        return T2M_ESTOPPED;
    } catch (const std::bad_alloc&) {
        converter.stopped = true;
        return T2M_ENOMEM;
    }
}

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

int t2m_converter_new(const t2m_options* options, t2m_take take_macro_, t2m_take take_reports_, void* context,
                      t2m_converter** converter)
{
    if (converter == nullptr)
        return T2M_EINVAL;
    *converter = nullptr;
    ConversionOptions conversion;
    bool summary = false;
    char language[LONGEST_LANGUAGE + 1];
    if (!read_options(options, conversion, summary, language))
        return T2M_EINVAL;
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
    made->stopped = false;
    made->finished = false;
    if (!start_text_session(made->session, {made->macro, TEXT_SESSION_MACRO_CAPACITY, 0},
                            {made->reports, TEXT_SESSION_REPORT_CAPACITY, 0},
                            {summary ? made->places : nullptr, summary ? TEXT_SESSION_PLACE_CAPACITY : 0, 0},
                            {made, take_macro, take_reports, take_note}, conversion, summary)) {
        delete made;
        return T2M_ENOMEM;
    }
    *converter = made;
    return T2M_OK;
}

int t2m_converter_feed(t2m_converter* converter, const void* text, size_t size)
{
    if (converter == nullptr || converter->finished || (text == nullptr && size > 0))
        return T2M_EINVAL;
    if (converter->stopped)
        return T2M_ESTOPPED;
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
    if (converter->stopped)
        return T2M_ESTOPPED;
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
    if ((macro == nullptr) != (macro_size == nullptr) || (reports == nullptr) != (reports_size == nullptr) ||
        (text == nullptr && text_size > 0))
        return T2M_EINVAL;
    if (macro != nullptr) {
        *macro = nullptr;
        *macro_size = 0;
    }
    if (reports != nullptr) {
        *reports = nullptr;
        *reports_size = 0;
    }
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
    made->stopped = false;
    made->finished = false;
    made->reading = start_macro_to_text(PlaybackOutput::Text, {made->text, TEXT_CAPACITY, 0}, {made, take_text});
    *player = made;
    return T2M_OK;
}

int t2m_player_feed(t2m_player* player, const void* macro, size_t size)
{
    if (player == nullptr || player->finished || (macro == nullptr && size > 0))
        return T2M_EINVAL;
    if (player->stopped)
        return T2M_ESTOPPED;
    if (!macro_reading_stopped(player->reading) &&
        !read_macro_block(player->reading, std::span(static_cast<const unsigned char*>(macro), size))) {
        player->stopped = true;
        return T2M_ESTOPPED;
    }
    return player->reading.player.has_problem ? T2M_PROBLEM : T2M_OK;
}

int t2m_player_finish(t2m_player* player, t2m_problem* problem)
{
    if (player == nullptr || player->finished)
        return T2M_EINVAL;
    player->finished = true;
    if (player->stopped)
        return T2M_ESTOPPED;
    // As macro2text: a problem ends the reading where it is found.
    if (!macro_reading_stopped(player->reading) && !finish_macro_to_text(player->reading)) {
        player->stopped = true;
        return T2M_ESTOPPED;
    }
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
    if (text == nullptr || text_size == nullptr || (macro == nullptr && macro_size > 0))
        return T2M_EINVAL;
    *text = nullptr;
    *text_size = 0;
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
