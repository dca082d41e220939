// The replay's state and steps, over a macro in a Blob or File, with no page
// behind it: the page shows what each step returns. The core plays each
// record and says what it did; nothing here knows the format beyond its sizes.
import { FORMAT, keyName, startReplay } from './text2macro.mjs';
import { plural } from './words.js';

const RECORDS_READ = 8192;        // records read from the macro at a time, stepping
const JUMP_SLICE = 32 << 20;      // bytes read at a time by a jump
export const SHOWN_TEXT = 4000;   // the end of what was typed, kept to show

export const recordCount = (size) => Math.max(0, Math.floor((size - FORMAT.headerSize) / FORMAT.recordSize));
// The offset of record `number`, from 1.
export const recordOffset = (number) => FORMAT.headerSize + (number - 1) * FORMAT.recordSize;

export function openReplay(source, name) {
  return {
    source, name, player: startReplay(), offset: FORMAT.headerSize, buffer: null, bufferAt: 0,
    typed: '', records: 0, ended: false, problem: null,
  };
}

const keep = (session, typed) => {
  session.typed = (session.typed + typed).slice(-SHOWN_TEXT);
};

// The bytes of a piece of the macro, or null when the file can no longer be
// read (a newer conversion replaced it, or the browser let it go).
async function read(piece) {
  try {
    return new Uint8Array(await piece.arrayBuffer());
  } catch {
    return null;
  }
}

const unreadable = (session) => {
  session.ended = true;
  return {
    unreadable: true,
    status: `${session.name} can no longer be read: it was replaced or removed. Convert or choose it again to replay it.`,
  };
};

function stopped(session, step) {
  session.ended = true;
  session.problem = step.problem;
  const { offset } = step.problem;
  const where = offset < FORMAT.headerSize ? 'in the header'
    : `at record ${(Math.floor((offset - FORMAT.headerSize) / FORMAT.recordSize) + 1).toLocaleString('en')}`;
  return { ...step, status: `Stopped ${where}, byte ${offset.toLocaleString('en')}.` };
}

export async function replayHeader(session) {
  const bytes = await read(session.source.slice(0, FORMAT.headerSize));
  if (!bytes) return unreadable(session);
  const step = session.player.header(bytes);
  if (step.problem) return stopped(session, step);
  return { ...step, status: 'The header is good. Play, or step one record at a time.' };
}

function atEnd(session) {
  const step = session.player.finish(session.source.size - session.offset);
  if (step.problem) return stopped(session, step);
  session.ended = true;
  return { ...step, status: `The end: a good macro, ${plural(session.records, 'record')} played.` };
}

// Plays the record at the session's offset, or ends the replay after the last.
export async function replayStep(session) {
  const at = session.offset;
  const size = FORMAT.recordSize;
  if (at + size > session.source.size) return atEnd(session);
  if (!session.buffer || at + size > session.bufferAt + session.buffer.length) {
    const bytes = await read(session.source.slice(at, Math.min(session.source.size, at + size * RECORDS_READ)));
    if (!bytes) return unreadable(session);
    session.buffer = bytes;
    session.bufferAt = at;
  }
  const step = session.player.record(session.buffer.subarray(at - session.bufferAt, at - session.bufferAt + size));
  if (step.problem) return stopped(session, step);
  session.offset += size;
  session.records += 1;
  let status = `Record ${session.records.toLocaleString('en')}, byte ${at.toLocaleString('en')}: ` +
    `${step.press ? 'press' : 'release'} ${keyName(step.key)}`;
  if (step.typed !== null) {
    keep(session, step.typed);
    status += step.typed === '\n' ? ': a new line is typed.' : `: "${step.typed}" is typed.`;
  } else {
    status += '.';
  }
  return { ...step, status };
}

// Plays on without stopping at each record up to record `number` (which is
// then the next to step), or to the end, or to the first problem, whichever
// comes first; a record already played starts the replay again. `onProgress(done, total)` hears of each slice read.
export async function replayJump(session, number, onProgress = () => {}) {
  const last = recordCount(session.source.size);
  const target = recordOffset(Math.min(Math.max(1, number), last + 1));
  if (target < session.offset) {
    // Back: from the start again, the keyboard's state being the records' sum.
    Object.assign(session, openReplay(session.source, session.name));
    const header = await replayHeader(session);
    if (header.problem || header.unreadable) return header;
  }
  const start = session.offset;
  let keyboard = null;  // as the last slice left it
  while (session.offset < target) {
    const from = session.offset;
    const end = Math.min(target, from + JUMP_SLICE);
    const bytes = await read(session.source.slice(from, end));
    if (!bytes) return unreadable(session);
    const step = session.player.jump(bytes, target);
    keyboard = step.keyboard;
    keep(session, step.typed);
    session.records += (session.player.offset() - from) / FORMAT.recordSize;
    session.offset = session.player.offset();
    session.buffer = null;
    if (step.problem) return stopped(session, step);
    if (session.offset === from) return unreadable(session);  // fewer bytes than the file's size promised
    onProgress(session.offset - start, target - start);
  }
  if (session.offset >= recordOffset(last + 1)) return atEnd(session);
  return {
    keyboard,
    problem: null,
    status: `At record ${(session.records + 1).toLocaleString('en')} of ${last.toLocaleString('en')}, ` +
      `byte ${session.offset.toLocaleString('en')}: step or play on from here.`,
  };
}
