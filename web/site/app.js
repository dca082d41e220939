// The page: its controls and what it shows. The work goes to the worker
// (requests.js), the words come from words.js, the replay's steps from
// replay.js, the keyboard's marks from keyboard_view.js; the format is the
// core's, through the module.
import {
  convert, CUT_INTO_WORDS, FORMAT, isMacro, keyboardPicture, LANGUAGE_EXAMPLES, LANGUAGE_SYSTEMS, LANGUAGES, play, shownName,
  useWordFile,
} from './text2macro.mjs';
import { markKeys, pinLabels, showKey } from './keyboard_view.js';
import { wordFileLoader } from './word_file.js';
import { openReplay, recordCount, replayHeader, replayJump, replayStep } from './replay.js';
import { cancel, openRequests, send, take } from './requests.js';
import {
  baseName, codeText, encodingNote, LARGE_MACRO, plural, progressSentence, shownCharacter, sizeNote, sizeText,
  summarySentence, whatHappened,
} from './words.js';

const $ = (id) => document.getElementById(id);
const requests = openRequests(new Worker('worker.js', { type: 'module' }));
const TYPING_PAUSE_MS = 150;
const SHOW_PROGRESS_FROM = 1 << 20;  // bytes of text or macro
// With the nearest characters on, ë and the quotes are typed as e and ", and
// the heart, which has no nearest characters, is skipped.
const EXAMPLE = 'Dear Zoë,\nThe meeting is at 10:30 (room 4), not 9!\nSee you there, “Bob” ♥\n';

let lastText = null;   // the last text request, to run again when an option changes
let downloadUrl = null;
let typingTimer = 0;
let converted = null;  // the macro on offer: { macro, name }
let checked = null;    // the last checked macro: { file, name, problem }
let choiceBeforeExample = null;  // the nearest characters' box as the user left it, while the example has it on

$('keyboard').innerHTML = keyboardPicture();
pinLabels($('keyboard'), $('keyboard-note'));

// The languages whose rules spell their script's words, named by the
// browser, each with the system it spells by and a word of it as the
// core spells it. The scripts written without spaces are cut into words
// by the word file's lists, fetched when the menu is first opened: until
// then their word waits for its spelling.
const languageNames = new Intl.DisplayNames(['en'], { type: 'language' });
const spelledExample = (code) =>
  play(convert(new TextEncoder().encode(LANGUAGE_EXAMPLES[code]), { utf8: true, language: code, notes: false }).macro).text;
function nameLanguage(option, spelled) {
  const code = option.value;
  option.textContent = `${languageNames.of(code)}: ${LANGUAGE_SYSTEMS[code]}, ${LANGUAGE_EXAMPLES[code]} ${spelled}`;
}
for (const code of LANGUAGES) {
  const option = document.createElement('option');
  option.value = code;
  nameLanguage(option, CUT_INTO_WORDS.includes(code) ? '…' : spelledExample(code));
  $('language').append(option);
}
const loadMenuWords = wordFileLoader(useWordFile, 'text2macro.words');
let menuSpelled = false;
async function spellMenuWords() {
  if (menuSpelled) return;
  const loaded = await loadMenuWords();
  menuSpelled = loaded;
  for (const code of CUT_INTO_WORDS)
    nameLanguage($('language').querySelector(`option[value="${code}"]`), loaded ? spelledExample(code) : '(its word list could not be loaded)');
}

// ---- Requests ----

function sendJob(job) {
  send(requests, job);
  const large = job.source.size >= SHOW_PROGRESS_FROM;
  $('progress-box').hidden = !large;
  $('progress').removeAttribute('value');
  $('progress-text').textContent = large ? `Reading ${job.name}…` : '';
  // On a phone the progress is below the fold: bring the work into view.
  if (large) bringIntoView($('summary'));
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
  sendJob({ kind: 'convert', source, name, fromFile, encoding: fromFile ? $('encoding').value : 'UTF-8',
    translit: $('translit').checked, language: $('translit').checked ? $('language').value : '' });
}

// The encoding menu is a file's: a typed text is always UTF-8.
function followSource(fromFile) {
  $('encoding').disabled = !fromFile;
  $('encoding-hint').hidden = fromFile;
}

// After the example, the next text gets the nearest characters as the user had them.
function endExample() {
  if (choiceBeforeExample === null) return;
  $('translit').checked = choiceBeforeExample;
  choiceBeforeExample = null;
  followTranslit();
}

function convertTyped() {
  $('text-file').value = '';  // the typed text replaces any file
  $('source').textContent = '';
  followSource(false);
  convertText(new Blob([$('text').value]), 'text', false);
}

function convertFile(file) {
  clearTimeout(typingTimer);
  endExample();
  $('text').value = '';  // one source at a time: the results are the file's
  $('source').textContent = `The results below are about the file ${file.name}; typing a text replaces it.`;
  followSource(true);
  convertText(file, file.name, true);
}

function checkMacro(file) {
  checked = null;
  $('replay-checked').hidden = true;
  $('check-typed').hidden = true;
  $('check-line').hidden = true;
  $('check-result').className = '';
  $('check-sentence').textContent = `Checking ${file.name}…`;
  sendJob({ kind: 'check', source: file, name: file.name });
}

$('cancel').addEventListener('click', () => {
  const cancelled = cancel(requests);
  if (!cancelled) return;
  $('progress-box').hidden = true;
  if (cancelled.kind === 'convert') {
    $('text-file').value = '';
    $('source').textContent = '';  // no results are about the file now
    followSource(false);
    lastText = null;  // an option changed now converts nothing: the user chooses again
    clearMacro(`Cancelled: ${cancelled.name} was not converted.`);
  } else {
    $('macro-file').value = '';
    $('check-sentence').textContent = `Cancelled: ${cancelled.name} was not checked.`;
  }
});

// ---- What comes back ----

function showProgress(data, request) {
  $('progress-box').hidden = false;
  $('progress').max = data.total;
  $('progress').value = data.done;
  $('progress-text').textContent = progressSentence({ ...data, kind: request.kind });
}

function tableRow(character, encoding) {
  const row = document.createElement('tr');
  if (character.spelled) row.className = 'replaced';
  for (const text of [shownCharacter(character.code, encoding), codeText(character.code, encoding),
    character.count.toLocaleString('en'), `${character.line}:${character.column}`, whatHappened(character)]) {
    const cell = document.createElement('td');
    cell.textContent = text;
    row.append(cell);
  }
  return row;
}

// The text's start, with each character without a key marked.
function markedText(result) {
  const marked = [];
  let from = 0;
  const preview = result.preview;
  const piece = (to) => (typeof preview === 'string' ? preview.slice(from, to) : preview.slice(from, to).join(''));
  for (const place of result.places) {
    if (place.index >= preview.length) break;
    marked.push(piece(place.index));
    const mark = document.createElement('mark');
    // A pair of UTF-16 halves is one character, two units of the preview.
    const units = place.units ?? 1;
    const character = units === 1 ? preview[place.index] : preview.slice(place.index, place.index + units);
    mark.textContent = character === '\n' ? '↵\n' : character === '\t' ? '⇥' : character;
    if (place.spelled) mark.className = 'replaced';
    mark.title = `line ${place.line}, column ${place.column}: ${codeText(place.code, result.encoding)}, ${whatHappened(place)}`;
    marked.push(mark);
    from = place.index + units;
  }
  marked.push(piece(preview.length));
  if (result.unitCount > preview.length) marked.push('\n…');
  return marked;
}

function showConverted(result) {
  converted = { macro: result.macro, name: `${baseName(result.name)}.macro` };
  $('summary').textContent = summarySentence({ ...result, headerSize: FORMAT.headerSize, recordSize: FORMAT.recordSize }) +
    (result.wordsMissing ? ' Thai, Lao, Khmer and Burmese are cut into words by a word list that could not be loaded: their letters were taken one by one.' : '');
  $('encoding-note').hidden = !result.fromFile;
  if (result.fromFile) $('encoding-note').textContent = encodingNote(result);
  const note = sizeNote(result.macroSize, result.textSize);
  $('size-note').hidden = note === null;
  $('size-note').className = result.macroSize >= LARGE_MACRO ? 'warning' : '';
  $('size-note').textContent = note ?? '';

  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(result.macro);
  Object.assign($('download'), { href: downloadUrl, download: converted.name, textContent: `Download ${converted.name} (${sizeText(result.macroSize)})`, hidden: false });
  $('replay-macro').hidden = false;

  $('details').hidden = false;
  $('skipped-count').textContent = result.reported.toLocaleString('en');
  $('replaced-count').textContent = result.spelled.toLocaleString('en');
  $('places').tBodies[0].replaceChildren(...result.characters.map((character) => tableRow(character, result.encoding)));
  const listed = result.characters.length;
  const times = result.reported + result.spelled;
  const table = $('places').closest('.scroll');
  const scrolls = table.scrollHeight > table.clientHeight + 1;
  $('places-size').textContent = `${plural(result.distinctCount, 'different character')}, ${plural(times, 'time')} in all` +
    (scrolls ? ': scroll the table for the rest.' : '.');
  $('places-more').hidden = listed === result.distinctCount;
  $('places-more').textContent = `The first ${listed.toLocaleString('en')} of ${result.distinctCount.toLocaleString('en')} ` +
    'different characters are listed.';
  $('marked').replaceChildren(...markedText(result));
  $('typed').textContent = result.typed + (result.typedCut ? '\n…' : '');
  if (result.fromFile) bringIntoView($('macro-heading'));
}

// On a small screen the results are below the text: show them when they are ready.
function bringIntoView(element) {
  const box = element.getBoundingClientRect();
  if (box.top < 0 || box.top > window.innerHeight - 80) element.scrollIntoView({ block: 'start' });
}

function showChecked(result, file) {
  checked = { file, name: result.name, problem: result.problem };
  const sentence = $('check-sentence');
  if (result.problem) {
    $('check-result').className = 'problem';
    sentence.textContent = `${result.name} is not a good macro. ${result.problem.sentence}`;
    $('check-line').hidden = false;
    $('check-line').firstElementChild.textContent =
      `macro2text: ${shownName(result.name)}: offset ${result.problem.offset}: ${result.problem.message}`;
  } else {
    $('check-result').className = 'good';
    sentence.textContent = `${result.name} is a good macro: it types ${plural(result.typedCount, 'character')}.`;
  }
  $('check-typed').hidden = false;
  $('check-text').textContent = result.typed + (result.typedCount > result.typed.length ? '\n…' : '');
  $('replay-checked').hidden = false;
  bringIntoView($('check-heading'));
}

requests.worker.onmessage = ({ data }) => {
  const taken = take(requests, data);
  if (!taken) return;
  if (taken.kind === 'progress') return showProgress(data, taken.request);
  $('progress-box').hidden = true;
  const { kind } = taken.request;
  if (data.kind === 'converted') showConverted(data);
  else if (data.kind === 'checked') showChecked(data, taken.request.source);
  else if (kind === 'check') $('check-sentence').textContent = `${data.name} could not be read: ${data.message}`;
  else clearMacro(`${data.name} could not be converted: ${data.message}`);
};

// ---- Input ----

$('text').addEventListener('input', () => {
  endExample();
  clearTimeout(typingTimer);
  typingTimer = setTimeout(convertTyped, TYPING_PAUSE_MS);
});

$('example').addEventListener('click', () => {
  $('text').value = EXAMPLE;
  // So that the example shows both what is skipped and what is typed
  // nearly; the next text has the box as the user left it.
  if (choiceBeforeExample === null) choiceBeforeExample = $('translit').checked;
  $('translit').checked = true;
  followTranslit();
  convertTyped();
  bringIntoView($('macro-heading'));
});

// The language is the nearest characters' own choice, and says so.
function followTranslit() {
  const on = $('translit').checked;
  $('language').disabled = !on;
  $('language-hint').textContent = on
    ? 'Without a choice, Cyrillic is spelled as Russian, Devanagari as Hindi, the Bengali script as Bengali, ' +
      'Arabic letters as Arabic, Ethiopic as Amharic and every other script as its one language here ' +
      '(Thai, Lao, Khmer and Burmese cut into words first); ' +
      'German spells ü as ue.'
    : 'Turn on the nearest characters to choose: the language says how words of other scripts are spelled.';
}
followTranslit();
followSource(false);
for (const event of ['focus', 'pointerdown']) $('language').addEventListener(event, spellMenuWords);
$('translit').addEventListener('change', () => {
  choiceBeforeExample = null;  // the user's own choice now
  followTranslit();
});

for (const option of ['encoding', 'translit', 'language']) {
  $(option).addEventListener('change', () => {
    if (lastText) convertText(lastText.source, lastText.name, lastText.fromFile);
  });
}

$('text-file').addEventListener('change', (event) => event.target.files[0] && convertFile(event.target.files[0]));
$('macro-file').addEventListener('change', (event) => event.target.files[0] && checkMacro(event.target.files[0]));

// A file dropped anywhere goes where it belongs: a macro, known by its
// signature, to the check, anything else to the text.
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
  if (isMacro(new Uint8Array(await file.slice(0, FORMAT.signature.length).arrayBuffer()))) {
    $('macro-file').value = '';
    checkMacro(file);
  } else {
    $('text-file').value = '';
    convertFile(file);
  }
});

// ---- The replay ----

let session = null;
let timer = 0;
let busy = false;  // a step or a jump is under way

function showReplayText() {
  $('replay-text').textContent = session.typed;
  $('replay-text').scrollTop = $('replay-text').scrollHeight;
}

// The replay's status, spoken only where it rests (a pause, a single step,
// a jump, the end or a problem), not at every record while it plays.
function say(status) {
  $('replay-status').textContent = status;
  if (!timer && $('replay-said').textContent !== status) $('replay-said').textContent = status;
}

function setPlaying(playing) {
  clearInterval(timer);
  timer = playing ? setInterval(stepOnce, 1000 / Number($('replay-speed').value)) : 0;
  $('replay-play').textContent = playing ? 'Pause' : 'Play';
  if (!playing) say($('replay-status').textContent);
}

// Shows what a step, a jump or the header returned.
function show(step) {
  if (step.keyboard) markKeys($('keyboard'), step.keyboard, step.problem);
  if (step.key) showKey($('keyboard'), step.key);
  if (step.problem) {
    $('replay-problem').hidden = false;
    $('replay-problem').textContent = `${step.problem.sentence} (macro2text: ${shownName(session.name)}: offset ` +
      `${step.problem.offset}: ${step.problem.message})`;
    showKey($('keyboard'), step.problem.key);
  }
  if (session.ended && timer) setPlaying(false);
  const ids = ['replay-play', 'replay-step', 'replay-end', 'replay-go', 'replay-fault'];
  const focused = ids.includes(document.activeElement?.id);
  for (const id of ids) $(id).disabled = session.ended;
  // A button that has just disabled itself hands the focus on, not to the page.
  if (focused && document.activeElement.disabled) $('replay-restart').focus();
  showReplayText();
  say(step.status);
}

async function whileBusy(work) {
  if (busy || !session || session.ended) return;
  busy = true;
  try {
    show(await work(session));
  } finally {
    busy = false;
  }
}

const stepOnce = () => whileBusy(replayStep);
// Play waits while a jump is under way: From the start ends the jump.
const jumpTo = (number) => whileBusy((replayed) => {
  setPlaying(false);
  $('replay-play').disabled = true;
  return replayJump(replayed, number, (done, total) => {
    $('replay-status').textContent = `Going ahead: ${Math.floor((100 * done) / total)}%…`;
  });
});

async function beginReplay(source, name, knownProblem) {
  setPlaying(false);
  session = openReplay(source, name);
  busy = false;
  const count = recordCount(source.size);
  $('replay').hidden = false;
  $('replay-title').textContent = `Replaying ${name}, ${plural(count, 'record')}.`;
  $('replay-problem').hidden = true;
  $('replay-number').max = String(Math.max(1, count));
  $('replay-number').value = '1';
  // The fault of a checked macro is known: the replay can go straight to it.
  $('replay-fault').hidden = !knownProblem || knownProblem.offset < FORMAT.headerSize;
  $('replay-fault').dataset.record = knownProblem ? String(Math.floor((knownProblem.offset - FORMAT.headerSize) / FORMAT.recordSize) + 1) : '';
  markKeys($('keyboard'), null, null);
  await whileBusy(replayHeader);
  bringIntoView($('keyboard-heading'));
  // The keyboard user goes on from the replay's first control.
  (session.ended ? $('replay-restart') : $('replay-play')).focus();
}

$('replay-play').addEventListener('click', () => setPlaying(!timer));
$('replay-speed').addEventListener('change', () => timer && setPlaying(true));
$('replay-step').addEventListener('click', () => {
  if (timer) setPlaying(false);
  stepOnce();
});
$('replay-restart').addEventListener('click', () => session && beginReplay(session.source, session.name, checked?.file === session.source ? checked.problem : null));
$('replay-end').addEventListener('click', () => jumpTo(Infinity));
// Through the faulty record, which stops the replay with its keys marked.
$('replay-fault').addEventListener('click', () => jumpTo(Number($('replay-fault').dataset.record) + 1));
$('replay-jump').addEventListener('submit', (event) => {
  event.preventDefault();
  const number = Math.floor(Number($('replay-number').value));
  if (number >= 1) jumpTo(number);
});
$('replay-macro').addEventListener('click', () => converted && beginReplay(converted.macro, converted.name, null));
$('replay-checked').addEventListener('click', () => checked && beginReplay(checked.file, checked.name, checked.problem));

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
