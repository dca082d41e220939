// The page: sends the text or a file to the worker, shows what comes back.
const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js', { type: 'module' });
const SHOW_PROGRESS_FROM = 1 << 20;  // bytes
let latest = 0;  // the id of the newest request; older answers are dropped
let downloadUrl = null;
let typingTimer = 0;

function send(kind, bytes, name) {
  latest += 1;
  $('progress').value = 0;
  $('progress').hidden = bytes.byteLength < SHOW_PROGRESS_FROM;
  worker.postMessage({ kind, id: latest, bytes: bytes.buffer, name }, [bytes.buffer]);
}

// Typed text goes as UTF-16 with a byte-order mark, so that every character
// counts as itself, whatever it is.
function typedTextBytes(text) {
  const bytes = new Uint8Array(2 + 2 * text.length);
  bytes[0] = 0xff;
  bytes[1] = 0xfe;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    bytes[2 + 2 * i] = unit & 0xff;
    bytes[3 + 2 * i] = unit >> 8;
  }
  return bytes;
}

function baseName(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName || 'text';
}

function codeText(code, wide) {
  return wide ? `U+${code.toString(16).toUpperCase().padStart(4, '0')}` : `0x${code.toString(16).toUpperCase().padStart(2, '0')}`;
}

function shownCharacter(code, wide) {
  const printable = code > 0x20 && code !== 0x7f && !(code >= 0x80 && code < 0xa0) && (wide || code < 0x80);
  if (printable) return String.fromCharCode(code);
  return { 0x09: 'tab', 0x20: 'space', 0x0d: 'carriage return', 0x00: 'zero' }[code] ?? '';
}

function showConverted(result) {
  const plural = (count, word) => `${count.toLocaleString('en')} ${word}${count === 1 ? '' : 's'}`;
  $('summary').textContent =
    `${plural(result.events, 'key event')}, ${plural(result.macroSize, 'byte')}; ` +
    `${plural(result.unknownCount, 'character')} the keyboard cannot type.`;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(result.macro);
  const fileName = `${result.name}.macro`;
  Object.assign($('download'), { href: downloadUrl, download: fileName, textContent: `Download ${fileName}`, hidden: false });

  $('unknown-count').textContent = result.unknownCount.toLocaleString('en');
  const rows = result.unknown.map((place) => {
    const row = document.createElement('tr');
    for (const text of [place.line, place.column, codeText(place.code, result.wide), shownCharacter(place.code, result.wide)]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  });
  $('unknown').tBodies[0].replaceChildren(...rows);

  // The text with each character without a key marked.
  const marked = [];
  let from = 0;
  for (const place of result.unknown) {
    if (place.index >= result.preview.length) break;
    marked.push(result.preview.slice(from, place.index));
    const mark = document.createElement('mark');
    mark.textContent = result.preview[place.index] === '\n' ? '↵\n' : result.preview[place.index];
    mark.title = `line ${place.line}, column ${place.column}: ${codeText(place.code, result.wide)}`;
    marked.push(mark);
    from = place.index + 1;
  }
  marked.push(result.preview.slice(from));
  if (result.unitCount > result.preview.length) marked.push('\n…');
  $('marked').replaceChildren(...marked);
  $('typed').textContent = result.typed + (result.typedLength > result.typed.length ? '\n…' : '');
}

function showPlayed(result) {
  const check = $('check-result');
  if (result.problem) {
    check.className = 'problem';
    check.textContent = `macro2text: ${result.name}: offset ${result.problem.offset}: ${result.problem.message}`;
  } else {
    check.className = 'good';
    check.textContent = `${result.name} is a good macro: it types ${result.typedLength.toLocaleString('en')} characters.`;
  }
  $('check-text').hidden = false;
  $('check-text').textContent = result.typed + (result.typedLength > result.typed.length ? '\n…' : '');
}

worker.onmessage = ({ data }) => {
  if (data.id !== latest) return;
  if (data.kind === 'progress') {
    $('progress').value = data.done;
    return;
  }
  $('progress').hidden = true;
  if (data.kind === 'converted') showConverted(data);
  else if (data.kind === 'played') showPlayed(data);
};

$('text').addEventListener('input', () => {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => send('convert', typedTextBytes($('text').value), 'text'), 120);
});

async function convertFile(file) {
  send('convert', new Uint8Array(await file.arrayBuffer()), baseName(file.name));
}

async function checkMacro(file) {
  send('play', new Uint8Array(await file.arrayBuffer()), file.name);
}

$('text-file').addEventListener('change', (event) => event.target.files[0] && convertFile(event.target.files[0]));
$('macro-file').addEventListener('change', (event) => event.target.files[0] && checkMacro(event.target.files[0]));

for (const [zone, take] of [[$('text-drop'), convertFile], [$('macro-drop'), checkMacro]]) {
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    const file = event.dataTransfer.files[0];
    if (file) take(file);
  });
}

if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
