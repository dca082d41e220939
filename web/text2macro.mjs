// text2macro and macro2text in JavaScript: the same C++ core as the commands,
// compiled to WebAssembly. Works in the page, in a worker and in Node.
//
//   convert(bytes)  -> { macro, reports }   as text2macro's standard output
//                                           and standard error (on Linux)
//   play(macro)     -> { text, problem }    the text the macro types, and null
//                                           or { offset, message } as macro2text
//                                           reports the first problem
import createCore from './keymacro.js';

const core = await createCore();
const CAPACITY = core._web_input_capacity();

function heap() {
  return core.HEAPU8;  // read each time: the memory may have grown
}

function copyIn(bytes) {
  heap().set(bytes, core._web_input());
}

function copyOut(pointer, size) {
  return heap().slice(pointer, pointer + size);
}

// Converts `bytes` block by block. For each block, `onBlock` receives the
// macro bytes and report bytes it made, the indices (in units, from the start
// of the text after any byte-order mark) of the units without a key, and the
// input bytes done so far. Returns whether the units are 16 bits wide.
export function convertInBlocks(bytes, onBlock) {
  const start = bytes.subarray(0, Math.min(bytes.length, 2));
  copyIn(start);
  const markSize = core._web_convert_start(start.length);
  const wide = markSize === 2;
  let unitsBefore = 0;
  let done = markSize;
  // In UTF-16 every block holds whole units, so none is split between blocks.
  const blockSize = wide ? CAPACITY - (CAPACITY % 2) : CAPACITY;
  const emit = (unknownFrom) => {
    const unknown = unknownFrom === null ? [] : Array.from(
      core.HEAPU32.subarray(core._web_unknown_units() >> 2, (core._web_unknown_units() >> 2) + core._web_unknown_count()),
      (index) => index + unknownFrom);
    onBlock({
      macro: copyOut(core._web_macro(), core._web_macro_size()),
      reports: copyOut(core._web_reports(), core._web_reports_size()),
      unknown,
      done,
    });
    core._web_convert_emptied();
  };
  while (done < bytes.length) {
    const block = bytes.subarray(done, Math.min(bytes.length, done + blockSize));
    copyIn(block);
    core._web_convert(block.length);
    done += block.length;
    emit(unitsBefore);
    unitsBefore += wide ? block.length >> 1 : block.length;
  }
  core._web_convert_finish();
  emit(null);
  return wide;
}

function concat(parts) {
  const size = parts.reduce((sum, part) => sum + part.length, 0);
  const whole = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

export function convert(bytes) {
  const macro = [];
  const reports = [];
  convertInBlocks(bytes, (block) => {
    macro.push(block.macro);
    reports.push(block.reports);
  });
  return { macro: concat(macro), reports: concat(reports) };
}

// Plays a macro that arrives in pieces (`chunks`, any iterable of
// Uint8Array), a block of whole records at a time; `onText` receives the text
// each block types. Returns the first problem, or null.
export function playChunks(chunks, onText) {
  const block = new Uint8Array(CAPACITY - (CAPACITY % 8));
  let held = 0;
  let started = false;
  let stopped = false;
  const playWholeRecords = () => {
    const whole = held - (held % 8);
    if (whole > 0) {
      copyIn(block.subarray(0, whole));
      onText(copyOut(core._web_reports(), core._web_play(whole)));
      stopped = core._web_play_has_problem() !== 0;
    }
    block.copyWithin(0, whole, held);
    held -= whole;
  };
  for (const chunk of chunks) {
    for (let at = 0; at < chunk.length && !stopped;) {
      const take = Math.min(chunk.length - at, block.length - held);
      block.set(chunk.subarray(at, at + take), held);
      held += take;
      at += take;
      if (!started && held >= 16) {
        started = true;
        copyIn(block.subarray(0, 16));
        stopped = core._web_play_start(16) === 0;
        block.copyWithin(0, 16, held);
        held -= 16;
      }
      if (started && held === block.length) playWholeRecords();
    }
    if (stopped) break;
  }
  if (!started) {
    copyIn(block.subarray(0, held));
    core._web_play_start(held);  // a file shorter than the header
  } else if (!stopped) {
    playWholeRecords();
    if (!stopped) core._web_play_finish(held);
  }
  if (!core._web_play_has_problem()) return null;
  const size = core._web_play_format_problem();
  const message = String.fromCharCode(...copyOut(core._web_play_problem_text(), size));
  return { offset: core._web_play_problem_offset(), message };
}

export function play(macro) {
  const parts = [];
  const problem = playChunks([macro], (text) => parts.push(text));
  const decoder = new TextDecoder('latin1');
  return { text: parts.map((part) => decoder.decode(part)).join(''), problem };
}
