// The page's words about sizes, counts, characters and results: plain
// functions of plain values, with no page and no worker behind them.
import { windows1252 } from './text2macro.mjs';

export const plural = (count, word, words = `${word}s`) => `${count.toLocaleString('en')} ${count === 1 ? word : words}`;

export function sizeText(bytes) {
  if (bytes < 1000) return plural(bytes, 'byte');
  const units = ['kB', 'MB', 'GB', 'TB'];
  let value = bytes / 1000;
  let unit = 0;
  for (; value >= 1000 && unit < units.length - 1; ++unit) value /= 1000;
  return `${value.toLocaleString('en', { maximumFractionDigits: value < 10 ? 1 : 0 })} ${units[unit]}`;
}

export function durationText(ms) {
  const seconds = Math.max(1, Math.round(ms / 1000));
  return seconds < 90 ? plural(seconds, 'second') : plural(Math.round(seconds / 60), 'minute');
}

// "letter.txt" gives "letter", whose macro is "letter.macro".
export function baseName(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName || 'text';
}

// A character's code as the table shows it: a byte of 8-bit text, a
// Unicode code point, or a byte of no valid UTF-8 sequence.
export function codeText(code, encoding) {
  if (code >= 0x80000000) return `byte 0x${(code & 0xFF).toString(16).toUpperCase().padStart(2, '0')}`;
  if (encoding === '8-bit') return `0x${code.toString(16).toUpperCase().padStart(2, '0')}`;
  return `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
}

const NAMED = { 0x09: 'tab', 0x20: 'space', 0x0D: 'carriage return', 0x00: 'zero', 0xA0: 'no-break space' };

// The character itself, or words where it has no shape of its own.
export function shownCharacter(code, encoding) {
  if (code >= 0x80000000) return '(not UTF-8)';
  if (NAMED[code]) return NAMED[code];
  if (code < 0x20 || code === 0x7F || (code >= 0x80 && code < 0xA0 && encoding !== '8-bit')) return '(control)';
  if (encoding === '8-bit' && code >= 0x80) return windows1252(code);
  if (code >= 0xD800 && code < 0xE000) return '(half of a pair)';
  const character = String.fromCodePoint(code);
  // Characters that show nothing of their own, by the browser's Unicode
  // properties: named, or a mark on a dotted circle as text2macro reports it.
  if (/\p{Variation_Selector}/u.test(character)) return '(variation selector)';
  if (/\p{M}/u.test(character)) return `◌${character}`;
  if (/[\p{Default_Ignorable_Code_Point}\p{Cf}]/u.test(character)) return '(invisible)';
  if (/[\p{Zl}\p{Zp}]/u.test(character)) return '(line break)';
  if (/\p{Zs}/u.test(character)) return '(space)';
  return character;
}

// What happened to a character without a key: skipped, or typed as its spelling.
export function whatHappened(place) {
  if (!place.spelled) return 'skipped';
  return place.spelling === '' ? 'typed as nothing (a mark on its own)' : `typed as “${place.spelling}”`;
}

// The first line of the results.
export function summarySentence(result) {
  const what = result.fromFile ? result.name : 'The typed text';
  const events = (result.macroSize - result.headerSize) / result.recordSize;
  return `${what}: ${plural(result.characterCount, 'character')} give ${plural(events, 'key event')}` +
    ` in a macro of ${sizeText(result.macroSize)}.`;
}

// How the encoding was decided, by the worker's reason.
const REASONS = {
  mark: 'it starts with a UTF-16 byte-order mark',
  'mark-decides': 'it starts with a UTF-16 byte-order mark, which always decides',
  chosen: 'as chosen',
  'chosen-no-mark': 'as chosen; it has no byte-order mark, so little-endian is assumed',
  'valid-utf8': 'it is valid UTF-8',
};

export function encodingNote(result) {
  const reason = result.reason === 'not-utf8'
    ? `it is not valid UTF-8 (from byte ${result.badByte.toLocaleString('en')} on)` : REASONS[result.reason];
  return `Read as ${result.encoding}: ${reason}.`;
}

export const LARGE_MACRO = 100e6;  // bytes: the size note warns from here

// Said of a macro of a megabyte or more, or null.
export function sizeNote(macroSize, textSize) {
  if (macroSize < 1e6) return null;
  const ratio = textSize > 0 ? macroSize / textSize : 0;
  return `The macro is ${sizeText(macroSize)} (${macroSize.toLocaleString('en')} bytes), ` +
    `${ratio.toLocaleString('en', { maximumFractionDigits: 0 })} times the size of the text: every character takes ` +
    'at least 16 bytes.' + (macroSize >= LARGE_MACRO
    ? ' That is large: make sure the disk it goes to has room, and that the program that replays it can take a file this size.' : '');
}

// Where a conversion or a check has got to.
export function progressSentence({ kind, done, total, output, elapsed }) {
  const left = done > 0 ? (elapsed * (total - done)) / done : 0;
  const parts = [`${sizeText(done)} of ${sizeText(total)} read`];
  if (kind === 'convert') parts.push(`the macro is ${sizeText(output)} so far`);
  else parts.push(`${plural(output, 'character')} typed so far`);
  if (done > 0 && elapsed > 500) parts.push(`about ${durationText(left)} left`);
  return `${parts.join('; ')}.`;
}
