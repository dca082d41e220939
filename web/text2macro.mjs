// text2macro and macro2text in JavaScript: the same C++ core as the commands,
// compiled to WebAssembly. Works in the page, in a worker and in Node.
//
//   convert(bytes, { utf8, translit, lineNumbers })
//                   -> { macro, reports }   as text2macro's standard output and
//                                           standard error (on Linux), with -u,
//                                           -t and -n where those are true
//   play(macro)     -> { text, problem }    the text the macro types, and null
//                                           or { offset, message } as macro2text
//                                           reports the first problem
import createCore from './keymacro.js';

const core = await createCore();
const CAPACITY = core._web_input_capacity();

// What the core hands on goes to whoever is converting or playing now.
let take = { macro() {}, reports() {}, text() {} };
core.takeMacro = (bytes) => take.macro(bytes);
core.takeReports = (bytes, places) => take.reports(bytes, places);
core.takeText = (bytes) => take.text(bytes);

// Feeds `bytes` to the core a block at a time; `feedBlock` returns true to stop.
function feed(bytes, feedBlock, onFed = () => {}) {
  for (let done = 0; done < bytes.length;) {
    const block = bytes.subarray(done, Math.min(bytes.length, done + CAPACITY));
    core.HEAPU8.set(block, core._web_input());  // read each time: the memory may have grown
    const stop = feedBlock(block.length);
    done += block.length;
    onFed(done);
    if (stop) return true;
  }
  return false;
}

// Converts `bytes` block by block. For each block, `onBlock` receives the
// macro bytes and report bytes it made, the characters without a key (each
// { index, line, column, code }: its index among the units after any
// byte-order mark, where it stands, and its code), and the input bytes done
// so far; once more at the end for the closing records. `options` are
// convert()'s. Returns the mode the text was read in ('8-bit', 'UTF-16LE',
// 'UTF-16BE' or 'UTF-8'), whether its units are 16 bits wide, and how many
// units there are.
export function convertInBlocks(bytes, onBlock, { utf8 = false, translit = false, lineNumbers = false } = {}) {
  let macro = [];
  let reports = [];
  let unknown = [];
  take = {
    macro: (part) => macro.push(part),
    reports: (part, places) => {
      reports.push(part);
      for (let i = 0; i < places.length; i += 4)
        unknown.push({ index: places[i], line: places[i + 1], column: places[i + 2], code: places[i + 3] });
    },
  };
  const emit = (done) => {
    onBlock({ macro: concat(macro), reports: concat(reports), unknown, done });
    macro = [];
    reports = [];
    unknown = [];
  };
  core._web_convert_start(utf8 ? 1 : 0, lineNumbers ? 1 : 0, translit ? 1 : 0);
  feed(bytes, (size) => { core._web_convert(size); return false; }, emit);
  core._web_convert_finish();
  emit(bytes.length);
  const mode = ['8-bit', 'UTF-16LE', 'UTF-16BE', 'UTF-8'][core._web_convert_mode()];
  return { mode, wide: mode.startsWith('UTF-16'), unitCount: core._web_convert_unit_count() };
}

function concat(parts) {
  if (parts.length === 1) return parts[0];
  const size = parts.reduce((sum, part) => sum + part.length, 0);
  const whole = new Uint8Array(size);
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
  convertInBlocks(bytes, (block) => {
    macro.push(block.macro);
    reports.push(block.reports);
  }, options);
  return { macro: concat(macro), reports: concat(reports) };
}

// Plays a macro that arrives in pieces (`chunks`, any iterable of
// Uint8Array of any sizes); `onText` receives the text as it is typed.
// Returns the first problem, or null.
export function playChunks(chunks, onText) {
  take = { text: onText };
  core._web_play_start();
  for (const chunk of chunks) {
    if (feed(chunk, (size) => core._web_play(size) === 1)) break;
  }
  core._web_play_finish();
  if (!core._web_play_has_problem()) return null;
  const size = core._web_play_format_problem();
  const pointer = core._web_play_problem_text();
  const message = String.fromCharCode(...core.HEAPU8.subarray(pointer, pointer + size));
  return { offset: core._web_play_problem_offset(), message };
}

export function play(macro) {
  const parts = [];
  const problem = playChunks([macro], (text) => parts.push(text));
  const decoder = new TextDecoder('latin1');
  return { text: parts.map((part) => decoder.decode(part)).join(''), problem };
}
