// text2macro and macro2text in JavaScript: the same C++ core as the commands,
// compiled to WebAssembly. Works in the page, in a worker and in Node.
//
//   convert(bytes, { utf8, translit, language, lineNumbers, summary })
//                   -> { macro, reports }   as text2macro's standard output and
//                                           standard error (on Linux) for the
//                                           bytes on its standard input, with
//                                           -u, -t, -n and -s where those are
//                                           true, and -l LANGUAGE (of
//                                           LANGUAGES, as -l takes it)
//   play(macro)     -> { text, problem }    the text the macro types, and null
//                                           or a problem (see problemOf) as
//                                           macro2text reports the first one
//   startConversion, startPlayback          the same as streams, for texts and
//                                           macros of any size
//   startReplay()                           one record at a time, or a jump ahead
//   useWordFile(bytes)                      the word lists (text2macro.words)
//                                           that cut Thai, Lao, Khmer and
//                                           Burmese into words, for every
//                                           conversion after it
//   keyboardPicture()                       the keyboard as SVG, drawn by the core
//   shownName(name)                         a file's name as macro2text's
//                                           messages show it
//   FORMAT, LANGUAGES, LANGUAGE_SYSTEMS,    what a page needs to know of the
//   LANGUAGE_EXAMPLES, CUT_INTO_WORDS,
//   isMacro, keyName,
//   markedEncoding, spelling,               format, the languages and the
//   firstBadUtf8Byte, unfinishedUtf8Tail    text, from the core
import createCore from './keymacro.js';

const core = await createCore();
const CAPACITY = core._web_input_capacity();
const latin1 = new TextDecoder('latin1');
const utf8Text = new TextDecoder('utf-8');
// The words a call of the core wrote, `size` bytes of them (in UTF-8 where
// the core says so).
const wordsOf = (size, decoder = latin1) => decoder.decode(core.HEAPU8.subarray(core._web_words(), core._web_words() + size));

// The format, as the core has it.
export const FORMAT = Object.freeze({
  signature: wordsOf(core._web_macro_signature()),
  headerSize: core._web_macro_header_size(),
  recordSize: core._web_macro_record_size(),
});

// Whether `start`, a file's first bytes, begins with the signature of a macro.
export function isMacro(start) {
  return start.length >= FORMAT.signature.length && latin1.decode(start.subarray(0, FORMAT.signature.length)) === FORMAT.signature;
}

// What the core hands on goes to whoever converts or plays now. The macro and
// the text come as views of the core's memory, good until the call returns.
const NO_SINK = Object.freeze({ macro() {}, reports() {} });
let takeConverted = NO_SINK;
let takeText = () => {};
core.takeMacro = (view) => takeConverted.macro(view);
core.takeReports = (bytes, places) => takeConverted.reports(bytes, places);
core.takeText = (view) => takeText(view);

// Feeds `bytes` to the core a block at a time; `feedBlock` returns true to stop.
function feed(bytes, feedBlock) {
  for (let done = 0; done < bytes.length;) {
    const block = bytes.subarray(done, Math.min(bytes.length, done + CAPACITY));
    core.HEAPU8.set(block, core._web_input());  // read each time: the memory may have grown
    const stop = feedBlock(block.length);
    done += block.length;
    if (stop) return true;
  }
  return false;
}

export const INPUT_MODES = ['8-bit', 'UTF-16LE', 'UTF-16BE', 'UTF-8'];

// The languages whose rules `language` chooses (text2macro's -l), as ISO
// 639-1 codes; the first of each script is that script's default. And the
// system each spells by, as its readers know it: 'ELOT 743 (2001)', and a
// word of it to show the rules with.
export const LANGUAGES = Object.freeze(
  Array.from({ length: core._web_language_count() }, (_, i) => wordsOf(core._web_language_code(i))));
export const LANGUAGE_SYSTEMS = Object.freeze(Object.fromEntries(
  LANGUAGES.map((code, i) => [code, wordsOf(core._web_language_system(i))])));
// A word of each language, which its rules spell as an example: 'Київ'.
export const LANGUAGE_EXAMPLES = Object.freeze(Object.fromEntries(
  LANGUAGES.map((code, i) => [code, wordsOf(core._web_language_example(i), utf8Text)])));

// The languages whose script is cut into words before it is spelled: their
// words come from the word file, which useWordFile hands over. Without it
// their letters are taken one by one, and a conversion's finish() says so.
export const CUT_INTO_WORDS = Object.freeze(LANGUAGES.filter((_, i) => core._web_language_cuts_words(i) === 1));

// Hands over the word file, text2macro.words, as bytes (copied): null where
// it is good, or what is wrong with it ('is damaged', 'is cut short'), and
// then no word lists are used. null drops the lists.
export function useWordFile(bytes) {
  if (bytes === null) {
    core._web_word_file_room(0);
    return null;
  }
  const file = bytesOf(bytes, 'useWordFile');
  const room = core._web_word_file_room(file.length);
  if (room === 0) throw new Error('not enough memory for the word file');
  core.HEAPU8.set(file, room);  // read after the room is made: the memory may have grown
  return core._web_word_file_take(file.length) === 0 ? null : wordsOf(core._web_words_size());
}

// Takes -l's value for the next conversion, as the command does: 'uk',
// 'uk_UA.UTF-8', 'UK', 'uk,de'; throws a RangeError naming what it refuses.
function chooseLanguages(language) {
  const bytes = new TextEncoder().encode(language);
  core.HEAPU8.set(bytes.subarray(0, core._web_input_capacity()), core._web_input());
  const problem = core._web_choose_languages(bytes.length);
  if (problem === 0) return;
  const [first, second] = wordsOf(core._web_words_size()).split('\n');
  if (problem === 2)
    throw new RangeError(`'${first}' and '${second}' spell the same script: choose one`);
  throw new RangeError(`no rules for the language '${first}'; there are rules for ${LANGUAGES.join(' ')}`);
}

// The encoding that a text's first bytes select with a byte-order mark
// ('UTF-16LE' or 'UTF-16BE'), or null: the mark always decides.
export function markedEncoding(start) {
  const first = start.subarray(0, 4);
  core.HEAPU8.set(first, core._web_input());
  const mode = core._web_marked_mode(first.length);
  return mode < 0 ? null : INPUT_MODES[mode];
}

// The spelling that --translit types for a character without a key, in a
// text read as `encoding` (one of INPUT_MODES); '' when it has none.
export function spelling(code, encoding) {
  return wordsOf(core._web_spelling(INPUT_MODES.indexOf(encoding), code >>> 0));
}

// The index of the first byte of `bytes` that belongs to no valid UTF-8
// sequence, or -1. A sequence cut short by the end is bad only `atEnd`.
export function firstBadUtf8Byte(bytes, atEnd = true) {
  for (let at = 0; at < bytes.length;) {
    const block = bytes.subarray(at, at + CAPACITY);
    const last = at + block.length === bytes.length;
    core.HEAPU8.set(block, core._web_input());
    const bad = core._web_utf8_scan(block.length, last && atEnd ? 1 : 0);
    if (bad >= 0) return at + bad;
    const unfinished = core._web_utf8_unfinished();
    if (last) return -1;
    at += block.length - unfinished;
  }
  return -1;
}

// How many bytes at the end of `bytes` begin a sequence that they cut short.
export function unfinishedUtf8Tail(bytes) {
  const end = bytes.subarray(Math.max(0, bytes.length - 3));
  core.HEAPU8.set(end, core._web_input());
  core._web_utf8_scan(end.length, 0);
  return core._web_utf8_unfinished();
}

// The character that a byte of 8-bit text stands for (Windows-1252, as
// browsers read such text), as a string.
export function windows1252(byte) {
  return String.fromCodePoint(core._web_windows_1252(byte & 0xFF));
}

// A key, { group, line }, as the page names it: "H (group 2, line 5)";
// 'a key' for null or a place where the keyboard has none.
export function keyName(key) {
  const place = (value, count) => Number.isInteger(value) && value >= 0 && value < count;
  return wordsOf(core._web_key_words(key && place(key.group, 16) && place(key.line, 16) ? key.group * 16 + key.line : -1));
}

// The bytes of a text or a macro: a Uint8Array, an ArrayBuffer or any view
// of one. Anything else, a string included, is refused: which bytes a
// string stands for is the caller's choice (TextEncoder gives UTF-8).
function bytesOf(value, call) {
  if (value instanceof Uint8Array) return value;
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  const given = value === null ? 'null' : typeof value === 'object' ? value.constructor?.name ?? 'an object' : `a ${typeof value}`;
  throw new TypeError(`${call} takes bytes (a Uint8Array, an ArrayBuffer or a view of one), not ${given}` +
    (typeof value === 'string' ? ': encode the string first, e.g. new TextEncoder().encode(text) for UTF-8' : ''));
}

// The core converts one text and plays one macro at a time: a call that
// would take over the one under way throws instead, and a finished or
// cancelled one takes nothing more.
let conversionOpen = false;
let playbackOpen = false;

function closedOnce(what) {
  let open = true;
  return {
    check(call) {
      if (!open) throw new Error(`${call}: this ${what} is finished or cancelled and takes nothing more`);
    },
    close() {
      const was = open;
      open = false;
      return was;
    },
  };
}

// A conversion fed in pieces of any size. `sink.macro(view)` receives the
// macro as it comes (copy what you keep); `sink.reports(bytes, places)` the
// report lines and the places of the characters without a key: each
// { index, line, column, code, spelled }, its index among the units after any
// byte-order mark, where it stands, its code, and whether it was typed as its
// spelling (with translit) rather than reported. One conversion at a time:
// another, or convert(), throws until this one is finished or cancelled;
// cancel() ends it without handing on anything more.
//
// `language` chooses languages' rules for their scripts, as -l does, and
// in the same forms ('uk', 'uk_UA.UTF-8', 'uk,de'; one implies translit,
// '' chooses none); one not in LANGUAGES, or two for one script, throws a
// RangeError.
// `utf16le` reads a text without a byte-order mark as UTF-16 little-endian.
// restAs8bit() reads the rest of a UTF-8 conversion that has met nothing but
// ASCII as 8-bit text (both read ASCII alike); it returns false, changing
// nothing, in the middle of a sequence.
// With `summary` (text2macro's -s) the report lines give way to one line per
// distinct character without a key, handed on at finish(); the places still
// come as they are found. The reports hold the command's one line about what
// the input looks like (a key macro, UTF-8 read as 8-bit, UTF-16 without its
// mark), as it writes it of its standard input, unless `notes` is false;
// with `utf16le` nothing is said of the input.
export function startConversion({ utf8 = false, translit = false, language = '', lineNumbers = false, utf16le = false, summary = false, notes = true } = {}, sink) {
  if (conversionOpen)
    throw new Error('a conversion is under way: finish() or cancel() it first (the core converts one text at a time)');
  chooseLanguages(String(language));
  takeConverted = {
    macro: sink.macro,
    reports: (bytes, values) => {
      const places = [];
      for (let i = 0; i < values.length; i += 5)
        places.push({ index: values[i], line: values[i + 1], column: values[i + 2], code: values[i + 3], spelled: values[i + 4] === 1 });
      sink.reports(bytes, places);
    },
  };
  if (!core._web_convert_start(utf8 ? 1 : 0, lineNumbers ? 1 : 0, translit ? 1 : 0, summary ? 1 : 0, language ? 1 : 0, notes ? 1 : 0))
    throw new Error('not enough memory to spell in context');
  if (utf16le) core._web_convert_as_utf16le();
  conversionOpen = true;
  const state = closedOnce('conversion');
  const close = () => {
    conversionOpen = false;
    takeConverted = NO_SINK;
  };
  return {
    push(bytes) {
      state.check('push');
      feed(bytesOf(bytes, 'push'), (size) => { core._web_convert(size); return false; });
    },
    restAs8bit() {
      state.check('restAs8bit');
      return core._web_convert_rest_as_8bit() === 1;
    },
    // Closes the case and hands on the rest. Returns the mode the text was
    // read in (one of INPUT_MODES), how many units it has and how many
    // characters (a UTF-16 pair is one character and two units), and
    // whether it met a script cut into words with no word file to cut it.
    finish() {
      state.check('finish');
      state.close();
      try {
        core._web_convert_finish();
      } finally {
        close();
      }
      return {
        mode: INPUT_MODES[core._web_convert_mode()],
        unitCount: core._web_convert_unit_count(),
        characterCount: core._web_convert_character_count(),
        wordsWanted: core._web_convert_words_wanted() === 1,
      };
    },
    // Ends the conversion at once, handing on nothing more; a finished one stays as it is.
    cancel() {
      if (!state.close()) return;
      close();  // first: the rest goes nowhere
      core._web_convert_finish();
    },
  };
}

function concat(parts) {
  const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

export function convert(bytes, options = {}) {
  const text = bytesOf(bytes, 'convert');
  const macro = [];
  const reports = [];
  const conversion = startConversion(options, { macro: (view) => macro.push(view.slice()), reports: (part) => reports.push(part) });
  try {
    conversion.push(text);
  } catch (error) {
    conversion.cancel();
    throw error;
  }
  const { wordsWanted } = conversion.finish();
  return { macro: concat(macro), reports: concat(reports), wordsWanted };
}

// The kinds of problem, by the core's numbers: the file's format, an event
// word that names no key, the order of the strokes.
const FORMAT_FAULTS = [null, 'short-header', 'wrong-signature', 'header-word', 'wrong-tag', 'partial-record'];
const EVENT_FAULTS = [null, 'reserved-bits', 'group-out-of-range', 'line-mask', 'no-key'];
const PLAYBACK_FAULTS = [null, 'press-while-down', 'release-not-down', 'shift-before-unshiftable',
  'case-toggle-broken', 'case-b-alone', 'ends-key-down', 'ends-shift-pending', 'ends-within-case-toggle',
  'ends-lower-case'];
const keyAt = (slot) => (slot === 255 ? null : { group: slot >> 4, line: slot & 15 });

// The problem of the playback (`which` 0) or the replay (1): its offset, its
// kind, the word concerned, the keys concerned, macro2text's words, and a
// sentence in plain words for the page.
function problemOf(which) {
  const size = core._web_format_problem(which);
  const pointer = core._web_problem_text();
  const playback = core._web_problem_playback(which);
  const kind = FORMAT_FAULTS[core._web_problem_format(which)] ?? EVENT_FAULTS[core._web_problem_event(which)] ??
    PLAYBACK_FAULTS[playback];
  const playbackFault = playback !== 0;
  return {
    offset: core._web_problem_offset(which),
    kind,
    word: core._web_problem_word(which),
    key: playbackFault ? keyAt(core._web_problem_key(which)) : null,
    otherKey: playbackFault ? keyAt(core._web_problem_other_key(which)) : null,
    message: latin1.decode(core.HEAPU8.subarray(pointer, pointer + size)),
    sentence: wordsOf(core._web_problem_sentence(which)),
  };
}

// A playback fed in pieces of any size: `onText(view)` receives the text the
// macro types as it comes (copy what you keep). push() returns true once a
// problem has stopped it; finish() returns the first problem, or null. One
// playback at a time, as one conversion: cancel() ends it without a word.
export function startPlayback(onText) {
  if (playbackOpen)
    throw new Error('a playback is under way: finish() or cancel() it first (the core plays one macro at a time)');
  takeText = onText;
  core._web_play_start();
  playbackOpen = true;
  const state = closedOnce('playback');
  let stopped = false;
  const close = () => {
    playbackOpen = false;
    takeText = () => {};
  };
  return {
    push(bytes) {
      state.check('push');
      stopped ||= feed(bytesOf(bytes, 'push'), (size) => core._web_play(size) === 1);
      return stopped;
    },
    finish() {
      state.check('finish');
      state.close();
      try {
        core._web_play_finish();
      } finally {
        close();
      }
      return core._web_play_has_problem() ? problemOf(0) : null;
    },
    cancel() {
      if (state.close()) close();
    },
  };
}

export function play(macro) {
  const bytes = bytesOf(macro, 'play');
  const parts = [];
  const playback = startPlayback((view) => parts.push(new TextDecoder('latin1').decode(view)));
  playback.push(bytes);
  return { text: parts.join(''), problem: playback.finish() };
}

const TYPED_NOTHING = -1;
const PLAYBACK_STOPPED = -2;
const PENDING = [null, 'shift', 'case'];

// A replay, one record at a time: header(bytes) with the file's first
// FORMAT.headerSize bytes (or all of a shorter file), then record(bytes)
// with each record's bytes, then finish(trailingBytes), the bytes after the
// last whole record. Each returns { typed, problem, keyboard }: the character
// typed (a string) or null, the problem or null, and the keyboard after the
// step: { down: the key down or null, pending: 'shift', 'case' or null,
// lowerCase }; record() also gives the record's key (null for a word that
// names none) and whether it was pressed.
// jump(bytes, stopOffset) plays the whole records of `bytes`, the first at
// offset(), without stopping at each, up to the record at `stopOffset` or a
// problem; it returns { typed, problem, keyboard } with all it typed.
// One replay at a time: the core has one player, and starting a replay ends
// the one before, whose calls then throw.
let replaysStarted = 0;

export function startReplay() {
  const replay = ++replaysStarted;
  const current = () => {
    if (replay !== replaysStarted) throw new Error('a newer replay has replaced this one');
  };
  const keyboard = () => ({
    down: keyAt(core._web_replay_down_key()),
    pending: PENDING[core._web_replay_pending()],
    lowerCase: core._web_replay_lower_case() === 1,
  });
  const step = (good, typed = TYPED_NOTHING) => ({
    typed: typed >= 0 ? String.fromCharCode(typed) : null,
    problem: good ? null : problemOf(1),
    keyboard: keyboard(),
  });
  return {
    header(bytes) {
      current();
      const start = bytes.subarray(0, FORMAT.headerSize);
      core.HEAPU8.set(start, core._web_input());
      return step(core._web_replay_header(start.length) === 1);
    },
    record(bytes) {
      current();
      core.HEAPU8.set(bytes.subarray(0, FORMAT.recordSize), core._web_input());
      const typed = core._web_replay_record();
      return { ...step(typed !== PLAYBACK_STOPPED, typed), key: keyAt(core._web_replayed_key()), press: core._web_replayed_press() === 1 };
    },
    jump(bytes, stopOffset) {
      current();
      const parts = [];
      feed(bytes, (size) => {
        const typed = core._web_replay_records(size, stopOffset);
        const text = core._web_replay_text();
        parts.push(latin1.decode(core.HEAPU8.subarray(text, text + typed)));
        return core._web_replay_stopped() === 1 || core._web_replay_offset() >= stopOffset;
      });
      return { ...step(core._web_replay_stopped() === 0), typed: parts.join('') };
    },
    offset() {
      current();
      return core._web_replay_offset();
    },
    finish(trailingBytes) {
      current();
      return step(core._web_replay_finish(trailingBytes) === 1);
    },
  };
}

export function keyboardPicture() {
  const size = core._web_keyboard_picture_size();
  const pointer = core._web_keyboard_picture();
  return new TextDecoder('utf-8').decode(core.HEAPU8.subarray(pointer, pointer + size));
}

// A file's name as macro2text's messages show it: as it is, or the word a
// POSIX shell reads back ('my letter.macro', 'it'\''s').
export function shownName(name) {
  const bytes = new TextEncoder().encode(name).subarray(0, CAPACITY);
  core.HEAPU8.set(bytes, core._web_input());
  const size = core._web_show_name(bytes.length);
  const pointer = core._web_shown_name();
  return new TextDecoder().decode(core.HEAPU8.subarray(pointer, pointer + size));
}
