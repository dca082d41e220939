// The session around a conversion: what the input looks like, and the summary.
#include "session/text_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "decoding/input_mode.h"
#include "macro/macro_format.h"

namespace t2m {

static_assert(UTF16_LOOK_SIZE <= TEXT_SESSION_BLOCK, "a start still judged waits in the session's block");

namespace {

bool macro_to_sink(void* context, std::span<const unsigned char> records)
{
    const TextSession& session = *static_cast<const TextSession*>(context);
    return session.sink.take_macro(session.sink.context, records);
}

// With the summary the lines give way to its count; the places of the
// characters typed as their spelling are not counted.
bool reports_to_summary_or_sink(void* context, std::span<const unsigned char> lines,
                                std::span<const UnknownPlace> places)
{
    TextSession& session = *static_cast<TextSession*>(context);
    if (session.summarizing) {
        for (const UnknownPlace& place : places)
            if (!place.spelled)
                count_reported(session.summary, place);
        lines = {};
    }
    return session.sink.take_reports(session.sink.context, lines, places);
}

bool note(TextSession& session, InputLook look)
{
    session.hinted = true;
    session.looking_for_utf8 = false;
    return hand_on_converted(session.conversion) && session.sink.take_note(session.sink.context, look);
}

// A macro fed back by mistake is still converted, byte for byte as any text,
// but one line says what it looks like. Its signature types without a report,
// so the line comes before any report.
bool look_for_macro_signature(TextSession& session, std::span<const unsigned char> bytes)
{
    for (const unsigned char byte : bytes) {
        if (session.signature_decided)
            return true;
        if (byte != static_cast<unsigned char>(MACRO_SIGNATURE[session.signature_matched])) {
            session.signature_decided = true;
        } else if (++session.signature_matched == sizeof MACRO_SIGNATURE) {
            session.signature_decided = true;
            return note(session, InputLook::KeyMacro);
        }
    }
    return true;
}

// Judges the start of the text (`start`, every byte so far, none converted
// yet): UTF-16 without a mark is said at once; UTF-8 is looked for in a text
// read as 8-bit, which a mark or -u rules out. Returns 1 once judged, 0 while
// more bytes could change the judgement, -1 once the sink has refused.
int judge_start(TextSession& session, std::span<const unsigned char> start, bool at_end)
{
    if (session.hinted)  // a macro fed back
        return 1;
    const std::span<const unsigned char> first = start.first(std::min(start.size(), LONGEST_MARK_SIZE));
    if (may_become_mark(first) && !at_end)
        return 0;
    if (detect_input_mode(first).mark_size > 0)
        return 1;  // a UTF-16 text with its mark
    take_utf16_look(session.start_look, start);
    if (!utf16_look_settled(session.start_look) && !at_end)
        return 0;
    switch (unmarked_utf16_mode(session.start_look)) {
    case InputMode::Utf16Le:
        return note(session, InputLook::Utf16LeWithoutMark) ? 1 : -1;
    case InputMode::Utf16Be:
        return note(session, InputLook::Utf16BeWithoutMark) ? 1 : -1;
    case InputMode::Byte:
    case InputMode::Utf8:
        break;
    }
    session.looking_for_utf8 = !session.utf8;
    return 1;
}

// Converts `block`, saying that the text looks like UTF-8 at its first
// valid sequence, after the reports of the bytes before it. Returns the
// bytes at the end to convert with the next block (the start of a sequence
// that the block cuts short), or -1 once the sink has refused.
std::ptrdiff_t convert_looking(TextSession& session, std::span<const unsigned char> block, bool at_end)
{
    if (!session.looking_for_utf8)
        return convert_text(session.conversion, block) ? 0 : -1;
    const Utf8Sign sign = find_utf8_sign(block, at_end);
    if (!convert_text(session.conversion, block.first(sign.at)))
        return -1;
    if (!sign.found)
        return static_cast<std::ptrdiff_t>(block.size() - sign.at);
    if (!note(session, InputLook::Utf8))
        return -1;
    return convert_text(session.conversion, block.subspan(sign.at)) ? 0 : -1;
}

}  // namespace

bool start_text_session(TextSession& session, OutputBuffer macro, OutputBuffer reports, PlaceBuffer places,
                        TextSessionSink sink, const ConversionOptions& options, bool summary)
{
    if (!start_text_to_macro(session.conversion, macro, reports, places,
                             {&session, macro_to_sink, reports_to_summary_or_sink}, options))
        return false;
    session.sink = sink;
    session.utf8 = options.utf8;
    session.summarizing = summary;
    session.summary.entries.clear();
    session.summary.slots.clear();
    session.signature_matched = 0;
    session.signature_decided = false;
    session.hinted = false;
    session.looking_for_utf8 = false;
    session.judging_start = true;
    session.start_look = {};
    session.carried = 0;
    if (sink.take_note == nullptr)
        leave_input_unjudged(session);
    return true;
}

void leave_input_unjudged(TextSession& session)
{
    session.signature_decided = true;
    session.hinted = true;
    session.judging_start = false;
    session.looking_for_utf8 = false;
}

InputLookWords text2macro_look_words(InputLook look)
{
    switch (look) {
    case InputLook::KeyMacro:
        return {"looks like a key macro, not a text", "macro2text reads macros"};
    case InputLook::Utf16LeWithoutMark:
        return {"looks like UTF-16LE without a byte-order mark",
                "text2macro reads UTF-16 only after its mark; put FF FE before it"};
    case InputLook::Utf16BeWithoutMark:
        return {"looks like UTF-16BE without a byte-order mark",
                "text2macro reads UTF-16 only after its mark; put FE FF before it"};
    case InputLook::Utf8:
        break;
    }
    return {"looks like UTF-8", "-u reads it as UTF-8"};
}

std::size_t standard_input_note(std::span<char> line, InputLook look)
{
    if (line.empty())
        return 0;
    const InputLookWords words = text2macro_look_words(look);
    const int size =
        std::snprintf(line.data(), line.size(), "text2macro: standard input: %s: %s\n", words.what, words.reason);
    return size < 0                                       ? 0
           : static_cast<std::size_t>(size) < line.size() ? static_cast<std::size_t>(size)
                                                          : line.size() - 1;
}

std::span<unsigned char> text_session_room(TextSession& session)
{
    return std::span(session.input + session.carried, TEXT_SESSION_BLOCK - session.carried);
}

bool convert_text_session_block(TextSession& session, std::size_t count)
{
    const std::span<const unsigned char> block(session.input, session.carried + count);
    if (!look_for_macro_signature(session, block.subspan(session.carried)))
        return false;
    if (session.judging_start) {
        const int judged = judge_start(session, block, false);
        if (judged < 0)
            return false;
        if (judged == 0) {
            session.carried = block.size();  // at most a block: by then the start is judged
            return true;
        }
        session.judging_start = false;
    }
    const std::ptrdiff_t kept = convert_looking(session, block, false);
    if (kept < 0)
        return false;
    // Few bytes: a sequence of at most four is never longer than a block.
    const auto kept_size = static_cast<std::size_t>(kept);
    std::memmove(session.input, block.data() + block.size() - kept_size, kept_size);
    session.carried = kept_size;
    return true;
}

bool hand_on_text_session(TextSession& session)
{
    return hand_on_converted(session.conversion);
}

bool finish_text_session(TextSession& session)
{
    const std::span<const unsigned char> kept(session.input, session.carried);
    session.carried = 0;
    if (session.judging_start) {
        session.judging_start = false;
        if (judge_start(session, kept, true) < 0)
            return false;
    }
    if (convert_looking(session, kept, true) != 0 || !finish_text(session.conversion))
        return false;
    if (!session.summarizing)
        return true;
    // The summary's lines, in the order the characters first came, through
    // the report buffer, which is free by now.
    OutputBuffer& out = session.conversion.reports;
    for (std::size_t said = 0; said < session.summary.entries.size();) {
        const SummaryLinesWritten lines = write_summary_lines(session.summary, session.conversion.state.decoder.mode,
                                                              said, std::span(out.data, out.capacity));
        if (!session.sink.take_reports(session.sink.context, std::span(out.data, lines.size), {}))
            return false;
        said += lines.entries;
    }
    return true;
}

}  // namespace t2m
