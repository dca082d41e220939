// The page's modules that hold no DOM, in Node: the words, the requests to
// the worker, and the replay over a macro in a Blob.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const site = process.env.SITE;
const { convert, play } = await import(join(site, 'text2macro.mjs'));
const words = await import(join(site, 'words.js'));
const { openRequests, send, cancel, take } = await import(join(site, 'requests.js'));
const { openReplay, replayHeader, replayStep, replayJump, recordCount, SHOWN_TEXT } = await import(join(site, 'replay.js'));
const fixtures = process.env.FIXTURES;

test('sizes, counts and characters in words', () => {
  for (const [bytes, said] of [[0, '0 bytes'], [1, '1 byte'], [999, '999 bytes'], [1000, '1 kB'], [1550, '1.6 kB'],
    [52e6, '52 MB'], [5.2e9, '5.2 GB'], [3e15, '3,000 TB']]) assert.equal(words.sizeText(bytes), said, `${bytes}`);
  for (const [code, encoding, shown, coded] of [
    [0xE9, '8-bit', 'é', '0xE9'], [0x93, '8-bit', '“', '0x93'], [0x93, 'UTF-8', '(control)', 'U+0093'],
    [0x80000093, 'UTF-8', '(not UTF-8)', 'byte 0x93'], [0xD83D, 'UTF-16LE', '(half of a pair)', 'U+D83D'],
    [0x1F600, 'UTF-8', '😀', 'U+1F600'], [0x09, 'UTF-8', 'tab', 'U+0009'], [0xA0, '8-bit', 'no-break space', '0xA0'],
    // What shows nothing of its own is named, never an empty cell.
    [0xFE0F, 'UTF-8', '(variation selector)', 'U+FE0F'], [0xE0100, 'UTF-8', '(variation selector)', 'U+E0100'],
    [0x0301, 'UTF-8', '◌\u0301', 'U+0301'], [0x200B, 'UTF-8', '(invisible)', 'U+200B'],
    [0x2028, 'UTF-8', '(line break)', 'U+2028'], [0x2003, 'UTF-8', '(space)', 'U+2003'],
  ]) {
    assert.equal(words.shownCharacter(code, encoding), shown, `${code} in ${encoding}`);
    assert.equal(words.codeText(code, encoding), coded, `${code} in ${encoding}`);
  }
  assert.equal(words.whatHappened({ spelled: false }), 'skipped');
  assert.equal(words.whatHappened({ spelled: true, spelling: 'e' }), 'typed as “e”');
  assert.equal(words.whatHappened({ spelled: true, spelling: '"' }), 'typed as “"”');
  assert.equal(words.whatHappened({ spelled: true, spelling: '' }), 'typed as nothing (a mark on its own)');
  assert.equal(words.baseName('letter.txt'), 'letter');
  assert.equal(words.baseName('.profile'), '.profile');
  assert.equal(words.summarySentence({ fromFile: true, name: 'a.txt', characterCount: 1, macroSize: 32, headerSize: 16, recordSize: 8 }),
    'a.txt: 1 character give 2 key events in a macro of 32 bytes.');
  assert.equal(words.encodingNote({ encoding: '8-bit', reason: 'not-utf8', badByte: 1500 }),
    'Read as 8-bit: it is not valid UTF-8 (from byte 1,500 on).');
  assert.equal(words.sizeNote(999999, 1), null);
  assert.match(words.sizeNote(200e6, 10e6), /^The macro is 200 MB \(200,000,000 bytes\), 20 times .* That is large/);
  assert.equal(words.progressSentence({ kind: 'check', done: 50, total: 100, output: 1, elapsed: 1000 }),
    '50 bytes of 100 bytes read; 1 character typed so far; about 1 second left.');
});

test('a request waits for the worker to be ready, and only the newest goes then', () => {
  const posted = [];
  const requests = openRequests({ postMessage: (message) => posted.push(message) });
  send(requests, { kind: 'convert', name: 'a' });
  const second = send(requests, { kind: 'convert', name: 'b' });
  assert.deepEqual(posted, [], 'nothing goes to a worker that is loading');
  assert.equal(take(requests, { kind: 'ready' }), null);
  assert.deepEqual(posted, [second]);
  assert.deepEqual(take(requests, { kind: 'converted', id: second.id }), { kind: 'answer', request: second });
  const cancelled = openRequests({ postMessage: (message) => posted.push(message) });
  send(cancelled, { kind: 'check', name: 'c' });
  cancel(cancelled);
  take(cancelled, { kind: 'ready' });
  assert.equal(posted.at(-1).kind, 'cancel', 'a request cancelled while it waited never runs');
});

test('only the newest request is answered; a cancelled one never is', () => {
  const posted = [];
  const requests = openRequests({ postMessage: (message) => posted.push(message) });
  take(requests, { kind: 'ready' });
  const first = send(requests, { kind: 'convert', name: 'a' });
  const second = send(requests, { kind: 'check', name: 'b' });
  assert.deepEqual(posted.map((message) => message.id), [first.id, second.id]);
  assert.equal(take(requests, { kind: 'converted', id: first.id }), null, 'the older answer is dropped');
  assert.deepEqual(take(requests, { kind: 'progress', id: second.id }), { kind: 'progress', request: second });
  assert.deepEqual(take(requests, { kind: 'checked', id: second.id }), { kind: 'answer', request: second });
  assert.equal(take(requests, { kind: 'checked', id: second.id }), null, 'answered once');
  const third = send(requests, { kind: 'convert', name: 'c' });
  assert.equal(cancel(requests), third);
  assert.equal(posted.at(-1).kind, 'cancel');
  assert.equal(take(requests, { kind: 'converted', id: third.id }), null, 'the cancelled answer is dropped');
  assert.equal(cancel(requests), null, 'nothing to cancel');
  assert.equal(take(requests, { kind: 'ready' }), null);
});

const macroOf = (text) => new Blob([convert(new TextEncoder().encode(text)).macro]);

async function stepAll(session) {
  let step;
  do step = await replayStep(session); while (!session.ended);
  return step;
}

test('a replay steps through a macro, says each record, and ends where macro2text ends', async () => {
  const session = openReplay(macroOf('Hi\n'), 'hi.macro');
  assert.match((await replayHeader(session)).status, /header is good/);
  const first = await replayStep(session);
  assert.match(first.status, /^Record 1, byte 16: press /);
  const end = await stepAll(session);
  assert.equal(end.status, `The end: a good macro, ${session.records} records played.`);
  assert.equal(session.typed, 'Hi\n');

  const damaged = new Uint8Array(readFileSync(join(fixtures, 'macros', 'release_not_down.macro')));
  const broken = openReplay(new Blob([damaged]), 'bad.macro');
  await replayHeader(broken);
  const stopped = await stepAll(broken);
  assert.deepEqual(stopped.problem, play(damaged).problem);
  const { offset } = play(damaged).problem;
  assert.equal(stopped.status, `Stopped at record ${(offset - 16) / 8 + 1}, byte ${offset}.`);
  const short = openReplay(new Blob([damaged.subarray(0, 10)]), 'short.macro');
  assert.equal((await replayHeader(short)).status, 'Stopped in the header, byte 0.');
});

test('a jump goes to a record, to the end or to the fault, and steps on from there as if stepped', async () => {
  const text = 'The quick brown fox jumps over the lazy dog.\n'.repeat(2000);
  const macro = macroOf(text);
  const count = recordCount(macro.size);

  // One replay at a time: the one stepped first, then the one that jumps.
  const stepped = openReplay(macro, 'fox.macro');
  await replayHeader(stepped);
  for (let i = 0; i < 5000; ++i) await replayStep(stepped);
  const steppedOn = await replayStep(stepped);
  const jumped = openReplay(macro, 'fox.macro');
  await replayHeader(jumped);
  const at = await replayJump(jumped, 5001);
  assert.match(at.status, new RegExp(`^At record 5,001 of ${count.toLocaleString('en')}, byte 40,016`));
  assert.deepEqual(await replayStep(jumped), steppedOn);
  assert.equal(jumped.typed, stepped.typed);
  await assert.rejects(replayStep(stepped), /a newer replay has replaced this one/);

  // Back to an earlier record: from the start again.
  const back = await replayJump(jumped, 3);
  assert.match(back.status, /^At record 3 of/);
  assert.equal(jumped.records, 2);

  const end = await replayJump(jumped, Infinity);
  assert.match(end.status, /^The end: a good macro/);
  assert.equal(jumped.typed, text.slice(-SHOWN_TEXT));

  // A macro damaged near its end: the jump stops on the faulty record.
  const bytes = new Uint8Array(await macro.arrayBuffer());
  bytes[bytes.length - 40 + 4] ^= 0x01;  // a record's event word names another key
  const problem = play(bytes).problem;
  const damaged = openReplay(new Blob([bytes]), 'damaged.macro');
  await replayHeader(damaged);
  const fault = await replayJump(damaged, Infinity);
  assert.deepEqual(fault.problem, problem);
  assert.equal(damaged.ended, true);
});

test('a macro that can no longer be read ends the replay with a sentence', async () => {
  const gone = { size: 1000, slice: () => ({ arrayBuffer: () => Promise.reject(new Error('The requested file could not be read')) }) };
  const session = openReplay(gone, 'gone.macro');
  const said = await replayHeader(session);
  assert.equal(said.unreadable, true);
  assert.equal(said.status, 'gone.macro can no longer be read: it was replaced or removed. Convert or choose it again to replay it.');
  assert.equal(session.ended, true);
});
