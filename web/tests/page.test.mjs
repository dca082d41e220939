// The page in a real headless Chromium, served from 127.0.0.1, with a profile
// on disk as a user's browser has. Every macro it gives is compared byte for
// byte with the native text2macro's, every check with the native
// macro2text's; axe-core checks each state the tests reach.
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { closeSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

const { chromium } = await import(pathToFileURL(join(process.env.NODE_MODULES, 'playwright-core', 'index.mjs')));
const AXE = join(process.env.NODE_MODULES, 'axe-core', 'axe.min.js');
const site = process.env.SITE;
const fixtures = process.env.FIXTURES;
const screenshots = process.env.SCREENSHOTS;
const work = mkdtempSync(join(tmpdir(), 'text2macro-page-'));
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css', '.txt': 'text/plain',
  '.words': 'application/octet-stream',
};
const SIGNATURE = Buffer.from('Ixo-KeyMacro\0\0\0\0', 'latin1');

let server;
let context;
// While set, the worker's request for the core's module waits here until
// released: the page is then up, and its worker still loading.
let workerCoreGate = null;
let page;
let origin;
let wordFileRequests = 0;  // of the word file, by the page and its worker
let wordFileMissing = false;  // while set, the server has no word file

function native(command, input, args = [], cwd = undefined) {
  writeFileSync(join(work, 'input'), input);
  const fd = openSync(join(work, 'input'), 'r');
  const result = spawnSync(join(process.env.NATIVE, command), args, { stdio: [fd, 'pipe', 'pipe'], cwd, maxBuffer: 1 << 30 });
  closeSync(fd);
  return { stdout: result.stdout, stderr: result.stderr.toString('latin1'), status: result.status };
}

const text = (selector) => page.textContent(selector);
const visible = (selector) => page.isVisible(selector);

async function download() {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// Drops a file on the element matched by `selector`, as a user's drag does.
async function dropFile(selector, name, bytes) {
  await page.evaluate(({ selector, name, data }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], name));
    document.querySelector(selector).dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { selector, name, data: [...bytes] });
}

async function typeText(value) {
  // Whatever the summary said before cannot be taken for the new text's.
  await page.$eval('#summary', (summary) => { summary.textContent = ''; });
  await page.fill('#text', value);
  await page.waitForFunction((expected) => document.getElementById('summary').textContent.startsWith('The typed text:') &&
    document.getElementById('text').value === expected, value);
}

async function chooseText(name, buffer) {
  await page.setInputFiles('#text-file', { name, mimeType: 'text/plain', buffer });
  await page.waitForFunction((file) => document.getElementById('summary').textContent.startsWith(`${file}:`), name);
}

async function checkMacro(name, buffer) {
  await page.setInputFiles('#macro-file', { name, mimeType: 'application/octet-stream', buffer });
  await page.waitForFunction((file) => /good macro/.test(document.getElementById('check-sentence').textContent) &&
    document.getElementById('check-sentence').textContent.startsWith(file), name);
}

// No finding of axe-core in the page as it stands, moderate ones included.
async function expectAccessible(state) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: AXE });
  const findings = await page.evaluate(async () => (await window.axe.run()).violations
    .filter((violation) => violation.impact !== 'minor')
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  assert.deepEqual(findings, [], `axe in ${state}`);
}

before(async () => {
  server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    if (path.endsWith('text2macro.words')) {
      wordFileRequests += 1;
      if (wordFileMissing) {
        response.writeHead(404).end();
        return;
      }
    }
    let body;
    try {
      body = readFileSync(join(site, path.endsWith('/') ? `${path}index.html` : path));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const answer = () => response.writeHead(200, { 'content-type': TYPES[extname(path)] ?? 'text/html' }).end(body);
    // The worker imports the core itself (its referrer is the worker's
    // script), through the service worker once one is active.
    if (workerCoreGate && path.endsWith('text2macro.mjs') && /\/worker\.js$/.test(request.headers.referer ?? '')) {
      workerCoreGate.held.push(answer);
      workerCoreGate.arrived();
      return;
    }
    answer();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  mkdirSync(screenshots, { recursive: true });
  context = await chromium.launchPersistentContext(join(work, 'profile'), {
    executablePath: process.env.CHROMIUM,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    acceptDownloads: true,
    viewport: { width: 1366, height: 900 },
  });
  page = context.pages()[0] ?? await context.newPage();
  page.on('pageerror', (error) => assert.fail(`error in the page: ${error.message}`));
  await page.goto(`${origin}/index.html`);
});

after(async () => {
  await context?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

afterEach(async () => {
  await expectAccessible('the state the test left');
});

test('the empty page offers no download, and says what a key macro is', async () => {
  assert.equal(await visible('#download'), false);
  assert.equal(await visible('#replay-macro'), false);
  assert.match(await text('header'), /A key macro is a small file/);
  await page.screenshot({ path: join(screenshots, 'empty-1366.png'), fullPage: true });
});

test('the footer links the license, served beside the page', async () => {
  const license = await page.evaluate(async () => {
    const link = document.querySelector('footer a[href="LICENSE.txt"]');
    return { label: link.textContent, text: await (await fetch(link.href)).text() };
  });
  assert.equal(license.label, 'MIT License');
  assert.equal(license.text, readFileSync(join(process.env.DOCS, '..', 'LICENSE'), 'utf8'));
});

test('the keyboard is the core\'s picture: every key, with its characters', async () => {
  const reference = readFileSync(join(process.env.DOCS, 'keyboard.svg'), 'utf8');
  const keys = await page.$$eval('#keyboard .kb-key', (groups) => groups.map((key) => ({
    id: key.id, alone: key.querySelector('.kb-alone').textContent, shifted: key.querySelector('.kb-shifted')?.textContent ?? null,
  })));
  assert.equal(keys.length, 50);
  // Each key as the format reference's picture has it.
  for (const key of keys) {
    const drawn = new RegExp(`<g id="${key.id}"[^]*?</g>`).exec(reference)?.[0] ?? '';
    assert.ok(drawn.includes(`>${key.alone.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;')}</text>`), key.id);
    if (key.shifted !== null) assert.ok(drawn.includes('kb-shifted'), key.id);
  }
  assert.deepEqual(keys.find((key) => key.id === 'key-1-10'), { id: 'key-1-10', alone: '1', shifted: '!' });
  assert.deepEqual(keys.find((key) => key.id === 'key-0-2'), { id: 'key-0-2', alone: 'shift', shifted: null });
});

test('typed text goes as UTF-8: an emoji is one character, and the macro is the command\'s', async () => {
  const typed = 'Hello, café_world ~ — ok 😀\nSecond line: é!';
  await typeText(typed);
  const rows = await page.$$eval('#places tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
  assert.deepEqual(rows.map((row) => row.slice(1, 4)), [
    ['U+00E9', '2', '1:11'], ['U+005F', '1', '1:12'], ['U+007E', '1', '1:19'], ['U+2014', '1', '1:21'], ['U+1F600', '1', '1:26'],
  ]);
  assert.deepEqual(await page.$$eval('#marked mark', (marks) => marks.map((mark) => mark.textContent)), ['é', '_', '~', '—', '😀', 'é']);
  const expected = native('text2macro', Buffer.from(typed), ['-u']);
  const macro = await download();
  assert.equal(macro.name, 'text.macro');
  assert.deepEqual(macro.bytes, expected.stdout);
  assert.equal(expected.stdout.length, 752);
  assert.equal(await text('#summary'), 'The typed text: 42 characters give 92 key events in a macro of 752 bytes.');
  assert.equal(await text('#typed'), native('macro2text', expected.stdout).stdout.toString('latin1'));
  await page.screenshot({ path: join(screenshots, 'typed-1366.png'), fullPage: true });
});

test('the nearest characters: typed as the command\'s --translit types them, marked apart and counted', async () => {
  const typed = 'It’s “naïve” — ½ 😀_';
  await page.check('#translit');
  try {
    await typeText(typed);
    await page.waitForFunction(() => document.getElementById('replaced-count').textContent === '6');
    assert.equal(await text('#skipped-count'), '2');
    assert.deepEqual(await page.$$eval('#marked mark.replaced', (marks) => marks.map((mark) => mark.textContent)), ['’', '“', 'ï', '”', '—', '½']);
    assert.deepEqual(await page.$$eval('#marked mark:not(.replaced)', (marks) => marks.map((mark) => mark.textContent)), ['😀', '_']);
    // The table says what each was typed as.
    const happened = await page.$$eval('#places tbody tr', (rows) => rows.map((row) => [row.cells[0].textContent, row.cells[4].textContent]));
    assert.deepEqual(happened, [['’', 'typed as “\'”'], ['“', 'typed as “"”'], ['ï', 'typed as “i”'], ['”', 'typed as “"”'],
      ['—', 'typed as “-”'], ['½', 'typed as “ 1/2”'], ['😀', 'skipped'], ['_', 'skipped']]);
    assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from(typed), ['-u', '-t']).stdout);
  } finally {
    await page.uncheck('#translit');
  }
});

test('a language\'s rules: the words typed as the command\'s -l types them, the menu only with the nearest characters', async () => {
  const typed = 'Київ, що; Жук ЖУК αυτό';
  assert.equal(await page.isDisabled('#language'), true, 'no language without the nearest characters');
  assert.deepEqual(await page.$$eval('#language option', (options) => options.map((option) => option.value)),
    ['', 'ru', 'uk', 'be', 'bg', 'mk', 'sr', 'el', 'ka', 'hy', 'ja', 'ko', 'hi', 'mr', 'ne', 'bn', 'as', 'pa', 'gu', 'or',
      'ta', 'te', 'kn', 'ml', 'si', 'ar', 'fa', 'ur', 'he', 'am', 'ti', 'th', 'lo', 'km', 'my', 'de']);
  assert.equal(await page.$eval('#language option[value="el"]', (option) => option.textContent),
    'Greek: ELOT 743 (2001), Γκάνα Gkana', 'each language with its system and a word as its rules spell it');
  assert.equal(await page.$eval('#language option[value="ko"]', (option) => option.textContent),
    'Korean: Revised Romanization (2000), 신라 Silla');
  await page.check('#translit');
  try {
    await typeText(typed);
    await page.waitForFunction(() => document.getElementById('replaced-count').textContent === '16');
    assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from(typed), ['-u', '-t']).stdout);
    await page.selectOption('#language', 'uk');
    await page.waitForFunction(() => document.getElementById('typed').textContent.startsWith('Kyiv'));
    assert.equal(await text('#typed'), 'Kyiv, shcho; Zhuk ZHUK afto');
    assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from(typed), ['-u', '-l', 'uk']).stdout);
  } finally {
    await page.selectOption('#language', '');
    await page.uncheck('#translit');
  }
});

test('Thai, Lao, Khmer and Burmese are cut into words by the word file, fetched only once a text or the menu needs it', async () => {
  const latin = 'Жук αυτό';
  const typed = 'กรุงเทพมหานคร เชียงใหม่ ភ្នំពេញខេត្តកណ្ដាល ရန်ကုန်';
  await page.check('#translit');
  try {
    const before = wordFileRequests;
    await typeText(latin);
    await page.waitForFunction(() => document.getElementById('typed').textContent === 'Zhuk afto');
    assert.equal(wordFileRequests, before, 'a text of other scripts needs no word file');
    await typeText(typed);
    await page.waitForFunction(() => document.getElementById('typed').textContent.startsWith('Krung'));
    assert.equal(await text('#typed'), 'Krung Thep Maha Nakhon Chiang Mai Phnom Penh khett Kandal Yangon');
    assert.doesNotMatch(await text('#summary'), /could not be loaded/);
    assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from(typed), ['-u', '-t']).stdout);
    // The menu spells the word of each once it is opened.
    await page.focus('#language');
    await page.waitForFunction(() => !document.querySelector('#language option[value="th"]').textContent.endsWith('…'));
    assert.equal(await page.$eval('#language option[value="th"]', (option) => option.textContent),
      'Thai: Royal Thai General System (1999), เชียงใหม่ Chiang Mai');
    assert.equal(await page.$eval('#language option[value="km"]', (option) => option.textContent),
      'Khmer: UN system of 1972 (BGN/PCGN), កម្ពុជា Kampuchea');
  } finally {
    await page.uncheck('#translit');
  }
});

test('without its word file a tab says so, takes the letters one by one, and fetches it again for the next text', async () => {
  wordFileMissing = true;
  const tab = await openTab();
  try {
    await tab.check('#translit');
    await tab.fill('#text', 'กรุงเทพมหานคร');
    await tab.waitForFunction(() => /could not be loaded: their letters were taken one by one/.test(document.getElementById('summary').textContent));
    await tab.focus('#language');
    await tab.waitForFunction(() => document.querySelector('#language option[value="th"]').textContent.endsWith('(its word list could not be loaded)'));
    // Once the server has it again, the next text is cut into words.
    wordFileMissing = false;
    await tab.fill('#text', 'กรุงเทพมหานคร เชียงใหม่');
    await tab.waitForFunction(() => document.getElementById('typed').textContent === 'Krung Thep Maha Nakhon Chiang Mai');
    assert.doesNotMatch(await tab.textContent('#summary'), /could not be loaded/);
  } finally {
    wordFileMissing = false;
    await tab.close();
  }
});

test('files are read as they are: a UTF-16 mark, else valid UTF-8, else 8-bit; or as chosen', async () => {
  const utf8 = Buffer.from('Tokyo 東京 “ok” café\n');
  const latin = Buffer.from([0x63, 0x61, 0x66, 0xE9, 0x0A, 0x93, 0x78, 0x94]);
  const utf16 = Buffer.from([0xFF, 0xFE, 0x48, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x0A, 0x00]);
  // Valid UTF-8 (é is two bytes) up to byte 500, where a lone 0xE9 stands;
  // and valid text whose last sequence is cut short at byte 600.
  const badAt500 = Buffer.concat([Buffer.from('é'.repeat(250)), Buffer.from([0xE9]), Buffer.from(' more text\n')]);
  const cutShort = Buffer.concat([Buffer.from('x'.repeat(600)), Buffer.from([0xE6, 0x9D])]);
  const cases = [
    // encoding chosen, file, what the page says, the command's options and input
    ['auto', utf8, 'Read as UTF-8: it is valid UTF-8.', ['-u'], utf8],
    ['auto', latin, 'Read as 8-bit: it is not valid UTF-8 (from byte 3 on).', [], latin],
    // The note names the first bad byte, not the start of the slice it is in.
    ['auto', badAt500, 'Read as 8-bit: it is not valid UTF-8 (from byte 500 on).', [], badAt500],
    ['auto', cutShort, 'Read as 8-bit: it is not valid UTF-8 (from byte 600 on).', [], cutShort],
    ['auto', utf16, 'Read as UTF-16LE: it starts with a UTF-16 byte-order mark.', [], utf16],
    ['8-bit', utf8, 'Read as 8-bit: as chosen.', [], utf8],
    ['UTF-8', latin, 'Read as UTF-8: as chosen.', ['-u'], latin],
    ['UTF-16', Buffer.from('H\0i\0'), 'Read as UTF-16LE: as chosen; it has no byte-order mark, so little-endian is assumed.',
      [], Buffer.from('\xFF\xFEH\0i\0', 'latin1')],
    ['8-bit', utf16, 'Read as UTF-16LE: it starts with a UTF-16 byte-order mark, which always decides.', [], utf16],
  ];
  try {
    for (const [encoding, bytes, note, args, input] of cases) {
      const name = `${encoding}-${bytes.length}.txt`;
      await chooseText(name, bytes);
      // The menu is the file's: it is offered once one is chosen, and a
      // change converts the file again.
      assert.equal(await page.isDisabled('#encoding'), false);
      if (await page.inputValue('#encoding') !== encoding) {
        await page.$eval('#summary', (summary) => { summary.textContent = ''; });
        await page.selectOption('#encoding', encoding);
        await page.waitForFunction((file) => document.getElementById('summary').textContent.startsWith(`${file}:`), name);
      }
      assert.equal(await text('#encoding-note'), note, name);
      assert.deepEqual((await download()).bytes, native('text2macro', input, args).stdout, name);
    }
  } finally {
    await page.selectOption('#encoding', 'auto');
  }
});

test('a file dropped anywhere goes where it belongs: a macro, known by its signature, to the check', async () => {
  // A damaged macro dropped on the text area is checked, not converted.
  const name = 'release_not_down.macro';
  const damaged = readFileSync(join(fixtures, 'macros', name));
  await dropFile('#text', name, damaged);
  await page.waitForFunction(() => document.getElementById('check-sentence').textContent.includes('not a good macro'));
  const expected = native('macro2text', Buffer.alloc(0), [name], join(fixtures, 'macros'));
  assert.equal(expected.status, 1);
  assert.equal(await text('#check-sentence'), 'release_not_down.macro is not a good macro. A key is released that is not down: B (group 1, line 4).');
  assert.equal(`${await text('#check-line')}\n`, expected.stderr);
  assert.equal(await text('#check-text'), expected.stdout.toString('latin1'));

  // A text named .macro dropped on the check is a text.
  await dropFile('#check-section', 'notes.macro', Buffer.from('Not a macro\n'));
  await page.waitForFunction(() => document.getElementById('summary').textContent.startsWith('notes.macro:'));
  assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from('Not a macro\n'), ['-u']).stdout);
});

test('each problem of a macro in a plain sentence, with the command\'s line beneath', async () => {
  const sentences = {
    'short_header.macro': 'too short to be a key macro',
    'wrong_signature.macro': 'This is not a key macro',
    'partial_record.macro': 'The file was cut short',
    'press_while_down.macro': 'is pressed while',
    'ends_in_lower_case.macro': 'it was most likely cut short',
    'ends_with_shift.macro': 'right after a stroke of shift',
    'no_key_there.macro': 'a key that the keyboard does not have',
  };
  for (const [name, words] of Object.entries(sentences)) {
    await checkMacro(name, readFileSync(join(fixtures, 'macros', name)));
    assert.match(await text('#check-sentence'), new RegExp(words), name);
    const expected = native('macro2text', Buffer.alloc(0), ['--check', name], join(fixtures, 'macros'));
    assert.equal(`${await text('#check-line')}\n`, expected.stderr, name);
  }
  await page.screenshot({ path: join(screenshots, 'check-failed-1366.png'), fullPage: true });
  // A good macro of one stroke types one character.
  const one = Buffer.concat([SIGNATURE, native('text2macro', Buffer.from('H')).stdout.subarray(16)]);
  await checkMacro('one.macro', one);
  assert.equal(await text('#check-sentence'), 'one.macro is a good macro: it types 1 character.');
  assert.equal(await visible('#check-line'), false);
});

test('a replay shows the macro key by key and stops on the faulty record with the key marked', async () => {
  const name = 'press_while_down.macro';
  const bytes = readFileSync(join(fixtures, 'macros', name));
  await checkMacro(name, bytes);
  await page.click('#replay-checked');
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The header is good'));
  await page.click('#replay-step');
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('Record 1,'));
  // The first record presses a key: it is down on the picture.
  const first = bytes.readUInt32LE(20);
  assert.equal(await page.$$eval('#keyboard .kb-down', (keys) => keys.map((key) => key.id).join()),
    `key-${(first >>> 16) & 0xFF}-${31 - Math.clz32(first & 0xFFFF)}`);
  await page.selectOption('#replay-speed', '200');
  await page.click('#replay-play');
  await page.waitForSelector('#replay-problem:not([hidden])');
  const expected = native('macro2text', bytes);
  const problem = await text('#replay-problem');
  assert.ok(problem.endsWith(`(${expected.stderr.trim().replace('standard input', name)})`), problem);
  assert.ok((await page.$$eval('#keyboard .kb-fault', (keys) => keys.length)) >= 1);
  assert.equal(await text('#replay-text'), expected.stdout.toString('latin1'));
  assert.equal(await page.isDisabled('#replay-play'), true);
  await page.screenshot({ path: join(screenshots, 'replay-1366.png'), fullPage: true });

  // The typed text's macro plays to its end, typing the text.
  await typeText('Hi!\n');
  await page.click('#replay-macro');
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The header is good'));
  // A screen reader hears where the replay rests, not each of its records.
  await page.evaluate(() => {
    window.spoken = [];
    new MutationObserver(() => window.spoken.push(document.getElementById('replay-said').textContent))
      .observe(document.getElementById('replay-said'), { childList: true, characterData: true, subtree: true });
  });
  await page.click('#replay-play');
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The end'));
  assert.equal(await text('#replay-text'), 'Hi!\n');
  assert.equal(await page.$$eval('#keyboard .kb-down, #keyboard .kb-fault', (keys) => keys.length), 0);
  const spoken = await page.evaluate(() => window.spoken);
  assert.deepEqual(spoken, [await text('#replay-status')], 'the live region speaks once, at the end');
});

// Sends the worker a request of its own (the check of a tiny macro) and
// waits for its answer: every request before it has then been answered or
// dropped. It changes nothing the conversion shows.
async function flushWorker() {
  await checkMacro('flush.macro', Buffer.concat([SIGNATURE, native('text2macro', Buffer.from('A')).stdout.subarray(16)]));
}

test('a new request replaces the old at once, and Cancel stops one', async () => {
  const line = 'It was the best of times; it was the "worst" of times_ (100%).\n';
  const big = Buffer.from(line.repeat(Math.ceil((24 << 20) / line.length)));
  await typeText('old text');
  await page.setInputFiles('#text-file', { name: 'big.txt', mimeType: 'text/plain', buffer: big });
  await page.waitForSelector('#progress-box:not([hidden])');
  assert.equal(await page.inputValue('#text'), '', 'the typed text gives way to the file');
  assert.equal(await visible('#download'), false, 'no stale download while a file converts');
  assert.match(await text('#progress-text'), /read|Reading/);
  // Typing now replaces the file: its input is cleared and the status says so.
  await page.fill('#text', 'new text');
  await page.waitForFunction(() => document.getElementById('summary').textContent.startsWith('The typed text:'));
  assert.equal(await page.$eval('#text-file', (input) => input.files.length), 0);
  // The worker takes requests in turn: once a later one is answered, the
  // file's job is over, and any answer of it would have come first.
  await flushWorker();
  assert.ok((await text('#summary')).startsWith('The typed text: 8 characters'), 'the file\'s result came after all');
  assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from('new text'), ['-u']).stdout);

  await page.setInputFiles('#text-file', { name: 'big.txt', mimeType: 'text/plain', buffer: big });
  await page.waitForSelector('#progress-box:not([hidden])');
  await page.screenshot({ path: join(screenshots, 'working-1366.png'), fullPage: true });
  await page.click('#cancel');
  assert.equal(await text('#summary'), 'Cancelled: big.txt was not converted.');
  assert.equal(await text('#source'), '', 'no note says that results are about the cancelled file');
  await page.screenshot({ path: join(screenshots, 'cancelled-1366.png'), fullPage: true });
  // An option changed after Cancel converts nothing: the cancelled file is not
  // taken up again (a conversion would say so at once, in the change's handler).
  await page.click('#translit');
  assert.equal(await text('#summary'), 'Cancelled: big.txt was not converted.');
  assert.equal(await visible('#progress-box'), false);
  await page.click('#translit');
  await flushWorker();
  assert.equal(await text('#summary'), 'Cancelled: big.txt was not converted.');
  assert.equal(await visible('#download'), false);
});

// The names of the files in the origin's private storage, as `tab` sees them.
const storedFiles = (tab) => tab.evaluate(async () => {
  const names = [];
  for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
  return names.sort();
});

// The files of the origin's storage with their sizes: { name: size }.
const storedSizes = (tab) => tab.evaluate(async () => {
  const found = {};
  for await (const [name, handle] of (await navigator.storage.getDirectory()).entries()) found[name] = (await handle.getFile()).size;
  return found;
});

async function openTab() {
  const tab = await context.newPage();
  tab.on('pageerror', (error) => assert.fail(`error in the second tab: ${error.message}`));
  await tab.goto(`${origin}/index.html`);
  return tab;
}

async function convertIn(tab, name, buffer) {
  await tab.setInputFiles('#text-file', { name, mimeType: 'text/plain', buffer });
  await tab.waitForFunction((file) => document.getElementById('summary').textContent.startsWith(`${file}:`), name);
}

test('two tabs keep their own macros: a conversion in one never spoils the other\'s', async () => {
  // Both large enough to go to the origin's storage.
  const textA = Buffer.from('Tab A: a text_ with "quotes".\n'.repeat(70000));
  const textB = Buffer.from('Tab B.\n'.repeat(300000));
  await convertIn(page, 'a.txt', textA);
  const other = await openTab();
  try {
    await convertIn(other, 'b.txt', textB);
    const [file] = await Promise.all([other.waitForEvent('download'), other.click('#download')]);
    assert.ok(readFileSync(await file.path()).equals(native('text2macro', textB, ['-u']).stdout), 'the second tab\'s macro');
    // The first tab's macro is still there, whole, to download and to replay.
    assert.ok((await download()).bytes.equals(native('text2macro', textA, ['-u']).stdout), 'the first tab\'s macro');
    await page.click('#replay-macro');
    await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The header is good'));
    await page.click('#replay-step');
    await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('Record 1,'));
  } finally {
    await other.close();
  }
});

test('the files of a closed tab are removed when a tab starts, and a live tab\'s never', async () => {
  const input = Buffer.from('Closed tab.\n'.repeat(200000));
  const macroSize = native('text2macro', input, ['-u']).stdout.length;
  const closing = await openTab();
  await convertIn(closing, 'c.txt', input);
  // Its worker removed what closed tabs left before it converted: what is
  // there now is the live tabs', and the closing tab's macro, known by its size.
  const sizes = await storedSizes(page);
  const closingFiles = Object.keys(sizes).filter((name) => sizes[name] === macroSize);
  assert.equal(closingFiles.length, 1, 'the closing tab\'s macro is in storage');
  const live = Object.keys(sizes).filter((name) => name !== closingFiles[0]);
  await closing.close();
  const starting = await openTab();
  try {
    // The new tab's worker removes what no live tab holds, before it is ready.
    await page.waitForFunction(async (gone) => {
      for await (const name of (await navigator.storage.getDirectory()).keys()) if (name === gone) return false;
      return true;
    }, closingFiles[0]);
    const after = await storedFiles(page);
    for (const name of live) assert.ok(after.includes(name), `${name} of a live tab is kept`);
  } finally {
    await starting.close();
  }
});

test('a tab closed while another tab is open has its files removed at once, by that tab', async () => {
  const input = Buffer.from('Closed while watched.\n'.repeat(100000));
  const macroSize = native('text2macro', input, ['-u']).stdout.length;
  const closing = await openTab();
  await convertIn(closing, 'w.txt', input);
  const [closingFile] = Object.entries(await storedSizes(page)).filter(([, size]) => size === macroSize).map(([name]) => name);
  assert.ok(closingFile, 'the closing tab\'s macro is in storage');
  // A large conversion here sees the other tab's file, alive, and waits on its lock.
  await convertIn(page, 'here.txt', Buffer.from('This tab.\n'.repeat(150000)));
  await closing.close();
  await page.waitForFunction(async (gone) => {
    for await (const name of (await navigator.storage.getDirectory()).keys()) if (name === gone) return false;
    return true;
  }, closingFile);
  assert.ok((await download()).bytes.equals(native('text2macro', Buffer.from('This tab.\n'.repeat(150000)), ['-u']).stdout),
    'this tab\'s own macro is kept');
});

test('a macro that does not fit in the browser\'s storage ends with a sentence and no download', async () => {
  // As in a private window, where the origin may store little.
  const devtools = await context.newCDPSession(page);
  await devtools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 4 << 20 });
  try {
    const input = Buffer.from('No room.\n'.repeat(200000));
    await page.setInputFiles('#text-file', { name: 'noroom.txt', mimeType: 'text/plain', buffer: input });
    await page.waitForFunction(() => document.getElementById('summary').textContent.startsWith('noroom.txt could not be converted'));
    assert.equal(await text('#summary'), 'noroom.txt could not be converted: the browser has no room left for its ' +
      'macro in this page\'s storage (a private window lets a page store little)');
    assert.equal(await visible('#download'), false);
    assert.equal(await visible('#replay-macro'), false);
  } finally {
    await devtools.send('Storage.overrideQuotaForOrigin', { origin });
    await devtools.detach();
  }
});

test('a 10 MiB text converts off the main thread, with progress, and the page stays responsive', async () => {
  const line = 'It was the best of times; it was the "worst" of times_ (100%).\n';
  const input = Buffer.from(line.repeat(Math.ceil((10 << 20) / line.length)));
  await page.setInputFiles('#text-file', { name: 'big.txt', mimeType: 'text/plain', buffer: input });
  let slowest = 0;
  while (!(await visible('#download'))) {
    const started = Date.now();
    await page.evaluate(() => document.getElementById('progress-text').textContent);
    slowest = Math.max(slowest, Date.now() - started);
    await page.waitForTimeout(20);
  }
  assert.ok(slowest < 1000, `the page took ${slowest} ms to answer`);
  assert.match(await text('#size-note'), /times the size of the text/);
  const expected = native('text2macro', input);
  const macro = await download();
  assert.equal(macro.name, 'big.macro');
  assert.ok(macro.bytes.equals(expected.stdout), 'the macro differs from the command\'s');
});

test('a macro larger than 2 GB is checked to its end, as macro2text checks it', async () => {
  // Strokes of H and i over and over, then half a record: the problem is past 2^31.
  const strokes = native('text2macro', Buffer.from('Hi'.repeat(4096))).stdout.subarray(16, -32);
  const path = join(work, 'huge.macro');
  const fd = openSync(path, 'w');
  writeSync(fd, SIGNATURE);
  let size = SIGNATURE.length;
  while (size < 2 ** 31 + (64 << 20)) size += writeSync(fd, strokes);
  writeSync(fd, Buffer.from([1, 0, 0, 0x80]));
  closeSync(fd);
  await page.setInputFiles('#macro-file', path);
  await page.waitForFunction(() => /good macro/.test(document.getElementById('check-sentence').textContent), null, { timeout: 120000 });
  const expected = spawnSync(join(process.env.NATIVE, 'macro2text'), ['--check', path], { encoding: 'latin1' });
  assert.equal(`${await text('#check-line')}\n`, expected.stderr.replace(path, 'huge.macro'));
  assert.ok(expected.stderr.includes(`offset ${size}:`));
  // The replay goes straight to the fault, past 2^31, and can step from a record number.
  await page.click('#replay-checked');
  await page.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
  await page.click('#replay-fault');
  await page.waitForFunction(() => !document.getElementById('replay-problem').hidden, null, { timeout: 120000 });
  // The fault names its record, as Go to record counts them, and its byte.
  const faultRecord = Math.floor((size - 16) / 8) + 1;
  assert.equal(await text('#replay-status'), `Stopped at record ${faultRecord.toLocaleString('en')}, byte ${size.toLocaleString('en')}.`);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-restart',
    'To the fault, disabled by the end it reaches, hands the focus to From the start');
  assert.match(await text('#replay-problem'), new RegExp(`offset ${size}: `));
  await page.screenshot({ path: join(screenshots, 'replay-fault-1366.png'), fullPage: false });
  await page.click('#replay-restart');
  await page.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
  const number = Math.floor((size - 16) / 8) - 1;  // the last whole record but one
  await page.fill('#replay-number', String(number));
  await page.click('#replay-go');
  await page.waitForFunction((n) => document.getElementById('replay-status').textContent.startsWith(`At record ${n.toLocaleString('en')} of`),
    number, { timeout: 120000 });
  await page.click('#replay-step');
  await page.waitForFunction((n) => document.getElementById('replay-status').textContent.startsWith(`Record ${n.toLocaleString('en')}, byte`),
    number, { timeout: 30000 });
  rmSync(path);
});

test('the table lists each character once, as text2macro --summary does: how many times and where it first stands', async () => {
  const typed = 'a_b_\nc_é\n';
  await typeText(typed);
  const rows = await page.$$eval('#places tbody tr', (all) => all.map((row) => [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual(rows, [['_', 'U+005F', '3', '1:2', 'skipped'], ['é', 'U+00E9', '1', '2:3', 'skipped']]);
  assert.equal(await text('#skipped-count'), '4');
  assert.deepEqual(await page.$$eval('#marked mark', (marks) => marks.map((mark) => mark.textContent)), ['_', '_', '_', 'é']);
  const summary = Buffer.from(native('text2macro', Buffer.from(typed), ['-u', '-s']).stderr, 'latin1').toString('utf8');
  assert.equal(summary, 'Unknown code: _ <-> 005Fh, 3 times, first at 1:2\nUnknown code: é <-> 00E9h, 1 time, first at 2:3\n');
});

test('the example shows a character skipped and characters typed as the nearest', async () => {
  // The summary of the test before cannot be taken for the example's.
  await page.$eval('#summary', (summary) => { summary.textContent = ''; });
  await page.click('#example');
  try {
    await page.waitForFunction(() => document.getElementById('summary').textContent.startsWith('The typed text:'));
    assert.equal(await page.isChecked('#translit'), true);
    assert.notEqual(await text('#skipped-count'), '0');
    assert.notEqual(await text('#replaced-count'), '0');
    const happened = await page.$$eval('#places tbody tr', (rows) => rows.map((row) => row.cells[4].textContent));
    assert.ok(happened.includes('skipped') && happened.includes('typed as “e”'), happened.join(', '));
    await page.screenshot({ path: join(screenshots, 'example-1366.png'), fullPage: true });
    // The next text has the box as the user left it before the example.
    await typeText('the next text');
    assert.equal(await page.isChecked('#translit'), false);
    assert.deepEqual((await download()).bytes, native('text2macro', Buffer.from('the next text'), ['-u']).stdout);
  } finally {
    await page.uncheck('#translit');
    await flushWorker();
  }
});

test('a mark sits on its character, in accented, Cyrillic and Greek text alike', async () => {
  await typeText('Zoë ёж Ωμέγα naïve');
  const offsets = await page.$$eval('#marked mark', (marks) => marks.map((mark) => {
    const range = document.createRange();
    range.selectNodeContents(mark);
    const glyph = range.getClientRects()[0];
    const box = mark.getClientRects()[0];
    return [mark.textContent, Math.abs(glyph.left - box.left), Math.abs(glyph.right - box.right)];
  }));
  assert.equal(offsets.length, 9);
  for (const [character, left, right] of offsets) assert.ok(left < 0.5 && right < 0.5, `${character}: ${left}, ${right}`);
});

test('characters are counted alike in UTF-8 and UTF-16: a pair is one character', async () => {
  const words = 'Grüße 😀 ok\n';
  const utf16 = Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(words, 'utf16le')]);
  await chooseText('eight.txt', Buffer.from(words));
  const eight = (await text('#summary')).match(/: ([\d,]+) characters/)[1];
  const table = () => page.$$eval('#places tbody tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  const eightRows = await table();
  const eightMarks = await page.$$eval('#marked mark', (marks) => marks.map((mark) => mark.textContent));
  const eightSkipped = await text('#skipped-count');
  await chooseText('sixteen.txt', utf16);
  assert.equal((await text('#summary')).match(/: ([\d,]+) characters/)[1], eight);
  assert.equal(eight, String([...words].length));
  // The table, the count and the marks: a pair is one character, never halves.
  assert.deepEqual(await table(), eightRows);
  assert.equal(await text('#skipped-count'), eightSkipped);
  assert.deepEqual(await page.$$eval('#marked mark', (marks) => marks.map((mark) => mark.textContent)), eightMarks);
  assert.ok(eightRows.some((row) => row[0] === '😀' && row[1] === 'U+1F600'), JSON.stringify(eightRows));
  // Different characters of one first half stay apart, each counted.
  const emoji = Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from('😀 😁 😀 🙂 x\n', 'utf16le')]);
  await chooseText('emoji.txt', emoji);
  assert.deepEqual((await table()).map((row) => [row[1], row[2]]), [['U+1F600', '2'], ['U+1F601', '1'], ['U+1F642', '1']]);
  assert.equal(await text('#places-size'), '3 different characters, 4 times in all.');
});

test('an 8-bit file is read in one pass from its first byte beyond ASCII', async () => {
  const bytes = Buffer.concat([Buffer.from('a'.repeat(300)), Buffer.from([0xE9, 0x93]), Buffer.from('Zo\xEB', 'latin1')]);
  await chooseText('latin.txt', bytes);
  assert.equal(await text('#encoding-note'), 'Read as 8-bit: it is not valid UTF-8 (from byte 300 on).');
  assert.deepEqual((await download()).bytes, native('text2macro', bytes).stdout);
});

test('on a phone the results come into view when they are ready', async () => {
  await page.setViewportSize({ width: 375, height: 740 });
  try {
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: join(screenshots, 'top-375.png') });
    await chooseText('letter.txt', readFileSync(join(fixtures, 'inputs', 'x_underscore_y.in')));
    const top = await page.$eval('#macro-heading', (heading) => heading.getBoundingClientRect().top);
    assert.ok(top > -1 && top < 740, `the results are at ${top}`);
    // The keys keep at least the page's text size; the picture scrolls sideways.
    const sizes = await page.evaluate(() => {
      const picture = document.querySelector('#keyboard svg:not(.kb-pinned)');
      const scale = picture.getBoundingClientRect().width / picture.viewBox.baseVal.width;
      const size = (selector) => scale * parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
      const box = document.getElementById('keyboard');
      return {
        text: parseFloat(getComputedStyle(document.body).fontSize),
        letter: size('#key-2-0 .kb-alone'),
        shifted: size('.kb-shifted'),
        legend: size('.kb-note'),
        key: document.querySelector('#key-2-0 rect').getBoundingClientRect().width,
        button: document.getElementById('example').getBoundingClientRect().height,
        scrolls: box.scrollWidth > box.clientWidth,
      };
    });
    assert.ok(sizes.letter >= sizes.text, `letters of ${sizes.letter} px beside text of ${sizes.text} px`);
    assert.ok(sizes.shifted >= 12 && sizes.legend >= 12, `shifted characters ${sizes.shifted} px, legend ${sizes.legend} px`);
    assert.ok(sizes.key >= sizes.button, `keys of ${sizes.key} px beside buttons of ${sizes.button} px`);
    assert.ok(sizes.scrolls, 'the keyboard scrolls sideways');
    // Scrolled to its right end, the keyboard keeps its group labels in view,
    // and its note is a paragraph that fits the screen.
    const pinned = await page.evaluate(() => {
      const box = document.getElementById('keyboard');
      box.scrollLeft = box.scrollWidth;
      const frame = box.getBoundingClientRect();
      const labels = [...box.querySelectorAll('.kb-pinned .kb-group')].map((label) => {
        const at = label.getBoundingClientRect();
        return { text: label.textContent, inside: at.left >= frame.left - 0.5 && at.right <= frame.right + 0.5 };
      });
      const note = document.getElementById('keyboard-note').getBoundingClientRect();
      box.scrollLeft = 0;
      return { labels, note: [note.left, note.right, window.innerWidth] };
    });
    assert.deepEqual(pinned.labels.map((label) => label.text), ['group 3', 'group 2', 'group 1', 'group 0']);
    assert.ok(pinned.labels.every((label) => label.inside), JSON.stringify(pinned.labels));
    assert.ok(pinned.note[0] >= 0 && pinned.note[1] <= pinned.note[2], `the note spans ${pinned.note}`);
    assert.match(await text('#keyboard-note'), /^Small blue character: typed by a stroke of shift/);
    const table = await page.$eval('#places', (places) => [places.parentElement.scrollWidth, places.parentElement.clientWidth]);
    assert.ok(table[0] <= table[1], `the table of characters fits the width: ${table}`);
    await page.screenshot({ path: join(screenshots, 'file-375.png'), fullPage: false });
    await expectAccessible('the phone size');
    await page.click('#replay-macro');
    await page.click('#replay-play');
    await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The end'));
    await page.screenshot({ path: join(screenshots, 'replay-375.png'), fullPage: false });
  } finally {
    await page.setViewportSize({ width: 1366, height: 900 });
  }
});

// Opens the page in a tab of its own whose worker cannot load the core
// until `release()`; resolves once the page is up and its worker waits.
async function openWithCoreHeld(width) {
  let arrived;
  const gate = { held: [], arrived: null };
  const waiting = new Promise((resolve) => { arrived = resolve; });
  gate.arrived = arrived;
  workerCoreGate = gate;
  const tab = await context.newPage();
  tab.on('pageerror', (error) => assert.fail(`error in the tab: ${error.message}`));
  await tab.setViewportSize({ width, height: width < 500 ? 740 : 900 });
  await tab.goto(`${origin}/index.html`);
  await tab.waitForSelector('#keyboard .kb-key');
  await waiting;
  const release = () => {
    workerCoreGate = null;
    for (const answer of gate.held.splice(0)) answer();
  };
  return { tab, release };
}

test('a request in the page\'s first moments waits for the core and is answered, at both widths', async () => {
  for (const width of [1366, 375]) {
    const { tab, release } = await openWithCoreHeld(width);
    try {
      // Clicked and typed while the worker is still loading its core.
      await tab.click('#example');
      assert.equal(await tab.textContent('#summary'), 'Converting the typed text…');
      // Edited too: its request leaves the page (the summary says so again)
      // while the core is still held.
      await tab.evaluate(() => {
        window.requestsSent = 0;
        new MutationObserver(() => { window.requestsSent += 1; })
          .observe(document.getElementById('summary'), { childList: true, characterData: true, subtree: true });
      });
      await tab.focus('#text');
      await tab.keyboard.type('x');
      await tab.waitForFunction(() => window.requestsSent > 0);
      const typed = await tab.inputValue('#text');
      assert.ok(typed.includes('x'));
      // The edited text, without the example's nearest characters: its
      // answer comes last, whenever its request left the page.
      const expected = native('text2macro', Buffer.from(typed), ['-u']).stdout;
      const types = native('macro2text', expected).stdout.toString('latin1');
      release();
      await tab.waitForFunction((shown) => document.getElementById('typed').textContent === shown, types);
      const [file] = await Promise.all([tab.waitForEvent('download'), tab.click('#download')]);
      assert.deepEqual(readFileSync(await file.path()), expected);
    } finally {
      release();
      await tab.close();
    }
  }
});

test('at 375 px nothing is wider than the screen but the keyboard\'s own box', async () => {
  const { tab, release } = await openWithCoreHeld(375);
  release();
  const overflow = () => tab.evaluate(() => {
    const wide = [...document.querySelectorAll('body *')].filter((element) => {
      if (element.closest('#keyboard')) return false;
      const box = element.getBoundingClientRect();
      return box.width > 0 && (box.right > window.innerWidth + 0.5 || box.left < -0.5);
    }).map((element) => element.id || element.tagName);
    return { page: document.documentElement.scrollWidth, screen: window.innerWidth, wide };
  });
  try {
    const states = [];
    states.push(['empty', await overflow()]);
    await tab.check('#translit');
    await tab.fill('#text', 'Щука “naïve” — ½ 😀 and a long line of text without any break at all_____________________');
    await tab.waitForFunction(() => document.getElementById('summary').textContent.startsWith('The typed text:'));
    await tab.selectOption('#language', 'uk');
    await tab.waitForFunction(() => document.getElementById('summary').textContent.startsWith('The typed text:'));
    states.push(['the nearest characters, a language', await overflow()]);
    await tab.click('#replay-macro');
    await tab.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
    states.push(['a replay', await overflow()]);
    for (const [state, found] of states) {
      assert.ok(found.page <= found.screen, `${state}: the page is ${found.page} px wide on a screen of ${found.screen}`);
      assert.deepEqual(found.wide, [], `${state}: wider than the screen`);
    }
    await tab.screenshot({ path: join(screenshots, 'options-375.png'), fullPage: true });
  } finally {
    await tab.close();
  }
});

test('keyboard users keep their place: the replay\'s buttons hand the focus on', async () => {
  await typeText('Focus, then play.\n');
  await page.focus('#replay-macro');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-play', 'Replay it hands on to Play');
  // A jump holds Play until it is over: Play cannot start a replay that nothing drives.
  assert.equal(await page.evaluate(() => {
    document.getElementById('replay-end').focus();
    document.getElementById('replay-end').click();
    return document.getElementById('replay-play').disabled;
  }), true);
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('The end'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-restart', 'To the end hands on to From the start');
  assert.equal(await page.isDisabled('#replay-end'), true);

  const name = 'press_while_down.macro';
  await checkMacro(name, readFileSync(join(fixtures, 'macros', name)));
  await page.focus('#replay-checked');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
  await page.focus('#replay-fault');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#replay-problem:not([hidden])');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-restart', 'To the fault hands on to From the start');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /header is good/.test(document.getElementById('replay-status').textContent));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'replay-play', 'From the start hands on to Play');
});

test('the page has its own dark background, and axe finds nothing in dark mode either', async () => {
  await page.emulateMedia({ colorScheme: 'dark' });
  try {
    const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    assert.equal(background, 'rgb(18, 18, 18)');
    await expectAccessible('dark mode, as the last test left the page');
    await typeText('Dark: “naïve” 😀_\n');
    await expectAccessible('dark mode with results');
    const name = 'press_while_down.macro';
    await page.setInputFiles('#macro-file', { name, mimeType: 'application/octet-stream', buffer: readFileSync(join(fixtures, 'macros', name)) });
    await page.waitForFunction(() => /not a good macro/.test(document.getElementById('check-sentence').textContent));
    await expectAccessible('dark mode with a problem');
    await page.screenshot({ path: join(screenshots, 'dark-1366.png'), fullPage: true });
  } finally {
    await page.emulateMedia({ colorScheme: 'light' });
  }
});

test('the language menu and the encoding menu say why they wait', async () => {
  await typeText('plain');
  assert.equal(await page.isDisabled('#language'), true);
  assert.match(await text('#language-hint'), /^Turn on the nearest characters to choose/);
  assert.equal(await page.isDisabled('#encoding'), true, 'a typed text is UTF-8: no encoding to choose');
  assert.equal(await visible('#encoding-hint'), true);
  await page.check('#translit');
  try {
    assert.match(await text('#language-hint'), /^Without a choice, Cyrillic is spelled as Russian/);
    await chooseText('chosen.txt', Buffer.from('a file'));
    assert.equal(await page.isDisabled('#encoding'), false);
    assert.equal(await visible('#encoding-hint'), false);
  } finally {
    await page.uncheck('#translit');
    await flushWorker();
  }
});

test('a big conversion shows its work in view, also on a phone: the words, then the bar, then Cancel', async () => {
  await page.setViewportSize({ width: 375, height: 740 });
  try {
    await page.evaluate(() => window.scrollTo(0, 0));
    const line = 'A line of a big text, long enough to take a while.\n';
    await page.setInputFiles('#text-file', { name: 'big-phone.txt', mimeType: 'text/plain',
      buffer: Buffer.from(line.repeat(Math.ceil((24 << 20) / line.length))) });
    await page.waitForSelector('#progress-box:not([hidden])');
    const boxes = await page.evaluate(() => ['summary', 'progress-text', 'progress', 'cancel'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { id, top: box.top, bottom: box.bottom };
    }));
    for (const box of boxes) assert.ok(box.top >= 0 && box.bottom <= 740, `${box.id} in view: ${box.top} to ${box.bottom}`);
    for (let i = 1; i < boxes.length; ++i) assert.ok(boxes[i - 1].bottom <= boxes[i].top, JSON.stringify(boxes));
    await page.screenshot({ path: join(screenshots, 'working-375.png') });
    await page.click('#cancel');
    assert.equal(await text('#source'), '');
  } finally {
    await page.setViewportSize({ width: 1366, height: 900 });
  }
});

test('once loaded, the page works offline', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // now under the service worker, which fills its cache
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  try {
    await page.reload();
    await typeText('Offline!');
    assert.equal(await text('#typed'), 'Offline!');
  } finally {
    await context.setOffline(false);
  }
});
