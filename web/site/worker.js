// The page's work, off its main thread: converting a text, playing a macro
// back, with progress on the way.
import { convertInBlocks, playChunks } from './text2macro.mjs';

const PREVIEW_UNITS = 20000;  // of the text, and of what the macro types
const LISTED_UNKNOWN = 1000;  // characters without a key listed with their place
const PROGRESS_EVERY = 8;     // blocks

// The text's units as numbers, for the preview: bytes, or 16-bit units after the mark.
function unitsOf(bytes, wide) {
  if (!wide) return { count: bytes.length, at: (i) => bytes[i] };
  const little = bytes[0] === 0xFF;
  const count = (bytes.length - 2) >> 1;
  return {
    count,
    at: little ? (i) => bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8) : (i) => (bytes[2 + 2 * i] << 8) | bytes[3 + 2 * i],
  };
}

function previewOf(units) {
  const size = Math.min(units.count, PREVIEW_UNITS);
  const codes = new Array(size);
  for (let i = 0; i < size; ++i) codes[i] = units.at(i);
  let text = '';
  for (let i = 0; i < size; i += 4096) text += String.fromCharCode(...codes.slice(i, i + 4096));
  return text;
}

// Plays the macro's pieces, keeping the start of the text it types.
function playBack(id, pieces, total, progressFrom) {
  const decoder = new TextDecoder('latin1');
  let typed = '';
  let typedLength = 0;
  let blocks = 0;  // of 64 KiB of macro each
  const problem = playChunks(pieces, (text) => {
    typedLength += text.length;
    if (typed.length < PREVIEW_UNITS) typed += decoder.decode(text.subarray(0, PREVIEW_UNITS - typed.length));
    if (++blocks % PROGRESS_EVERY === 0)
      postMessage({ kind: 'progress', id, done: progressFrom + (1 - progressFrom) * Math.min(1, (blocks * 65536) / total) });
  });
  return { typed, typedLength, problem };
}

function convertText({ id, bytes: buffer, name }) {
  const bytes = new Uint8Array(buffer);
  const macro = [];
  let macroSize = 0;
  let reportSize = 0;
  const unknown = [];
  let unknownCount = 0;
  let blocks = 0;
  // The converter says where each character without a key stands.
  const { wide, unitCount } = convertInBlocks(bytes, (block) => {
    macro.push(block.macro);
    macroSize += block.macro.length;
    reportSize += block.reports.length;
    unknownCount += block.unknown.length;
    for (const place of block.unknown) if (unknown.length < LISTED_UNKNOWN) unknown.push(place);
    if (++blocks % PROGRESS_EVERY === 0) postMessage({ kind: 'progress', id, done: (0.5 * block.done) / bytes.length });
  });

  const played = playBack(id, macro, macroSize, 0.5);
  postMessage({
    kind: 'converted', id, name, wide,
    macro: new Blob(macro, { type: 'application/octet-stream' }),
    macroSize, events: (macroSize - 16) / 8, reportSize,
    unknownCount, unknown,
    preview: previewOf(unitsOf(bytes, wide)), unitCount,
    ...played,
  });
}

function playMacro({ id, bytes: buffer, name }) {
  const bytes = new Uint8Array(buffer);
  postMessage({ kind: 'played', id, name, size: bytes.length, ...playBack(id, [bytes], bytes.length, 0) });
}

onmessage = ({ data }) => {
  if (data.kind === 'convert') convertText(data);
  else if (data.kind === 'play') playMacro(data);
};
postMessage({ kind: 'ready' });
