// text2macro and macro2text in JavaScript: the same C++ core as the commands,
// compiled to WebAssembly. Works in the page, in a worker and in Node.
//
//   convert(bytes, { utf8, translit, lineNumbers })
//                   -> { macro, reports }   as text2macro's standard output and
//                                           standard error (on Linux), with -u,
//                                           -t and -n where those are true
//   play(macro)     -> { text, problem }    the text the macro types, and null
//                                           or a problem (see problemOf) as
//                                           macro2text reports the first one
//   startConversion, startPlayback          the same as streams, for texts and
//                                           macros of any size
//   startReplay()                           one record at a time
//   keyboardPicture()                       the keyboard as SVG, drawn by the core
//   shownName(name)                         a file's name as macro2text's
//                                           messages show it
import createCore from './keymacro.js';

const core = await createCore();
const CAPACITY = core._web_input_capacity();

// What the core hands on goes to whoever converts or plays now. The macro and
// the text come as views of the core's memory, good until the call returns.
let takeConverted = { macro() {}, reports() {} };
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

// A conversion fed in pieces of any size. `sink.macro(view)` receives the
// macro as it comes (copy what you keep); `sink.reports(bytes, places)` the
// report lines and the places of the characters without a key: each
// { index, line, column, code, spelled }, its index among the units after any
// byte-order mark, where it stands, its code, and whether it was typed as its
// spelling (with translit) rather than reported. One conversion at a time.
export function startConversion({ utf8 = false, translit = false, lineNumbers = false } = {}, sink) {
  takeConverted = {
    macro: sink.macro,
    reports: (bytes, values) => {
      const places = [];
      for (let i = 0; i < values.length; i += 5)
        places.push({ index: values[i], line: values[i + 1], column: values[i + 2], code: values[i + 3], spelled: values[i + 4] === 1 });
      sink.reports(bytes, places);
    },
  };
  core._web_convert_start(utf8 ? 1 : 0, lineNumbers ? 1 : 0, translit ? 1 : 0);
  return {
    push(bytes) { feed(bytes, (size) => { core._web_convert(size); return false; }); },
    // Closes the case and hands on the rest. Returns the mode the text was
    // read in (one of INPUT_MODES) and how many units it has.
    finish() {
      core._web_convert_finish();
      return { mode: INPUT_MODES[core._web_convert_mode()], unitCount: core._web_convert_unit_count() };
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
  const macro = [];
  const reports = [];
  const conversion = startConversion(options, { macro: (view) => macro.push(view.slice()), reports: (part) => reports.push(part) });
  conversion.push(bytes);
  conversion.finish();
  return { macro: concat(macro), reports: concat(reports) };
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
// kind, the word concerned, the keys concerned, and macro2text's words.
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
    message: new TextDecoder('latin1').decode(core.HEAPU8.subarray(pointer, pointer + size)),
  };
}

// A playback fed in pieces of any size: `onText(view)` receives the text the
// macro types as it comes (copy what you keep). push() returns true once a
// problem has stopped it; finish() returns the first problem, or null.
export function startPlayback(onText) {
  takeText = onText;
  core._web_play_start();
  let stopped = false;
  return {
    push(bytes) {
      stopped ||= feed(bytes, (size) => core._web_play(size) === 1);
      return stopped;
    },
    finish() {
      core._web_play_finish();
      return core._web_play_has_problem() ? problemOf(0) : null;
    },
  };
}

export function play(macro) {
  const parts = [];
  const playback = startPlayback((view) => parts.push(new TextDecoder('latin1').decode(view)));
  playback.push(macro);
  return { text: parts.join(''), problem: playback.finish() };
}

const TYPED_NOTHING = -1;
const PLAYBACK_STOPPED = -2;
const PENDING = [null, 'shift', 'case'];

// A replay, one record at a time: header(bytes) with the file's first 16
// bytes (or all of a shorter file), then record(tag, event) for each record,
// then finish(trailingBytes). Each returns { typed, problem, keyboard }:
// the character typed (a string) or null, the problem or null, and the
// keyboard after the step: { down: the key down or null, pending: 'shift',
// 'case' or null, lowerCase }.
export function startReplay() {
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
      core.HEAPU8.set(bytes.subarray(0, 16), core._web_input());
      return step(core._web_replay_header(Math.min(bytes.length, 16)) === 1);
    },
    record(tag, event) {
      const typed = core._web_replay_record(tag >>> 0, event >>> 0);
      return step(typed !== PLAYBACK_STOPPED, typed);
    },
    finish(trailingBytes) {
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
