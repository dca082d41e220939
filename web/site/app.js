// The page: sends texts and macros to the worker, shows what comes back, and
// replays a macro on the keyboard's picture, which the core draws.
import { keyboardPicture, shownName, startReplay } from './text2macro.mjs';

const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js', { type: 'module' });
const SIGNATURE = 'Ixo-KeyMacro';
const TYPING_PAUSE_MS = 150;
const SHOW_PROGRESS_FROM = 1 << 20;  // bytes of text or macro
const LARGE_MACRO = 100e6;           // bytes: the size note warns from here
const EXAMPLE = 'Dear Ann,\nThe meeting is at 10:30 (room 4), not 9!\nSee you there - "Bob".\n';

let latest = 0;        // the newest request; older answers are dropped
let request = null;    // { id, kind, name, source, fromFile }
let lastText = null;   // the last text request, to run again when an option changes
let downloadUrl = null;
let typingTimer = 0;
let converted = null;  // the macro on offer: { macro, name }
let checked = null;    // the last checked macro: { file, name }

$('keyboard').innerHTML = keyboardPicture();

const plural = (count, word, words = `${word}s`) => `${count.toLocaleString('en')} ${count === 1 ? word : words}`;

function sizeText(bytes) {
  if (bytes < 1000) return plural(bytes, 'byte');
  const units = ['kB', 'MB', 'GB', 'TB'];
  let value = bytes / 1000;
  let unit = 0;
  for (; value >= 1000 && unit < units.length - 1; ++unit) value /= 1000;
  return `${value.toLocaleString('en', { maximumFractionDigits: value < 10 ? 1 : 0 })} ${units[unit]}`;
}

function durationText(ms) {
  const seconds = Math.max(1, Math.round(ms / 1000));
  return seconds < 90 ? plural(seconds, 'second') : plural(Math.round(seconds / 60), 'minute');
}

function baseName(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName || 'text';
}

// ---- Requests to the worker ----

function send(job) {
  latest += 1;
  request = { ...job, id: latest };
  worker.postMessage(request);
  const large = job.source.size >= SHOW_PROGRESS_FROM;
  $('progress-box').hidden = !large;
  $('progress').removeAttribute('value');
  $('progress-text').textContent = large ? `Reading ${job.name}…` : '';
}

function clearMacro(status) {
  converted = null;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = null;
  $('download').hidden = true;
  $('download').removeAttribute('href');
  $('replay-macro').hidden = true;
  $('details').hidden = true;
  $('encoding-note').hidden = true;
  $('size-note').hidden = true;
  $('summary').className = '';
  $('summary').textContent = status;
}

function convertText(source, name, fromFile) {
  lastText = { source, name, fromFile };
  clearMacro(fromFile ? `Converting ${name}…` : 'Converting the typed text…');
  send({ kind: 'convert', source, name, fromFile, encoding: fromFile ? $('encoding').value : 'UTF-8',
    translit: $('translit').checked });
}

function convertTyped() {
  $('text-file').value = '';  // the typed text replaces any file
  convertText(new Blob([$('text').value]), 'text', false);
}

function convertFile(file) {
  clearTimeout(typingTimer);
  $('text').value = '';  // one source at a time: the results are the file's
  convertText(file, file.name, true);
}

function checkMacro(file) {
  checked = null;
  $('replay-checked').hidden = true;
  $('check-text').hidden = true;
  $('check-line').hidden = true;
  $('check-result').className = '';
  $('check-sentence').textContent = `Checking ${file.name}…`;
  send({ kind: 'check', source: file, name: file.name });
}

$('cancel').addEventListener('click', () => {
  if (!request) return;
  const { kind, name } = request;
  latest += 1;
  worker.postMessage({ kind: 'cancel', id: latest });
  request = null;
  $('progress-box').hidden = true;
  if (kind === 'convert') {
    $('text-file').value = '';
    lastText = null;  // an option changed now converts nothing: the user chooses again
    clearMacro(`Cancelled: ${name} was not converted.`);
  } else {
    $('macro-file').value = '';
    $('check-sentence').textContent = `Cancelled: ${name} was not checked.`;
  }
});

// ---- What comes back ----

function showProgress({ done, total, output, elapsed }) {
  if (!request) return;
  $('progress-box').hidden = false;
  $('progress').max = total;
  $('progress').value = done;
  const left = done > 0 ? (elapsed * (total - done)) / done : 0;
  const parts = [`${sizeText(done)} of ${sizeText(total)} read`];
  if (request.kind === 'convert') parts.push(`the macro is ${sizeText(output)} so far`);
  else parts.push(`${plural(output, 'character')} typed so far`);
  if (done > 0 && elapsed > 500) parts.push(`about ${durationText(left)} left`);
  $('progress-text').textContent = `${parts.join('; ')}.`;
}

function codeText(code, encoding) {
  if (code >= 0x80000000) return `byte 0x${(code & 0xFF).toString(16).toUpperCase().padStart(2, '0')}`;
  if (encoding === '8-bit') return `0x${code.toString(16).toUpperCase().padStart(2, '0')}`;
  return `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
}

function shownCharacter(code, encoding) {
  if (code >= 0x80000000) return '(not UTF-8)';
  const names = { 0x09: 'tab', 0x20: 'space', 0x0D: 'carriage return', 0x00: 'zero', 0xA0: 'no-break space' };
  if (names[code]) return names[code];
  if (code < 0x20 || code === 0x7F || (code >= 0x80 && code < 0xA0 && encoding !== '8-bit')) return '(control)';
  if (encoding === '8-bit' && code >= 0x80) return new TextDecoder('windows-1252').decode(Uint8Array.of(code));
  if (code >= 0xD800 && code < 0xE000) return '(half of a pair)';
  return String.fromCodePoint(code);
}

function showConverted(result) {
  converted = { macro: result.macro, name: `${baseName(result.name)}.macro` };
  const what = result.fromFile ? result.name : 'The typed text';
  $('summary').textContent = `${what}: ${plural(result.unitCount, 'character')} give ${plural((result.macroSize - 16) / 8, 'key event')}` +
    ` in a macro of ${sizeText(result.macroSize)}.`;
  if (result.fromFile) {
    $('encoding-note').hidden = false;
    $('encoding-note').textContent = `Read as ${result.encoding}: ${result.reason}.`;
  }
  const ratio = result.textSize > 0 ? result.macroSize / result.textSize : 0;
  $('size-note').hidden = result.macroSize < 1e6;
  $('size-note').className = result.macroSize >= LARGE_MACRO ? 'warning' : '';
  $('size-note').textContent = `The macro is ${sizeText(result.macroSize)} (${result.macroSize.toLocaleString('en')} bytes), ` +
    `${ratio.toLocaleString('en', { maximumFractionDigits: 0 })} times the size of the text: every character takes ` +
    'at least 16 bytes.' + (result.macroSize >= LARGE_MACRO
    ? ' That is large: make sure the disk it goes to has room, and that the program that replays it can take a file this size.' : '');

  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(result.macro);
  Object.assign($('download'), { href: downloadUrl, download: converted.name, textContent: `Download ${converted.name} (${sizeText(result.macroSize)})`, hidden: false });
  $('replay-macro').hidden = false;

  $('details').hidden = false;
  $('skipped-count').textContent = result.reported.toLocaleString('en');
  $('replaced-count').textContent = result.spelled.toLocaleString('en');
  const rows = result.places.map((place) => {
    const row = document.createElement('tr');
    if (place.spelled) row.className = 'replaced';
    for (const text of [place.line, place.column, codeText(place.code, result.encoding), shownCharacter(place.code, result.encoding),
      place.spelled ? 'typed as the nearest characters' : 'skipped']) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  });
  $('places').tBodies[0].replaceChildren(...rows);
  const listed = result.places.length;
  const all = result.reported + result.spelled;
  $('places-more').hidden = listed === all;
  $('places-more').textContent = `The first ${listed.toLocaleString('en')} of ${all.toLocaleString('en')} are listed.`;

  // The text's start, with each character without a key marked.
  const marked = [];
  let from = 0;
  const preview = result.preview;
  for (const place of result.places) {
    if (place.index >= preview.length) break;
    marked.push(text(preview, from, place.index));
    const mark = document.createElement('mark');
    const character = preview[place.index];
    mark.textContent = character === '\n' ? '↵\n' : character === '\t' ? '⇥' : character;
    if (place.spelled) mark.className = 'replaced';
    mark.title = `line ${place.line}, column ${place.column}: ${codeText(place.code, result.encoding)}, ` +
      (place.spelled ? 'typed as the nearest characters' : 'skipped');
    marked.push(mark);
    from = place.index + 1;
  }
  marked.push(text(preview, from, preview.length));
  if (result.unitCount > preview.length) marked.push('\n…');
  $('marked').replaceChildren(...marked);
  $('typed').textContent = result.typed + (result.typedCut ? '\n…' : '');
  if (result.fromFile) bringIntoView($('macro-heading'));
}

// A piece of the preview, which is a string or an array of characters.
function text(preview, from, to) {
  return typeof preview === 'string' ? preview.slice(from, to) : preview.slice(from, to).join('');
}

// On a small screen the results are below the text: show them when they are ready.
function bringIntoView(element) {
  const box = element.getBoundingClientRect();
  if (box.top < 0 || box.top > window.innerHeight - 80) element.scrollIntoView({ block: 'start' });
}

function keyName(key) {
  if (!key) return 'a key';
  const label = document.querySelector(`#key-${key.group}-${key.line} .kb-alone`)?.textContent ?? '?';
  const name = { '↵': 'new line', shift: 'shift', 'case A': 'case A', 'case B': 'case B', space: 'space' }[label] ?? label;
  return `${name} (group ${key.group}, line ${key.line})`;
}

// A problem in plain words: what happened, for someone who has never read the format.
function problemSentence(problem) {
  const key = keyName(problem.key);
  switch (problem.kind) {
    case 'short-header': return 'This file is too short to be a key macro: it ends before its 16-byte header is complete.';
    case 'wrong-signature': return 'This is not a key macro: it does not start with the signature "Ixo-KeyMacro".';
    case 'header-word': return 'The macro\'s header is damaged: the word after the signature should be 0.';
    case 'wrong-tag': return 'A record of the macro is damaged: it does not start with the tag every record has.';
    case 'partial-record': return 'The file was cut short: its last record is incomplete.';
    case 'reserved-bits':
    case 'group-out-of-range':
    case 'line-mask':
    case 'no-key': return 'A record names a key that the keyboard does not have.';
    case 'press-while-down':
      return problem.otherKey && problem.key && problem.otherKey.group === problem.key.group && problem.otherKey.line === problem.key.line
        ? `A key is pressed twice: ${key} is pressed again before it is released.`
        : `Two keys are down at once: ${key} is pressed while ${keyName(problem.otherKey)} is still down.`;
    case 'release-not-down': return `A key is released that is not down: ${key}.`;
    case 'shift-before-unshiftable': return `Shift is struck before ${key}, which has no character after shift.`;
    case 'case-toggle-broken': return `The case toggle is broken: case A is followed by ${key} instead of case B.`;
    case 'case-b-alone': return 'The case toggle is broken: case B is struck without case A just before it.';
    case 'ends-key-down': return `The macro ends with a key still down: ${key}.`;
    case 'ends-shift-pending': return 'The macro ends right after a stroke of shift, with nothing to shift.';
    case 'ends-within-case-toggle': return 'The macro ends in the middle of a case toggle: case A without case B.';
    case 'ends-lower-case': return 'The macro ends with the letters in lower case: it was most likely cut short, as text2macro ends every macro in upper case.';
    default: return 'The macro has a problem.';
  }
}

function showChecked(result, file) {
  checked = { file, name: result.name };
  const sentence = $('check-sentence');
  if (result.problem) {
    $('check-result').className = 'problem';
    sentence.textContent = `${result.name} is not a good macro. ${problemSentence(result.problem)}`;
    $('check-line').hidden = false;
    $('check-line').firstElementChild.textContent =
      `macro2text: ${shownName(result.name)}: offset ${result.problem.offset}: ${result.problem.message}`;
  } else {
    $('check-result').className = 'good';
    sentence.textContent = `${result.name} is a good macro: it types ${plural(result.typedCount, 'character')}.`;
  }
  $('check-text').hidden = false;
  $('check-text').textContent = result.typed + (result.typedCount > result.typed.length ? '\n…' : '');
  $('replay-checked').hidden = false;
  bringIntoView($('check-heading'));
}

worker.onmessage = ({ data }) => {
  if (data.kind === 'ready' || data.id !== latest) return;
  if (data.kind === 'progress') {
    showProgress(data);
    return;
  }
  $('progress-box').hidden = true;
  const answered = request;
  request = null;
  const kind = answered?.kind;
  if (data.kind === 'converted') showConverted(data);
  else if (data.kind === 'checked') showChecked(data, answered.source);
  else if (data.kind === 'failed' && kind === 'check') $('check-sentence').textContent = `${data.name} could not be read: ${data.message}`;
  else if (data.kind === 'failed') clearMacro(`${data.name} could not be converted: ${data.message}`);
};

// ---- Input ----

$('text').addEventListener('input', () => {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(convertTyped, TYPING_PAUSE_MS);
});

$('example').addEventListener('click', () => {
  $('text').value = EXAMPLE;
  convertTyped();
  bringIntoView($('macro-heading'));
});

for (const option of ['encoding', 'translit']) {
  $(option).addEventListener('change', () => {
    if (lastText) convertText(lastText.source, lastText.name, lastText.fromFile);
  });
}

$('text-file').addEventListener('change', (event) => event.target.files[0] && convertFile(event.target.files[0]));
$('macro-file').addEventListener('change', (event) => event.target.files[0] && checkMacro(event.target.files[0]));

// A file dropped anywhere goes where it belongs: a macro, known by its
// signature, to the check, anything else to the text.
async function isMacro(file) {
  const start = new Uint8Array(await file.slice(0, SIGNATURE.length).arrayBuffer());
  return String.fromCharCode(...start) === SIGNATURE;
}

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (!event.relatedTarget) document.body.classList.remove('dropping');
});
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  const file = event.dataTransfer?.files[0];
  if (!file) return;
  if (await isMacro(file)) {
    $('macro-file').value = '';
    checkMacro(file);
  } else {
    $('text-file').value = '';
    convertFile(file);
  }
});

// ---- The replay ----

const RECORDS_READ = 8192;  // records read from the macro at a time
const replay = {
  source: null, player: null, offset: 0, buffer: null, bufferAt: 0, typed: '', timer: 0, ended: true, records: 0,
};

function markKeys(keyboard, problem) {
  for (const key of document.querySelectorAll('#keyboard .kb-key')) key.classList.remove('kb-down', 'kb-pending', 'kb-fault');
  const mark = (key, name) => key && document.getElementById(`key-${key.group}-${key.line}`)?.classList.add(name);
  mark(keyboard?.down, 'kb-down');
  // A shift waits for its key; the first case key for the second.
  const waiting = { shift: '.kb-shift', case: '.kb-case' }[keyboard?.pending];
  if (waiting) for (const key of document.querySelectorAll(`#keyboard ${waiting}`)) key.classList.add('kb-pending');
  if (problem) {
    mark(problem.key, 'kb-fault');
    mark(problem.otherKey, 'kb-fault');
  }
  $('keyboard').classList.toggle('kb-lower', Boolean(keyboard?.lowerCase));
}

function showReplayText() {
  const text = replay.typed.length > 4000 ? `…${replay.typed.slice(-4000)}` : replay.typed;
  $('replay-text').textContent = text;
  $('replay-text').scrollTop = $('replay-text').scrollHeight;
}

// The replay's status, spoken only where it rests (a pause, a single step,
// the end or a problem), not at every record while it plays.
function sayReplayStatus() {
  const status = $('replay-status').textContent;
  if ($('replay-said').textContent !== status) $('replay-said').textContent = status;
}

function stopReplay(ended) {
  const wasPlaying = replay.timer !== 0;
  clearInterval(replay.timer);
  replay.timer = 0;
  if (wasPlaying) queueMicrotask(sayReplayStatus);
  replay.ended = ended;
  $('replay-play').textContent = 'Play';
  $('replay-play').disabled = ended;
  $('replay-step').disabled = ended;
}

function replayProblem(problem) {
  stopReplay(true);
  $('replay-problem').hidden = false;
  $('replay-problem').textContent = `${problemSentence(problem)} (macro2text: ${shownName(replay.name)}: offset ${problem.offset}: ${problem.message})`;
  $('replay-status').textContent = `Stopped at byte ${problem.offset.toLocaleString('en')}.`;
  sayReplayStatus();
}

async function startReplaySession(source, name) {
  stopReplay(false);
  Object.assign(replay, { source, name, player: startReplay(), offset: 16, buffer: null, bufferAt: 0, typed: '', records: 0 });
  $('replay').hidden = false;
  $('replay-title').textContent = `Replaying ${name}, ${plural(Math.max(0, Math.floor((source.size - 16) / 8)), 'record')}.`;
  $('replay-problem').hidden = true;
  showReplayText();
  const read = await readForReplay(source.slice(0, 16));
  if (!read) return;
  const header = new Uint8Array(read);
  const step = replay.player.header(header);
  markKeys(step.keyboard, step.problem);
  if (step.problem) return replayProblem(step.problem);
  $('replay-status').textContent = 'The header is good. Play, or step one record at a time.';
  sayReplayStatus();
  bringIntoView($('keyboard-heading'));
}

// The bytes of a piece of the macro being replayed, or null, with a
// sentence, when the file is no longer there to read (a newer conversion
// replaced it, or the browser let it go).
async function readForReplay(piece) {
  try {
    return await piece.arrayBuffer();
  } catch {
    stopReplay(true);
    $('replay-status').textContent = `${replay.name} can no longer be read: it was replaced or removed. ` +
      'Convert or choose it again to replay it.';
    return null;
  }
}

async function replayStep() {
  if (replay.ended || replay.busy) return;
  replay.busy = true;
  try {
    const at = replay.offset;
    if (at + 8 > replay.source.size) {
      const step = replay.player.finish(replay.source.size - at);
      markKeys(step.keyboard, step.problem);
      if (step.problem) return replayProblem(step.problem);
      stopReplay(true);
      $('replay-status').textContent = `The end: a good macro, ${plural(replay.records, 'record')} played.`;
      sayReplayStatus();
      return;
    }
    if (!replay.buffer || at + 8 > replay.bufferAt + replay.buffer.byteLength) {
      const end = Math.min(replay.source.size, at + 8 * RECORDS_READ);
      const bytes = await readForReplay(replay.source.slice(at, end));
      if (!bytes) return;
      replay.buffer = new DataView(bytes);
      replay.bufferAt = at;
    }
    const tag = replay.buffer.getUint32(at - replay.bufferAt, true);
    const event = replay.buffer.getUint32(at - replay.bufferAt + 4, true);
    const step = replay.player.record(tag, event);
    markKeys(step.keyboard, step.problem);
    if (step.problem) return replayProblem(step.problem);
    replay.offset += 8;
    replay.records += 1;
    const pressed = (event & 0x01000000) !== 0;
    const key = { group: (event >>> 16) & 0xFF, line: 31 - Math.clz32(event & 0xFFFF) };
    let status = `Record ${replay.records.toLocaleString('en')}, byte ${at.toLocaleString('en')}: ${pressed ? 'press' : 'release'} ${keyName(key)}`;
    if (step.typed !== null) {
      replay.typed += step.typed;
      status += step.typed === '\n' ? ': a new line is typed.' : `: "${step.typed}" is typed.`;
      showReplayText();
    } else {
      status += '.';
    }
    $('replay-status').textContent = status;
    if (!replay.timer) sayReplayStatus();  // a single step
  } finally {
    replay.busy = false;
  }
}

$('replay-play').addEventListener('click', () => {
  if (replay.timer) return stopReplay(false);
  replay.timer = setInterval(replayStep, 1000 / Number($('replay-speed').value));
  $('replay-play').textContent = 'Pause';
});
$('replay-speed').addEventListener('change', () => {
  if (!replay.timer) return;
  clearInterval(replay.timer);
  replay.timer = setInterval(replayStep, 1000 / Number($('replay-speed').value));
});
$('replay-step').addEventListener('click', () => {
  if (replay.timer) stopReplay(false);
  replayStep();
});
$('replay-restart').addEventListener('click', () => replay.source && startReplaySession(replay.source, replay.name));
$('replay-macro').addEventListener('click', () => converted && startReplaySession(converted.macro, converted.name));
$('replay-checked').addEventListener('click', () => checked?.file && startReplaySession(checked.file, checked.name));

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
