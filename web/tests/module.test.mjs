// The WebAssembly module against the native commands: on a table of texts
// and of damaged macros, convert() gives text2macro's standard output and
// standard error byte for byte, and play() macro2text's text and problem.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const { convert, play, startReplay, keyboardPicture, shownName } = await import(join(process.env.SITE, 'text2macro.mjs'));
const { firstBadByte, unfinishedTail } = await import(join(process.env.SITE, 'utf8_scan.js'));
const native = (command) => join(process.env.NATIVE, command);
const fixtures = process.env.FIXTURES;

const work = mkdtempSync(join(tmpdir(), 'text2macro-web-'));

// Runs a native command with `input` as standard input, from a file: the
// reader of a damaged macro stops early, which a pipe would take amiss.
function run(command, input, args = []) {
  writeFileSync(join(work, 'input'), input);
  const fd = openSync(join(work, 'input'), 'r');
  const result = spawnSync(native(command), args, { stdio: [fd, 'pipe', 'pipe'], maxBuffer: 1 << 30 });
  closeSync(fd);
  assert.equal(result.error, undefined, `${command} did not run`);
  return { stdout: new Uint8Array(result.stdout), stderr: new Uint8Array(result.stderr), status: result.status };
}

function utf16(text, littleEndian) {
  const bytes = new Uint8Array(2 + 2 * text.length);
  const view = new DataView(bytes.buffer);
  view.setUint16(0, 0xFEFF, littleEndian);
  for (let i = 0; i < text.length; ++i) view.setUint16(2 + 2 * i, text.charCodeAt(i), littleEndian);
  return bytes;
}

function texts() {
  const table = readdirSync(join(fixtures, 'inputs')).map((name) => [name, readFileSync(join(fixtures, 'inputs', name))]);
  const everyByte = Uint8Array.from({ length: 512 }, (_, i) => i % 256);
  table.push(['every byte twice', everyByte]);
  const sample = 'Dear Ann, “naïve” café_ {x} [y]^2 = 4; ok?\r\nZ\u0141\uFEFF\uD83D\uDE00 ~\\|`';
  table.push(['UTF-16 LE sample', utf16(sample, true)], ['UTF-16 BE sample', utf16(sample, false)]);
  table.push(['UTF-16 odd byte', Uint8Array.of(0xFF, 0xFE, 0x61, 0x00, 0x62)]);
  // Larger than one block of the module, so blocks meet inside strokes and units.
  const long = 'The quick brown fox: "Jumps!" over_the lazy dog.\n'.repeat(4000);
  table.push(['long text', new TextEncoder().encode(long)], ['long UTF-16', utf16(long, true)]);
  return table;
}

test('convert() writes what text2macro writes, with every combination of its options', () => {
  const table = texts();
  table.push(['UTF-8 sample', new TextEncoder().encode('Tokyo 東京 😀 ok\n“naïve” café_\t\u2028end')]);
  table.push(['bad UTF-8', Uint8Array.of(0x41, 0x80, 0xC0, 0xAF, 0xE2, 0x82, 0x0A, 0xED, 0xA0, 0x80, 0xF0, 0x9F)]);
  const typographic = 'It’s “Москва” – Θεός… ½ → ß Æ\u00A0x\u0301 ~\n';
  table.push(['typographic UTF-8', new TextEncoder().encode(typographic.repeat(3000))]);
  table.push(['typographic UTF-16', utf16(typographic, true)]);
  table.push(['Windows-1252 bytes', Uint8Array.of(0x93, 0x71, 0x94, 0x20, 0xE9, 0x81, 0x85, 0x96, 0x0A)]);
  for (const utf8 of [false, true]) {
    for (const translit of [false, true]) {
      for (const lineNumbers of [false, true]) {
        const args = [...(utf8 ? ['-u'] : []), ...(translit ? ['-t'] : []), ...(lineNumbers ? ['-n'] : [])];
        for (const [name, bytes] of table) {
          const expected = run('text2macro', bytes, args);
          const actual = convert(new Uint8Array(bytes), { utf8, translit, lineNumbers });
          assert.deepEqual(actual.macro, expected.stdout, `${name} ${args}: macro`);
          assert.deepEqual(actual.reports, expected.stderr, `${name} ${args}: reports`);
        }
      }
    }
  }
});

function macros() {
  const table = readdirSync(join(fixtures, 'macros')).map((name) => [name, readFileSync(join(fixtures, 'macros', name))]);
  const long = convert(new TextEncoder().encode('Hi, {Ann}! x=[1+2]^3;\nok '.repeat(3000))).macro;
  table.push(['long good macro', long]);
  for (let size = 0; size < 120; size += 3) table.push([`long macro cut at ${size}`, long.subarray(0, size)]);
  table.push(['long macro cut near its end', long.subarray(0, long.length - 13)]);
  for (const bit of [3, 100, 131, 200, 517, 8 * 70000 + 5]) {
    const flipped = Uint8Array.from(long);
    flipped[bit >> 3] ^= 1 << (bit & 7);
    table.push([`long macro, bit ${bit} flipped`, flipped]);
  }
  return table;
}

test('play() types and reports what macro2text types and reports', () => {
  for (const [name, bytes] of macros()) {
    const expected = run('macro2text', bytes);
    const actual = play(new Uint8Array(bytes));
    assert.equal(actual.text, Buffer.from(expected.stdout).toString('latin1'), `${name}: text`);
    const report = actual.problem === null ? ''
      : `macro2text: standard input: offset ${actual.problem.offset}: ${actual.problem.message}\n`;
    assert.equal(report, Buffer.from(expected.stderr).toString('latin1'), `${name}: problem`);
    assert.equal(expected.status, actual.problem === null ? 0 : 1, `${name}: status`);
  }
});

// The glue itself, called as a careless caller might: it checks every size.
test('the glue keeps sizes within its block and needs no order of calls', async () => {
  const { default: createCore } = await import(join(process.env.SITE, 'keymacro.js'));
  const core = await createCore();
  const capacity = core._web_input_capacity();
  const parts = { macro: [], reports: [], text: [] };
  // The macro and the text come as views of the core's memory: kept, they are copied.
  core.takeMacro = (view) => parts.macro.push(view.slice());
  core.takeReports = (bytes) => parts.reports.push(bytes);
  core.takeText = (view) => parts.text.push(view.slice());
  const joined = (pieces) => Uint8Array.from(pieces.flatMap((piece) => Array.from(piece)));

  // Before a start, nothing is converted or played.
  assert.equal(core._web_convert(10), 0);
  assert.equal(core._web_play(10), 1);

  // A size beyond the block is cut to the block: exactly its bytes are converted.
  const text = new TextEncoder().encode('Hello_\n'.repeat(capacity / 7 + 1000));
  core.HEAPU8.set(text.subarray(0, capacity), core._web_input());
  core._web_convert_start(0, 0);
  assert.equal(core._web_convert(capacity * 4 + 3), capacity);
  // Called again and again without anything in between: each call converts the block once more.
  assert.equal(core._web_convert(7), 7);
  core._web_convert_finish();
  const expected = convert(Uint8Array.from([...text.subarray(0, capacity), ...text.subarray(0, 7)]));
  assert.deepEqual(joined(parts.macro), expected.macro);
  assert.deepEqual(joined(parts.reports), expected.reports);

  // A macro played in pieces of sizes that are no multiple of 8 types what it types whole.
  const macro = expected.macro;
  core._web_play_start();
  for (let at = 0, size = 5; at < macro.length; at += size, size = (size * 7) % 61 + 1) {
    const piece = macro.subarray(at, Math.min(macro.length, at + size));
    core.HEAPU8.set(piece, core._web_input());
    assert.equal(core._web_play(piece.length), 0);
  }
  core._web_play_finish();
  assert.equal(core._web_play_has_problem(), 0);
  assert.equal(Buffer.from(joined(parts.text)).toString('latin1'), play(macro).text);
  assert.equal(core._web_play(capacity * 2), 1, 'after the finish nothing more is played');
});

// Replays `bytes` record by record as the page does: the text typed and the
// first problem, where the replay stopped.
function replay(bytes) {
  const player = startReplay();
  let step = player.header(bytes);
  let text = '';
  let at = 16;
  const words = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (; !step.problem && at + 8 <= bytes.length; at += 8) {
    step = player.record(words.getUint32(at, true), words.getUint32(at + 4, true));
    text += step.typed ?? '';
  }
  if (!step.problem) step = player.finish(Math.max(0, bytes.length - at));
  return { text, problem: step.problem, keyboard: step.keyboard };
}

test('a replay record by record types and stops as the playback does', () => {
  for (const [name, bytes] of macros()) {
    const whole = play(new Uint8Array(bytes));
    const stepped = replay(new Uint8Array(bytes));
    assert.equal(stepped.text, whole.text, `${name}: text`);
    assert.deepEqual(stepped.problem, whole.problem, `${name}: problem`);
  }
  // Where it stops, it names the keys at fault and the keyboard's state.
  const pressTwice = convert(new TextEncoder().encode('AB')).macro.slice(0, 16 + 8);
  const second = Uint8Array.from([...pressTwice, ...pressTwice.subarray(16, 24)]);  // A pressed twice
  const stopped = replay(second);
  assert.equal(stopped.problem.kind, 'press-while-down');
  assert.deepEqual(stopped.problem.key, { group: 2, line: 0 });
  assert.deepEqual(stopped.problem.otherKey, { group: 2, line: 0 });
  assert.equal(stopped.problem.offset, 24);
  assert.deepEqual(stopped.keyboard, { down: { group: 2, line: 0 }, pending: null, lowerCase: false });
  assert.equal(replay(Uint8Array.of(0x49, 0x78)).problem.kind, 'short-header');
  assert.equal(replay(readFileSync(join(fixtures, 'macros', 'release_not_down.macro'))).problem.kind, 'release-not-down');
});

test('the keyboard picture is the one in the format reference', () => {
  const reference = readFileSync(join(fixtures, '..', '..', 'docs', 'keyboard.svg'), 'utf8');
  assert.equal(keyboardPicture(), reference);
});

test('shownName() names a file as macro2text names it', () => {
  for (const name of ['plain.macro', 'my letter.macro', "it's\n.macro", 'a\\b', 'c:x', 'Ωmega 日本.macro', '$HOME']) {
    const { stderr, status } = run('macro2text', new Uint8Array(0), [join(work, 'missing', name)]);
    assert.equal(status, 2, name);
    const line = new TextDecoder().decode(stderr);
    assert.equal(line, `macro2text: ${shownName(join(work, 'missing', name))}: cannot open: No such file or directory\n`, name);
  }
});

test('the first bad byte of UTF-8 is the one the core reports first, in a slice and at the end', () => {
  const cases = [
    // bytes, first bad byte in the middle of a stream, at its end, unfinished tail
    [[0x41, 0x42], -1, -1, 0],
    [[0x41, 0xE9, 0x42], 1, 1, 0],            // a lone lead byte
    [[0x41, 0x80], 1, 1, 0],                  // a stray continuation byte
    [[0xC0, 0x80], 0, 0, 0],                  // an overlong form
    [[0xE0, 0x80, 0x80], 0, 0, 0],            // an overlong 3-byte form
    [[0xED, 0xA0, 0x80], 0, 0, 0],            // an encoded surrogate
    [[0xF4, 0x90, 0x80, 0x80], 0, 0, 0],      // above U+10FFFF
    [[0x41, 0xE2, 0x82, 0x41], 1, 1, 0],      // cut short by a letter: its lead is the bad byte
    [[0x41, 0xE2, 0x82], -1, 1, 2],           // cut short by the end of the slice, or of the text
    [[0xF0, 0x9F, 0x98], -1, 0, 3],
    [[0xC3, 0xA9, 0xF0], -1, 2, 1],
    [[0xE2, 0x82, 0xAC, 0x41], -1, -1, 0],    // whole: €A
  ];
  for (const [bytes, inStream, atEnd, tail] of cases) {
    const view = Uint8Array.from(bytes);
    assert.equal(firstBadByte(view, false), inStream, `${bytes} in a stream`);
    assert.equal(firstBadByte(view, true), atEnd, `${bytes} at the end`);
    if (inStream === -1) assert.equal(unfinishedTail(view), tail, `${bytes} tail`);
    // The core reports, in order, each byte of no valid sequence: the first
    // of them is the first bad byte.
    const reports = new TextDecoder('latin1').decode(convert(view, { utf8: true }).reports);
    const first = reports.match(/Unknown code: \xEF\xBF\xBD <-> ([0-9A-F]{2})h/);
    if (atEnd === -1) assert.equal(first, null, `${bytes}: the core reports no bad byte`);
    else assert.equal(first?.[1], bytes[atEnd].toString(16).toUpperCase().padStart(2, '0'), `${bytes}: the core's first`);
  }
});
