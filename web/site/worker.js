// The page's work, off its main thread: converting a text and checking a
// macro, of any size. Files are read a slice at a time and the macro is
// written as it comes, to a file of the origin's private storage where the
// browser has one (else to a Blob of parts), so memory stays flat. A newer
// request stops the one under way at its next slice.
import { sizeText } from './words.js';
import { firstBadUtf8Byte, markedEncoding, spelling, startConversion, startPlayback, unfinishedUtf8Tail, useWordFile } from './text2macro.mjs';
import { wordFileLoader } from './word_file.js';

const SLICE_SIZE = 32 << 20;        // bytes read from a file at a time: larger slices read faster
const PREVIEW_UNITS = 20000;        // of the text, and of what the macro types
const PREVIEW_MACRO_SIZE = 1 << 20; // the start of the macro, played for the preview
const MARKED_PLACES = 1000;         // characters without a key marked in the text's start
const LISTED_CHARACTERS = 1000;     // distinct characters without a key listed, with their counts
const PROGRESS_EVERY_MS = 100;
const BLOB_PART_SIZE = 64 << 20;    // the Blob of a macro is built from parts this large
const STORAGE_FROM = 1 << 20;       // texts from this size write their macro to storage

let current = 0;  // the newest request; an older one stops at its next slice
let queue = Promise.resolve();

class Cancelled extends Error {}

function checkCurrent(job) {
  if (job.id !== current) throw new Cancelled();
}

// The slices of `source`, the next one read while the last is worked on.
async function* slicesOf(job, source) {
  const read = (at) => (at < source.size ? source.slice(at, Math.min(source.size, at + SLICE_SIZE)).arrayBuffer() : null);
  let next = read(0);
  for (let at = 0; next; at += SLICE_SIZE) {
    const bytes = new Uint8Array(await next);
    checkCurrent(job);
    next = read(at + SLICE_SIZE);
    yield bytes;
  }
}

function progress(job, done, total, output) {
  const now = performance.now();
  if (now - job.lastProgress < PROGRESS_EVERY_MS) return;
  job.lastProgress = now;
  postMessage({ kind: 'progress', id: job.id, done, total, output, elapsed: now - job.started });
}

// This tab's files in the origin's private storage are named after it, and
// a Web Lock of that name is held for as long as the tab lives: a tab deletes
// only its own files, and the files of tabs that no longer hold their lock
// (closed, or reloaded in the middle of a conversion) are removed at start.
const TAB = crypto.randomUUID();
const OWN_FILES = `macro-${TAB}-`;
const tabLockName = (tab) => `text2macro-tab-${tab}`;
const tabHeld = navigator.locks
  ? new Promise((held) => navigator.locks.request(tabLockName(TAB), () => { held(); return new Promise(() => {}); }))
  : Promise.resolve();

async function storageRoot() {
  return navigator.storage?.getDirectory?.().catch(() => null) ?? null;
}

// Removes the files of this tab, or with `othersToo` those of tabs that are
// gone; the files of a live tab are removed as soon as its lock is free,
// that is when the tab is closed, so that closing a tab frees its storage
// while another tab of the page is open.
async function removeMacroFiles(othersToo) {
  const root = await storageRoot();
  if (!root) return;
  await tabHeld;
  const alive = new Set(othersToo && navigator.locks ? (await navigator.locks.query()).held.map((lock) => lock.name) : []);
  for await (const name of root.keys()) {
    if (!name.startsWith('macro-')) continue;
    const tab = name.slice('macro-'.length, 'macro-'.length + TAB.length);
    const own = name.startsWith(OWN_FILES);
    if (own || (othersToo && !alive.has(tabLockName(tab)))) await root.removeEntry(name).catch(() => {});
    else if (othersToo && tab !== TAB && !watched.has(tab)) {
      watched.add(tab);
      navigator.locks.request(tabLockName(tab), () => removeFilesOf(root, tab)).catch(() => {});
    }
  }
}

const watched = new Set();  // live tabs whose lock this tab waits on

async function removeFilesOf(root, tab) {
  const names = [];
  for await (const name of root.keys()) if (name.startsWith(`macro-${tab}-`)) names.push(name);
  for (const name of names) await root.removeEntry(name).catch(() => {});
}

// After the first slice, the macro's size can be foreseen from what that
// slice gave: where the browser says it will not keep that much, the
// conversion stops at once rather than at the end of the room.
async function checkRoom(output, done, total) {
  if (!output.stored) return;
  const estimate = await navigator.storage.estimate?.().catch(() => null);
  if (!estimate?.quota) return;
  const foreseen = (output.size / done) * total;
  const left = estimate.quota - (estimate.usage ?? 0) + output.size;
  if (foreseen > left) {
    throw new Error(`its macro will be about ${sizeText(foreseen)}, and the browser lets this page store only ` +
      `${sizeText(left)} here (a private window lets a page store little): not converted`);
  }
}

const shortKept = (kept, given) => `the browser kept only ${kept.toLocaleString('en')} of the ${given.toLocaleString('en')} ` +
  'bytes of its macro given so far (a private window keeps a page\'s files in memory, and only so much)';

const NO_ROOM = 'the browser has no room left for its macro in this page\'s storage (a private window lets a page store little)';

// Where the macro goes: a file of the origin's private storage, written in
// place from the core's memory, or a Blob built from copies of its parts.
// Every write is checked, and so is the file's size at the end: a browser
// that keeps less than it was given (a private window keeps files in memory)
// never yields a short macro.
async function openMacroOutput(id, large) {
  const root = large ? await storageRoot() : null;
  if (root && 'createSyncAccessHandle' in FileSystemFileHandle.prototype) {
    await removeMacroFiles(true);
    const name = `${OWN_FILES}${id}`;
    const handle = await root.getFileHandle(name, { create: true });
    const access = await handle.createSyncAccessHandle();
    access.truncate(0);
    return {
      size: 0,
      stored: true,
      write(view) {
        for (let written = 0; written < view.length;) {
          // A QuotaExceededError is worded once, where the run fails.
          const count = access.write(view.subarray(written), { at: this.size + written });
          if (count <= 0) throw new Error(NO_ROOM);
          written += count;
        }
        this.size += view.length;
        // A private window keeps the page's files in memory, and stops
        // keeping them somewhere without an error: found at the write, not
        // minutes later at the end.
        const kept = access.getSize();
        if (kept < this.size) throw new Error(shortKept(kept, this.size));
      },
      restart() { access.truncate(0); this.size = 0; },
      async close() {
        access.flush();
        const kept = access.getSize();
        access.close();
        const file = await handle.getFile();
        if (kept !== this.size || file.size !== this.size) {
          await root.removeEntry(name).catch(() => {});
          throw new Error(shortKept(Math.min(kept, file.size), this.size));
        }
        return file;
      },
      async discard() {
        try { access.close(); } catch { /* closed already */ }
        await root.removeEntry(name).catch(() => {});
      },
    };
  }
  let parts = [];
  let partsSize = 0;
  let blobs = [];
  return {
    size: 0,
    write(view) {
      parts.push(view.slice());
      partsSize += view.length;
      this.size += view.length;
      if (partsSize >= BLOB_PART_SIZE) {
        blobs.push(new Blob(parts));
        parts = [];
        partsSize = 0;
      }
    },
    restart() { parts = []; blobs = []; partsSize = 0; this.size = 0; },
    async close() { return new Blob([...blobs, new Blob(parts)], { type: 'application/octet-stream' }); },
    async discard() { parts = []; blobs = []; },
  };
}

// How a text is read: { utf8, utf16le, encoding, reason }. A UTF-16 mark
// always decides, as in the command; "UTF-16" without one reads the text as
// little-endian.
function readingOf(choice, first) {
  const marked = markedEncoding(first);
  if (marked) return { encoding: marked, reason: choice === 'auto' || choice === 'UTF-16' ? 'mark' : 'mark-decides' };
  if (choice === 'UTF-16') return { utf16le: true, encoding: 'UTF-16LE', reason: 'chosen-no-mark' };
  if (choice === '8-bit') return { encoding: '8-bit', reason: 'chosen' };
  if (choice === 'UTF-8') return { utf8: true, encoding: 'UTF-8', reason: 'chosen' };
  return { utf8: true, encoding: 'UTF-8', reason: 'valid-utf8', validate: true };
}

const AS_8BIT = (badByte) => ({ encoding: '8-bit', reason: 'not-utf8', badByte });

// The text's first units, as the converter counts them: bytes in 8-bit,
// 16-bit units in UTF-16, characters in UTF-8.
function previewOf(first, reading) {
  const bytes = first.subarray(0, 4 * PREVIEW_UNITS);
  if (reading.encoding === '8-bit') return new TextDecoder('windows-1252').decode(bytes.subarray(0, PREVIEW_UNITS));
  const label = reading.encoding === 'UTF-8' ? 'utf-8' : reading.encoding.toLowerCase();
  // A UTF-16 text without a mark is read little-endian; the decoder drops a mark.
  const text = new TextDecoder(label).decode(bytes);
  return reading.encoding === 'UTF-8' ? Array.from(text).slice(0, PREVIEW_UNITS) : text.slice(0, PREVIEW_UNITS);
}

const isHighHalf = (code) => code >= 0xD800 && code < 0xDC00;
const isLowHalf = (code) => code >= 0xDC00 && code < 0xE000;

// The character of a pair of UTF-16 halves, where the first stands.
const joinPair = (high, low) => ({
  ...high, code: 0x10000 + ((high.code - 0xD800) << 10) + (low.code - 0xDC00), units: 2,
});

// Whether all `bytes` are ASCII.
function allAscii(bytes) {
  for (const byte of bytes) if (byte >= 0x80) return false;
  return true;
}

// Whether the first `size` bytes of `source` are all ASCII, read again a slice at a time.
async function startsWithAscii(source, size) {
  for (let at = 0; at < size; at += SLICE_SIZE) {
    const bytes = new Uint8Array(await source.slice(at, Math.min(size, at + SLICE_SIZE)).arrayBuffer());
    if (!allAscii(bytes)) return false;
  }
  return true;
}

// The word file, fetched the first time a text needs it; where it cannot be
// had, the letters stay one by one and the page says so.
const loadWordFile = wordFileLoader(useWordFile, new URL('text2macro.words', self.location));

async function convertOnce(job, reading, output) {
  const counts = { reported: 0, spelled: 0, reportSize: 0 };
  const places = [];
  const distinct = new Map();  // grows with the distinct characters only
  const previewMacro = [];
  let previewMacroSize = 0;
  const utf16 = reading.utf16le || reading.encoding.startsWith('UTF-16');
  let highHalf = null;  // the first half of a pair, until the next place shows whether the second follows
  // A place of the table and the marks: a character without a key.
  const takePlace = (place) => {
    if (place.spelled) counts.spelled += 1;
    else counts.reported += 1;
    if (places.length < MARKED_PLACES) places.push(place);
    // As text2macro's summary: each distinct character once, counted,
    // where it first stands. A character's fate is its code's alone.
    const seen = distinct.get(place.code);
    if (seen) seen.count += 1;
    else distinct.set(place.code, { code: place.code, count: 1, line: place.line, column: place.column, spelled: place.spelled });
  };
  // The page says in its own words what the input looks like: no notes.
  const conversion = startConversion({ utf8: reading.utf8, utf16le: reading.utf16le, translit: job.translit, language: job.language, notes: false }, {
    macro(view) {
      if (previewMacroSize < PREVIEW_MACRO_SIZE) {
        previewMacro.push(view.slice(0, PREVIEW_MACRO_SIZE - previewMacroSize));
        previewMacroSize += previewMacro.at(-1).length;
      }
      output.write(view);
    },
    reports(bytes, taken) {
      counts.reportSize += bytes.length;
      for (const place of taken) {
        // UTF-16 reports each half of a pair: the page counts the character.
        if (highHalf) {
          const pair = isLowHalf(place.code) && place.index === highHalf.index + 1 ? joinPair(highHalf, place) : null;
          takePlace(pair ?? highHalf);
          highHalf = null;
          if (pair) continue;
        }
        if (utf16 && isHighHalf(place.code)) highHalf = place;
        else takePlace(place);
      }
    },
  });
  // A job cancelled or failed midway leaves the core free for the next.
  try {
    let validator = reading.validate ? new TextDecoder('utf-8', { fatal: true }) : null;
    let done = 0;
    let first = null;
    let tail = new Uint8Array(0);  // the last slice's unfinished sequence, which this one finishes
    let finalReading = reading;
    // Not UTF-8 after all, from the byte at `badByte` on. Where all before it
    // is ASCII, which both read alike, the rest is read as 8-bit without
    // starting again: one pass for a text in an 8-bit encoding. Returns false
    // where it must start again.
    const goOnAs8bit = async (bytes, badByte) => {
      const before = badByte - done;  // bytes of this slice before the bad one
      if (before < 0 || !allAscii(bytes.subarray(0, before)) || !(await startsWithAscii(job.source, done))) return false;
      conversion.push(bytes.subarray(0, before));
      if (!conversion.restAs8bit()) return false;
      conversion.push(bytes.subarray(before));
      validator = null;
      finalReading = AS_8BIT(badByte);
      return true;
    };
    for await (const bytes of slicesOf(job, job.source)) {
      first ??= bytes;
      if (validator) {
        let bad = -1;
        try {
          validator.decode(bytes, { stream: true });
        } catch {
          // The validator says only that the slice is bad: find the byte.
          const joined = new Uint8Array(tail.length + bytes.length);
          joined.set(tail);
          joined.set(bytes, tail.length);
          bad = done - tail.length + firstBadUtf8Byte(joined, false);
        }
        if (bad >= 0) {
          if (!(await goOnAs8bit(bytes, bad))) {
            conversion.finish();
            return { invalidAt: bad };
          }
          done += bytes.length;
          progress(job, done, job.source.size, output.size);
          continue;
        }
        tail = bytes.slice(bytes.length - unfinishedUtf8Tail(bytes));
      }
      conversion.push(bytes);
      done += bytes.length;
      progress(job, done, job.source.size, output.size);
      if (done === bytes.length && done < job.source.size) await checkRoom(output, done, job.source.size);
    }
    if (validator) {
      try {
        validator.decode();
      } catch {
        conversion.finish();
        return { invalidAt: done - tail.length };  // a sequence cut short by the end
      }
    }
    const { unitCount, characterCount, mode, wordsWanted } = conversion.finish();
    if (highHalf) takePlace(highHalf);
    const characters = [...distinct.values()].slice(0, LISTED_CHARACTERS);
    for (const listed of [...places, ...characters]) if (listed.spelled) listed.spelling = spelling(listed.code, mode);
    return {
      reading: finalReading, unitCount, characterCount, counts, places, characters, distinctCount: distinct.size,
      previewMacro, first: first ?? new Uint8Array(0), wordsWanted,
    };
  } catch (error) {
    conversion.cancel();
    throw error;
  }
}

// What the start of the macro types, for the preview.
function typedPreview(parts) {
  let typed = '';
  const decoder = new TextDecoder('windows-1252');
  const playback = startPlayback((view) => {
    if (typed.length < PREVIEW_UNITS) typed += decoder.decode(view.subarray(0, PREVIEW_UNITS - typed.length));
  });
  try {
    for (const part of parts) if (playback.push(part)) break;
  } catch (error) {
    playback.cancel();
    throw error;
  }
  playback.finish();
  return typed;
}

async function convertText(job) {
  const first = new Uint8Array(await job.source.slice(0, 4).arrayBuffer());
  let reading = readingOf(job.encoding, first);
  // The macro's size is not known before the end (a character without a key
  // types nothing), so room runs out, if it does, at a write, which says so.
  const large = job.source.size >= STORAGE_FROM;
  const output = await openMacroOutput(job.id, large);
  try {
    let result = await convertOnce(job, reading, output);
    if (result.invalidAt !== undefined) {
      // Not UTF-8 after all, with characters beyond ASCII before: read again, as 8-bit.
      output.restart();
      result = await convertOnce(job, AS_8BIT(result.invalidAt), output);
    }
    if (result.wordsWanted && (await loadWordFile())) {
      // A script written without spaces, now with its words: once more.
      checkCurrent(job);
      output.restart();
      result = await convertOnce(job, result.reading, output);
    }
    reading = result.reading;
    checkCurrent(job);
    const macroSize = output.size;
    const macro = await output.close();
    const typed = typedPreview(result.previewMacro);
    postMessage({
      kind: 'converted', id: job.id, name: job.name, fromFile: job.fromFile, textSize: job.source.size,
      macro, macroSize, encoding: reading.encoding, reason: reading.reason, badByte: reading.badByte,
      unitCount: result.unitCount, characterCount: result.characterCount, ...result.counts, places: result.places,
      characters: result.characters, distinctCount: result.distinctCount, wordsMissing: result.wordsWanted,
      preview: previewOf(result.first, reading), typed,
      typedCut: typed.length >= PREVIEW_UNITS || result.previewMacro.reduce((size, part) => size + part.length, 0) < macroSize,
      elapsed: performance.now() - job.started,
    });
  } catch (error) {
    await output.discard();
    throw error;
  }
}

async function checkMacro(job) {
  let typedCount = 0;
  let typed = '';
  const decoder = new TextDecoder('windows-1252');
  const playback = startPlayback((view) => {
    typedCount += view.length;
    if (typed.length < PREVIEW_UNITS) typed += decoder.decode(view.subarray(0, PREVIEW_UNITS - typed.length));
  });
  let done = 0;
  try {
    for await (const bytes of slicesOf(job, job.source)) {
      done += bytes.length;
      if (playback.push(bytes)) break;
      progress(job, done, job.source.size, typedCount);
    }
  } catch (error) {
    playback.cancel();
    throw error;
  }
  const problem = playback.finish();
  postMessage({
    kind: 'checked', id: job.id, name: job.name, size: job.source.size, problem, typedCount, typed,
    elapsed: performance.now() - job.started,
  });
}

async function run(job) {
  if (job.id !== current) return;
  job.started = performance.now();
  job.lastProgress = job.started;
  try {
    if (job.kind === 'convert') await convertText(job);
    else if (job.kind === 'check') await checkMacro(job);
  } catch (error) {
    if (error instanceof Cancelled) return;
    // Storage may run out at any of its calls, not only at a write.
    const message = error?.name === 'QuotaExceededError' ? NO_ROOM : String(error?.message ?? error);
    postMessage({ kind: 'failed', id: job.id, name: job.name, message });
  }
}

onmessage = ({ data }) => {
  current = data.id;
  if (data.kind === 'cancel') return;  // the job under way is no longer the newest
  queue = queue.then(() => run(data));
};
// The files of tabs that are gone go first; then the page may send work.
queue = removeMacroFiles(true).catch(() => {}).then(() => postMessage({ kind: 'ready' }));
