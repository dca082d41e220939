// A text converted as text2macro converts it, with what the command adds
// around the conversion: at most one line that says what the input looks
// like (a key macro fed back, UTF-16 without its mark, UTF-8 read as 8-bit)
// and, with the summary, one line per distinct character at the end in
// place of the report lines. The text comes in blocks through the session's
// own input buffer: a caller reads or copies into `text_session_room` and
// hands the count over. It never touches the process streams.
#pragma once

#include <cstddef>
#include <span>

#include "conversion/converter.h"
#include "decoding/text_look.h"
#include "summary/report_summary.h"

namespace t2m {

// Bytes taken at a time: as many as the command reads at once, large
// enough that each system call moves a lot, small enough that the buffers
// stay in cache.
inline constexpr std::size_t TEXT_SESSION_BLOCK = 64 * 1024;

// The buffers the command and the library give a session: the macro of a
// block is about 17 times its size, a few writes each; places are kept only
// for the summary.
inline constexpr std::size_t TEXT_SESSION_MACRO_CAPACITY = 256 * 1024;
inline constexpr std::size_t TEXT_SESSION_REPORT_CAPACITY = 64 * 1024;
inline constexpr std::size_t TEXT_SESSION_PLACE_CAPACITY = 4096;

// What the input looks like, where one line says so.
enum class InputLook {
    KeyMacro,            // a key macro fed back
    Utf16LeWithoutMark,  // UTF-16 without its byte-order mark, little-endian
    Utf16BeWithoutMark,  // the same, big-endian
    Utf8,                // UTF-8 read as 8-bit
};

// The line's words as text2macro says them, "WHAT: REASON" after the input's name.
struct InputLookWords {
    const char* what;
    const char* reason;
};
InputLookWords text2macro_look_words(InputLook look);

// Where the session hands on what it produced; each returns false to stop
// (a macro that cannot be written). A note says what the input looks like,
// in the caller's words; the report lines before it have been handed on
// first. Without `take_note` nothing is said of the input. The report lines come with the
// places of their characters, as the conversion gives them; with the
// summary, the places come alone as the text goes, and the summary's lines
// alone at the end.
struct TextSessionSink {
    void* context;
    TakeBytes take_macro;
    TakeReports take_reports;
    bool (*take_note)(void* context, InputLook look);
};

struct TextSession {
    TextToMacro conversion;
    TextSessionSink sink;
    bool utf8;
    bool summarizing;
    ReportSummary summary;
    // How many of the first bytes are the macro signature, until one is not.
    std::size_t signature_matched;
    bool signature_decided;
    // At most one line says what the input looks like, decided on the bytes
    // alone, however they come. Until the start is judged (a mark, UTF-16
    // without its mark, or neither), nothing is converted and the bytes
    // wait in `input`: only a start that may still be a mark or that more
    // bytes may still show to be UTF-16 waits (an 8-bit text within its
    // first line or so), and for one block at most. Then,
    // until the line is said or ruled out, the text is looked at for a sign
    // of UTF-8.
    bool hinted;
    bool judging_start;
    bool looking_for_utf8;
    Utf16Look start_look;
    std::size_t carried;  // bytes at the start of `input`, kept from the last block
    unsigned char input[TEXT_SESSION_BLOCK];
};

// Starts a session in place (it is large). The buffers are the conversion's,
// as for start_text_to_macro; with `summary`, `places` must hold places.
// Returns false where the memory to spell in context cannot be had.
[[nodiscard]] bool start_text_session(TextSession& session, OutputBuffer macro, OutputBuffer reports, PlaceBuffer places,
                        TextSessionSink sink, const ConversionOptions& options, bool summary);

// For a caller that has chosen how the text is read (UTF-16 without its
// mark, say): nothing is said of what the input looks like.
void leave_input_unjudged(TextSession& session);

// A note as text2macro writes it when it reads its standard input, cut to
// `line`; returns its size.
std::size_t standard_input_note(std::span<char> line, InputLook look);

// Where the next bytes of the text go: after the bytes kept from the last block.
std::span<unsigned char> text_session_room(TextSession& session);

// Converts the block of `count` new bytes in the room (more than 0).
// Returns false once the sink has refused.
bool convert_text_session_block(TextSession& session, std::size_t count);

// Hands on everything converted so far, for an input that may now have to wait.
bool hand_on_text_session(TextSession& session);

// Ends the text: converts what is kept, finishes the macro, and with the
// summary hands on its lines. Returns false once the sink has refused.
bool finish_text_session(TextSession& session);

}  // namespace t2m
