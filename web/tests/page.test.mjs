// The page in a real headless Chromium, served from 127.0.0.1: typed text
// with characters the keyboard lacks, a text file, a 10 MiB file, and a
// damaged macro dropped on it. Every macro it gives is compared byte for byte
// with the native text2macro's, every check with the native macro2text's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { closeSync, mkdtempSync, openSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const site = process.env.SITE;
const fixtures = process.env.FIXTURES;
const work = mkdtempSync(join(tmpdir(), 'text2macro-page-'));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css' };

let server;
let browser;
let page;
let origin;

function native(command, input, args = [], cwd = undefined) {
  writeFileSync(join(work, 'input'), input);
  const fd = openSync(join(work, 'input'), 'r');
  const result = spawnSync(join(process.env.NATIVE, command), args, { stdio: [fd, 'pipe', 'pipe'], cwd, maxBuffer: 1 << 30 });
  closeSync(fd);
  return { stdout: result.stdout, stderr: result.stderr.toString('latin1'), status: result.status };
}

function utf16WithMark(text) {
  const bytes = Buffer.alloc(2 + 2 * text.length);
  bytes.writeUInt16LE(0xfeff, 0);
  for (let i = 0; i < text.length; ++i) bytes.writeUInt16LE(text.charCodeAt(i), 2 + 2 * i);
  return bytes;
}

async function download() {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

async function dropFile(zone, name, bytes) {
  await page.evaluate(({ zone, name, data }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], name));
    document.getElementById(zone).dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { zone, name, data: [...bytes] });
}

before(async () => {
  server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = readFileSync(join(site, path.endsWith('/') ? `${path}index.html` : path));
      response.writeHead(200, { 'content-type': TYPES[extname(path)] ?? 'text/html' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ acceptDownloads: true, viewport: { width: 900, height: 1000 } });
  page.on('pageerror', (error) => assert.fail(`error in the page: ${error.message}`));
  await page.goto(`${origin}/index.html`);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('typed text: the characters without a key, the preview, and the macro of the command', async () => {
  const text = 'Hello, café_world ~ \\ — ok\nSecond line: é!';
  await page.getByLabel('Type or paste a text').fill(text);
  await page.waitForFunction(() => document.getElementById('summary').textContent.includes('key event'));

  const rows = await page.$$eval('#unknown tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
  assert.deepEqual(rows.map((row) => row.slice(0, 3)), [
    ['1', '11', 'U+00E9'], ['1', '12', 'U+005F'], ['1', '19', 'U+007E'], ['1', '21', 'U+005C'],
    ['1', '23', 'U+2014'], ['2', '14', 'U+00E9'],
  ]);
  assert.deepEqual(await page.$$eval('#marked mark', (marks) => marks.map((mark) => mark.textContent)),
    ['é', '_', '~', '\\', '—', 'é']);

  const expected = native('text2macro', utf16WithMark(text));
  const macro = await download();
  assert.equal(macro.name, 'text.macro');
  assert.deepEqual(macro.bytes, expected.stdout);
  const summary = await page.textContent('#summary');
  assert.ok(summary.startsWith(`${(expected.stdout.length - 16) / 8} key events, ${expected.stdout.length} bytes; 6 characters`), summary);
  assert.equal(await page.textContent('#typed'), native('macro2text', expected.stdout).stdout.toString('latin1'));
  await page.screenshot({ path: process.env.SCREENSHOT, fullPage: true });
});

test('a chosen text file is read byte for byte, as the command reads it', async () => {
  const input = readFileSync(join(fixtures, 'inputs', 'x_underscore_y.in'));
  await page.setInputFiles('#text-file', { name: 'letter.txt', mimeType: 'text/plain', buffer: input });
  await page.waitForFunction(() => document.getElementById('download').textContent === 'Download letter.macro');
  const macro = await download();
  assert.deepEqual(macro.bytes, native('text2macro', input).stdout);
  assert.equal(await page.textContent('#unknown tbody'), '120x5F_');
});

test('a damaged macro dropped on the page gets the problem that macro2text reports', async () => {
  const name = 'release_not_down.macro';
  const bytes = readFileSync(join(fixtures, 'macros', name));
  await dropFile('macro-drop', name, bytes);
  await page.waitForFunction(() => document.getElementById('check-result').textContent !== '');
  const expected = native('macro2text', Buffer.alloc(0), [name], join(fixtures, 'macros'));
  assert.equal(expected.status, 1);
  assert.equal(`${await page.textContent('#check-result')}\n`, expected.stderr);
  assert.equal(await page.textContent('#check-text'), expected.stdout.toString('latin1'));

  const good = readFileSync(join(fixtures, 'macros', 'hello.macro'));
  await page.setInputFiles('#macro-file', { name: 'hello.macro', mimeType: 'application/octet-stream', buffer: good });
  await page.waitForFunction(() => document.getElementById('check-result').className === 'good');
  assert.equal(await page.textContent('#check-text'), 'Hello\n');
});

test('a 10 MiB text converts off the main thread, with progress, and the page stays responsive', async () => {
  const line = 'It was the best of times; it was the "worst" of times_ (100%).\n';
  const input = Buffer.from(line.repeat(Math.ceil((10 << 20) / line.length)));
  await page.setInputFiles('#text-file', { name: 'big.txt', mimeType: 'text/plain', buffer: input });
  // While the worker converts, the page answers at once and shows the progress.
  let sawProgress = false;
  let slowest = 0;
  while (!(await page.textContent('#download')).includes('big.macro')) {
    const started = Date.now();
    sawProgress ||= await page.evaluate(() => !document.getElementById('progress').hidden);
    slowest = Math.max(slowest, Date.now() - started);
    await page.waitForTimeout(20);
  }
  assert.ok(sawProgress, 'no progress bar');
  assert.ok(slowest < 1000, `the page took ${slowest} ms to answer`);
  const expected = native('text2macro', input);
  const macro = await download();
  assert.equal(macro.bytes.length, expected.stdout.length);
  assert.ok(macro.bytes.equals(expected.stdout), 'the macro differs from the command\'s');
});

test('once loaded, the page works offline', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // now under the service worker, which fills its cache
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.context().setOffline(true);
  try {
    await page.reload();
    await page.getByLabel('Type or paste a text').fill('Offline!');
    await page.waitForFunction(() => document.getElementById('summary').textContent.includes('key event'));
    assert.equal(await page.textContent('#typed'), 'Offline!');
  } finally {
    await page.context().setOffline(false);
  }
});
