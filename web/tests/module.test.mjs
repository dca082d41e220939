// The WebAssembly module against the native commands: on a table of texts
// and of damaged macros, convert() gives text2macro's standard output and
// standard error byte for byte, and play() macro2text's text and problem.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const {
  convert, play, startConversion, startPlayback, startReplay, keyboardPicture, shownName, FORMAT, LANGUAGES, LANGUAGE_SYSTEMS, LANGUAGE_EXAMPLES, isMacro, keyName, markedEncoding,
  CUT_INTO_WORDS, useWordFile,
  spelling, firstBadUtf8Byte: firstBadByte, unfinishedUtf8Tail: unfinishedTail,
} = await import(join(process.env.SITE, 'text2macro.mjs'));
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

// The command's standard error without its line about the input's look,
// which a caller leaves out with `notes: false`.
function withoutHint(stderr) {
  const text = Buffer.from(stderr).toString('latin1');
  const line = /^text2macro: standard input: looks like [^\n]*\n/m.exec(text);
  if (!line) return { reports: stderr, hint: false };
  return { reports: new Uint8Array(Buffer.from(text.slice(0, line.index) + text.slice(line.index + line[0].length), 'latin1')), hint: true };
}

test('convert() writes what text2macro writes, with every combination of its options', () => {
  const table = texts();
  table.push(['UTF-8 sample', new TextEncoder().encode('Tokyo 東京 😀 ok\n“naïve” café_\t\u2028end')]);
  table.push(['bad UTF-8', Uint8Array.of(0x41, 0x80, 0xC0, 0xAF, 0xE2, 0x82, 0x0A, 0xED, 0xA0, 0x80, 0xF0, 0x9F)]);
  const typographic = 'It’s “Москва” – Θεός… ½ → ß Æ\u00A0x\u0301 ~\n';
  table.push(['typographic UTF-8', new TextEncoder().encode(typographic.repeat(3000))]);
  table.push(['typographic UTF-16', utf16(typographic, true)]);
  table.push(['Windows-1252 bytes', Uint8Array.of(0x93, 0x71, 0x94, 0x20, 0xE9, 0x81, 0x85, 0x96, 0x0A)]);
  table.push(['a macro fed back', convert(new TextEncoder().encode('Hi é\n')).macro]);
  // UTF-8 whose first sequence the module's block (and the command's) cuts in two.
  table.push(['UTF-8 across blocks', Uint8Array.from([...new Uint8Array(65535).fill(0x61), 0xC3, 0xA9, 0x0A])]);
  for (const utf8 of [false, true]) {
    for (const translit of [false, true]) {
      for (const lineNumbers of [false, true]) {
        const args = [...(utf8 ? ['-u'] : []), ...(translit ? ['-t'] : []), ...(lineNumbers ? ['-n'] : [])];
        for (const [name, bytes] of table) {
          const expected = run('text2macro', bytes, args);
          const actual = convert(new Uint8Array(bytes), { utf8, translit, lineNumbers });
          assert.deepEqual(actual.macro, expected.stdout, `${name} ${args}: macro`);
          assert.deepEqual(actual.reports, expected.stderr, `${name} ${args}: reports`);
          // Without the notes, all but the line about what the input looks like.
          const { reports, hint } = withoutHint(expected.stderr);
          const quiet = convert(new Uint8Array(bytes), { utf8, translit, lineNumbers, notes: false });
          assert.deepEqual(quiet, { macro: expected.stdout, reports, wordsWanted: false }, `${name} ${args}: without the notes`);
          if (name === 'UTF-8 sample') assert.equal(hint, !utf8, `${name} ${args}: the command's UTF-8 hint`);
          if (lineNumbers) continue;
          // And as a summary: -n changes nothing there.
          const summed = convert(new Uint8Array(bytes), { utf8, translit, summary: true });
          assert.deepEqual(summed.macro, expected.stdout, `${name} ${args} -s: macro`);
          assert.deepEqual(summed.reports, run('text2macro', bytes, [...args, '-s']).stderr, `${name} ${args} -s: summary`);
        }
      }
    }
  }
});

test('convert() with a language writes what text2macro -l writes, for every language the core has', () => {
  assert.deepEqual([...LANGUAGES].sort(), ['am', 'ar', 'as', 'be', 'bg', 'bn', 'de', 'el', 'fa', 'gu', 'he', 'hi', 'hy',
    'ja', 'ka', 'km', 'kn', 'ko', 'lo', 'mk', 'ml', 'mr', 'my', 'ne', 'or', 'pa', 'ru', 'si', 'sr', 'ta', 'te', 'th', 'ti',
    'uk', 'ur']);
  const text = new TextEncoder().encode(
    ('Щука Жук ЖУК подъезд Київ її Ђорђе Ўладзімір ъгъл ΘΕΟΣ αυτό საქართველო Երևան がっこう Ärger für ' +
      '신라 같이 ज्ञान कमल বাংলাদেশ ਪੰਜਾਬ ગુજરાત ଓଡ଼ିଶା சென்னை తెలుగు ಕನ್ನಡ മലയാളം සිංහල الرياض تهران پاکستان חיפה ሐረር\n').repeat(50));
  for (const language of LANGUAGES) {
    for (const utf8 of [false, true]) {
      const args = [...(utf8 ? ['-u'] : []), '-l', language];
      const expected = run('text2macro', text, args);
      const actual = convert(text, { utf8, language });
      assert.deepEqual(actual.macro, expected.stdout, `${args}: macro`);
      assert.deepEqual(actual.reports, expected.stderr, `${args}: reports`);
    }
  }
  assert.throws(() => convert(text, { language: 'xx' }), /no rules for the language 'xx'; there are rules for ru uk/);
  // The names people give languages, as -l takes them. '' chooses none
  // and, unlike the command's -l '', leaves translit as it is: the option's
  // value when nothing is chosen.
  for (const language of ['uk_UA.UTF-8', 'UK', 'uk-UA', 'uk,de', 'EL_gr,ja', '']) {
    const expected = run('text2macro', text, ['-u', '-l', language]);
    const actual = convert(text, { utf8: true, translit: language === '', language });
    assert.deepEqual(actual.macro, expected.stdout, `-l '${language}': macro`);
    assert.deepEqual(actual.reports, expected.stderr, `-l '${language}': reports`);
  }
  assert.deepEqual(convert(text, { utf8: true, language: '' }).macro, run('text2macro', text, ['-u']).stdout);
  assert.throws(() => convert(text, { language: 'uk,ru_RU' }), /'uk' and 'ru_RU' spell the same script: choose one/);
  assert.equal(run('text2macro', text, ['-l', 'uk,ru_RU']).status, 2);
  assert.deepEqual(Object.keys(LANGUAGE_SYSTEMS), [...LANGUAGES]);
  assert.equal(LANGUAGE_SYSTEMS.el, 'ELOT 743 (2001)');
  assert.deepEqual(Object.keys(LANGUAGE_EXAMPLES), [...LANGUAGES]);
  assert.equal(play(convert(new TextEncoder().encode(LANGUAGE_EXAMPLES.uk), { utf8: true, language: 'uk' }).macro).text, 'Kyiv');
});

test('the word file cuts Thai, Lao, Khmer and Burmese into the words text2macro cuts them into', () => {
  assert.deepEqual([...CUT_INTO_WORDS], ['th', 'lo', 'km', 'my']);
  const words = readFileSync(join(process.env.SITE, 'text2macro.words'));
  const texts = readdirSync(join(fixtures, 'words')).filter((name) => name.endsWith('.in'))
    .map((name) => [name, readFileSync(join(fixtures, 'words', name))]);
  assert.ok(texts.length >= 2);
  try {
    // Without it, the letters one by one, and the conversion says so.
    const [, thai] = texts.find(([name]) => name === 'romanize_thai.in');
    const alone = convert(thai, { utf8: true, translit: true });
    assert.equal(alone.wordsWanted, true);
    assert.equal(convert(new TextEncoder().encode('Жук'), { utf8: true, translit: true }).wordsWanted, false);
    // Bytes that are no good word file are refused, and no lists are used.
    const damaged = Uint8Array.from(words);
    damaged[3000] ^= 0xFF;
    assert.equal(useWordFile(damaged), 'is damaged');
    assert.equal(useWordFile(words.subarray(0, 2000)), 'is cut short');
    assert.equal(useWordFile(new TextEncoder().encode('no word file')), 'is not a word file');
    assert.deepEqual(convert(thai, { utf8: true, translit: true }).macro, alone.macro);
    assert.equal(useWordFile(words), null);
    for (const [name, text] of texts) {
      const expected = run('text2macro', text, ['-u', '-t']);
      const actual = convert(text, { utf8: true, translit: true });
      assert.deepEqual(actual.macro, expected.stdout, `${name}: macro`);
      assert.deepEqual(actual.reports, expected.stderr, `${name}: reports`);
      assert.equal(actual.wordsWanted, false);
      assert.equal(play(actual.macro).text, readFileSync(join(fixtures, 'words', name.replace(/\.in$/, '.typed')), 'latin1'));
    }
    assert.equal(play(convert(new TextEncoder().encode(LANGUAGE_EXAMPLES.th), { utf8: true, language: 'th' }).macro).text,
      'Chiang Mai');
  } finally {
    useWordFile(null);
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

// The core's own words for a key slot, as keyName() asks for them.
let core_key_words;
{
  const { default: createCore } = await import(join(process.env.SITE, 'keymacro.js'));
  const core = await createCore();
  core_key_words = (slot) => {
    const size = core._web_key_words(slot);
    return Buffer.from(core.HEAPU8.subarray(core._web_words(), core._web_words() + size)).toString('latin1');
  };
}

// Replays `bytes` record by record as the page does: the text typed and the
// first problem, where the replay stopped.
function replay(bytes) {
  const player = startReplay();
  let step = player.header(bytes);
  let text = '';
  let at = 16;
  for (; !step.problem && at + 8 <= bytes.length; at += 8) {
    step = player.record(bytes.subarray(at, at + 8));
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

test('the format the page knows is the core\'s: the signature and sizes of a macro text2macro writes', () => {
  const { stdout } = run('text2macro', new TextEncoder().encode('Ab'));
  assert.equal(FORMAT.headerSize, 16);
  assert.equal(FORMAT.recordSize, 8);
  assert.equal(Buffer.from(stdout.subarray(0, FORMAT.signature.length)).toString('latin1'), FORMAT.signature);
  assert.equal((stdout.length - FORMAT.headerSize) % FORMAT.recordSize, 0);
  assert.equal(isMacro(stdout), true);
  assert.equal(isMacro(stdout.subarray(0, 11)), false, 'a signature cut short');
  assert.equal(isMacro(new TextEncoder().encode('Ixo-KeyMacrO and more')), false);
  assert.equal(markedEncoding(Uint8Array.of(0xFF, 0xFE, 0x41, 0)), 'UTF-16LE');
  assert.equal(markedEncoding(Uint8Array.of(0xFE, 0xFF)), 'UTF-16BE');
  assert.equal(markedEncoding(Uint8Array.of(0xEF, 0xBB, 0xBF, 0x41)), null, 'a UTF-8 mark is text unless chosen');
  assert.equal(markedEncoding(Uint8Array.of(0xFF)), null);
});

test('a replay step names its key and press, as the event listing names them', () => {
  const macro = convert(new TextEncoder().encode('a\n')).macro;
  const { stdout } = run('macro2text', macro, ['--events']);
  // offset, event word, press or release, group, line, key, what it typed
  const listed = new TextDecoder().decode(stdout).trim().split('\n').map((line) => line.trim().split(/\s+/)).filter((fields) => fields.length === 7);
  const player = startReplay();
  player.header(macro);
  const steps = [];
  for (let at = 16; at < macro.length; at += 8) steps.push(player.record(macro.subarray(at, at + 8)));
  assert.equal(steps.length, listed.length);
  steps.forEach((step, i) => {
    const [, , press, group, line] = listed[i];
    assert.deepEqual([step.press ? 'press' : 'release', step.key.group, step.key.line], [press, Number(group), Number(line)], listed[i].join(' '));
  });
  assert.equal(keyName(steps[0].key), 'case A (group 0, line 1)');
  assert.equal(keyName({ group: 1, line: 9 }), 'new line (group 1, line 9)');
  assert.equal(keyName({ group: 2, line: 0 }), 'A (group 2, line 0)');
  assert.equal(keyName(null), 'a key');
  // Slots keep their full number: 300 is no key, not 300 modulo 256.
  assert.equal(core_key_words(300), 'a key');
  assert.equal(core_key_words(-1), 'a key');
  for (const key of [{ group: 18, line: 12 }, { group: 0, line: 20 }, { group: 2.5, line: 0 }, { group: -1, line: 0 }])
    assert.equal(keyName(key), 'a key', JSON.stringify(key));
});

test('a jump ahead types and stops as record-by-record steps do, at a record number or at the fault', () => {
  for (const [name, bytes] of macros()) {
    const macro = new Uint8Array(bytes);
    if (macro.length < 16) continue;
    const stepped = replay(macro);
    const player = startReplay();
    const header = player.header(macro);
    if (header.problem) continue;
    const records = macro.subarray(16, 16 + Math.floor((macro.length - 16) / 8) * 8);
    const jumped = player.jump(records, Infinity);
    const end = jumped.problem ? jumped : player.finish(macro.length - 16 - records.length);
    assert.equal(jumped.typed, stepped.text, `${name}: text`);
    assert.deepEqual(end.problem, stepped.problem, `${name}: problem`);
  }
  // To a record number, then on one record at a time.
  const macro = convert(new TextEncoder().encode('Hello, World\n'.repeat(3000))).macro;
  const player = startReplay();
  player.header(macro);
  const target = 16 + 8 * 1000;
  const jumped = player.jump(macro.subarray(16), target);
  assert.equal(player.offset(), target);
  const next = player.record(macro.subarray(target, target + 8));
  const whole = replay(macro.subarray(0, target + 8));
  assert.equal(jumped.typed + (next.typed ?? ''), whole.text);
  assert.deepEqual(next.keyboard, whole.keyboard);
});

test('every problem has a sentence in plain words, naming its keys', () => {
  for (const [name, bytes] of macros()) {
    const { problem } = play(new Uint8Array(bytes));
    if (!problem) continue;
    assert.match(problem.sentence, /^[A-Z].*\.$/s, `${name}: ${problem.sentence}`);
    assert.doesNotMatch(problem.sentence, /has a problem/, `${name}: a sentence of its own`);
    if (problem.key && !/case B|shift, with nothing|case A without/.test(problem.sentence)) {
      assert.ok(problem.sentence.includes(keyName(problem.key)), `${name}: ${problem.sentence}`);
    }
  }
  assert.match(play(new TextEncoder().encode('not a macro at all')).problem.sentence, /signature "Ixo-KeyMacro"/);
});

test('spelling() is what text2macro --translit types for a character, and characters count a UTF-16 pair once', () => {
  for (const [code, text] of [[0xE9, 'é'], [0x201C, '“'], [0x416, 'Ж'], [0x2192, '→']]) {
    const typed = play(run('text2macro', new TextEncoder().encode(text), ['-u', '-t']).stdout).text;
    assert.equal(spelling(code, 'UTF-8'), typed, text);
  }
  assert.equal(spelling(0x93, '8-bit'), '"', 'a byte read as Windows-1252');
  assert.equal(spelling(0x1F600, 'UTF-8'), '');
  const text = 'a😀b';
  const counts = (bytes, options) => {
    const conversion = startConversion(options, { macro() {}, reports() {} });
    conversion.push(bytes);
    return conversion.finish();
  };
  assert.deepEqual(counts(utf16(text, true)), { mode: 'UTF-16LE', unitCount: 4, characterCount: 3, wordsWanted: false });
  assert.deepEqual(counts(new TextEncoder().encode(text), { utf8: true }),
    { mode: 'UTF-8', unitCount: 3, characterCount: 3, wordsWanted: false });
  // Without a mark, read as UTF-16 little-endian when asked: as with the mark.
  const marked = utf16('Hi\u00e9', true);
  assert.deepEqual(convert(marked.subarray(2), { utf16le: true }), convert(marked));
});

test('restAs8bit() after ASCII gives the 8-bit macro in one pass', () => {
  const text = Uint8Array.from([...new TextEncoder().encode('Caf'), 0xE9, 0x20, 0x93, 0x41, 0x94]);
  const macro = [];
  const reports = [];
  const conversion = startConversion({ utf8: true }, { macro: (view) => macro.push(...view), reports: (bytes) => reports.push(...bytes) });
  conversion.push(text.subarray(0, 3));
  assert.equal(conversion.restAs8bit(), true);
  conversion.push(text.subarray(3));
  assert.equal(conversion.finish().mode, '8-bit');
  const eightBit = run('text2macro', text);
  assert.deepEqual(Uint8Array.from(macro), eightBit.stdout);
  assert.deepEqual(Uint8Array.from(reports), eightBit.stderr);
  // In the middle of a sequence it changes nothing.
  const held = startConversion({ utf8: true }, { macro() {}, reports() {} });
  held.push(Uint8Array.of(0x41, 0xC3));
  assert.equal(held.restAs8bit(), false);
  held.cancel();
});

test('one conversion and one playback at a time: an overlapping call throws and leaves the first whole', () => {
  const text = new TextEncoder().encode('HELLO WORLD\nTHERE\n');
  const alone = convert(text);
  const macro = [];
  const reports = [];
  const first = startConversion({}, { macro: (view) => macro.push(...view), reports: (bytes) => reports.push(...bytes) });
  first.push(text.subarray(0, 6));
  assert.throws(() => startConversion({}, { macro() {}, reports() {} }), /a conversion is under way/);
  assert.throws(() => convert(text), /a conversion is under way/);
  first.push(text.subarray(6));
  first.finish();
  assert.deepEqual(Uint8Array.from(macro), alone.macro);
  assert.deepEqual(Uint8Array.from(reports), alone.reports);
  assert.throws(() => first.push(text), /finished or cancelled/);
  assert.throws(() => first.finish(), /finished or cancelled/);

  // A cancelled conversion hands on nothing more and frees the core.
  let handed = 0;
  const cancelled = startConversion({}, { macro: () => { handed += 1; }, reports() {} });
  cancelled.cancel();
  assert.equal(handed, 0);
  assert.throws(() => cancelled.push(text), /finished or cancelled/);
  assert.deepEqual(convert(text).macro, alone.macro);

  // Playback: play() while a stream plays throws; the stream's verdict stays its own.
  const good = alone.macro;
  const typed = [];
  const playback = startPlayback((view) => typed.push(Buffer.from(view).toString('latin1')));
  playback.push(good.subarray(0, 20));
  assert.throws(() => play(good), /a playback is under way/);
  playback.push(good.subarray(20));
  assert.equal(playback.finish(), null);
  assert.equal(typed.join(''), 'HELLO WORLD\nTHERE\n');
  assert.throws(() => playback.push(good), /finished or cancelled/);
  assert.equal(play(good).text, 'HELLO WORLD\nTHERE\n');
});

test('a text is bytes: views and buffers are taken, a string or a number is refused with a TypeError', () => {
  const text = new TextEncoder().encode('hi\n');
  const expected = convert(text).macro;
  assert.deepEqual(convert(text.buffer.slice(0)).macro, expected);
  assert.deepEqual(convert(new DataView(text.buffer.slice(0))).macro, expected);
  assert.deepEqual(convert(Buffer.from('hi\n')).macro, expected);
  for (const value of ['hello', 42, null, [104, 105]])
    assert.throws(() => convert(value), (error) => error instanceof TypeError && /takes bytes \(a Uint8Array/.test(error.message), String(value));
  assert.throws(() => convert('hello'), /TextEncoder/);
  assert.throws(() => play('macro'), TypeError);
  const conversion = startConversion({}, { macro() {}, reports() {} });
  assert.throws(() => conversion.push('x'), TypeError);
  conversion.finish();
});

test('the line about the input is the same for the same bytes, whole or a byte at a time', () => {
  const starts = [
    Uint8Array.from([0xFF, 0x78, 0xC3, 0xA9, 0x0A]),      // 8-bit, then UTF-8 after a byte that could begin a mark
    Uint8Array.from([0x68, 0, 0x69, 0, 0x0A, 0]),          // UTF-16 without its mark
    Uint8Array.from([0xFF, 0xFE, 0x68, 0, 0xE9, 0]),       // UTF-16 with its mark: nothing to say
    new TextEncoder().encode('Ixo-KeyMacro and more'),     // a macro's signature
    Uint8Array.from([0, 0, 0]),                            // zeros, too few to judge
  ];
  for (const bytes of starts) {
    const whole = convert(bytes);
    const reports = [];
    const macro = [];
    const conversion = startConversion({}, { macro: (view) => macro.push(...view), reports: (part) => reports.push(...part) });
    for (const byte of bytes) conversion.push(Uint8Array.of(byte));
    conversion.finish();
    assert.deepEqual(Uint8Array.from(reports), whole.reports, Buffer.from(bytes).toString('hex'));
    assert.deepEqual(Uint8Array.from(macro), whole.macro);
    const { stdout, stderr } = run('text2macro', bytes);
    assert.deepEqual(whole.reports, stderr);
    assert.deepEqual(whole.macro, stdout);
  }
  assert.match(Buffer.from(convert(starts[0]).reports).toString('latin1'), /looks like UTF-8/);
  assert.match(Buffer.from(convert(starts[1]).reports).toString('latin1'), /looks like UTF-16LE without a byte-order mark: text2macro reads UTF-16 only after its mark; put FF FE before it\n/);
});
