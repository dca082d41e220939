// The page against the commands and against the browser's own floor on the
// same files: the time to a macro ready to download for a text of each size
// given, the peak memory of all of Chromium's processes meanwhile, the time
// to check the macro, and the longest frame while typing in a 2 MB text. Run by bench/page.sh, which
// builds what it needs; prints a Markdown table.
//
//   node bench/page.mjs SITE NATIVE_DIR CHROMIUM WORK TEXT...
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, nativeDir, chromiumPath, workDir, ...texts] = process.argv.slice(2);
const { chromium } = await import(pathToFileURL(process.env.PLAYWRIGHT_CORE));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css' };

// The best of three runs of a native command, from and to files.
function nativeSeconds(command, args, input, output) {
  let best = Infinity;
  for (let run = 0; run < 3; ++run) {
    const inFd = openSync(input, 'r');
    const outFd = openSync(output, 'w');
    const started = process.hrtime.bigint();
    const result = spawnSync(join(nativeDir, command), args, { stdio: [inFd, outFd, 'ignore'] });
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    closeSync(inFd);
    closeSync(outFd);
    if (result.status !== 0) throw new Error(`${command} failed: ${result.status}`);
    best = Math.min(best, seconds);
  }
  return best;
}

// The memory of a process and all its descendants, in bytes: their
// proportional set sizes, in which each shared page counts once in all.
function treeResident(root, descendants = true) {
  const children = new Map();
  const resident = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const status = readFileSync(`/proc/${name}/status`, 'utf8');
      const parent = Number(/PPid:\s+(\d+)/.exec(status)?.[1]);
      const rss = Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${name}/smaps_rollup`, 'utf8'))?.[1] ?? 0) * 1024;
      resident.set(Number(name), rss);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  for (const stack = [root]; stack.length > 0;) {
    const pid = stack.pop();
    total += resident.get(pid) ?? 0;
    if (descendants) stack.push(...(children.get(pid) ?? []));
  }
  return total;
}

// The same textarea alone on a page, for what the browser itself takes.
const BARE_PAGE = '<!doctype html><html lang="en"><title>bare</title><textarea id="text" rows="6" spellcheck="false"></textarea>';

// The browser's floor: a worker of the same origin that only reads the file
// in the page's slices and, given the macro's size after the '#', writes
// that many bytes to the origin's private storage as it reads, as the page's
// worker does; without a size it only reads, as a check does.
const FLOOR_PAGE = `<!doctype html><html lang="en"><title>floor</title><input type="file" id="file"><p id="done" hidden></p>
<script type="module">
const worker = new Worker('/floor-worker.js', { type: 'module' });
document.getElementById('file').addEventListener('change', (event) =>
  worker.postMessage({ file: event.target.files[0], macroSize: Number(location.hash.slice(1)) }));
worker.onmessage = () => { document.getElementById('done').hidden = false; };
</script>`;
const FLOOR_WORKER = `const SLICE = 32 << 20;
const CHUNK = new Uint8Array(2 << 20);
onmessage = async ({ data: { file, macroSize } }) => {
  let root = null;
  let handle = null;
  let access = null;
  if (macroSize > 0) {
    root = await navigator.storage.getDirectory();
    handle = await root.getFileHandle('floor', { create: true });
    access = await handle.createSyncAccessHandle();
    access.truncate(0);
  }
  const read = (at) => (at < file.size ? file.slice(at, Math.min(file.size, at + SLICE)).arrayBuffer() : null);
  let written = 0;
  let next = read(0);
  for (let at = 0; next; at += SLICE) {
    const bytes = new Uint8Array(await next);
    next = read(at + SLICE);
    if (!access) continue;
    const goal = Math.round((macroSize * Math.min(file.size, at + bytes.length)) / file.size);
    while (written < goal) written += access.write(CHUNK.subarray(0, Math.min(CHUNK.length, goal - written)), { at: written });
  }
  if (access) {
    access.flush();
    access.close();
    await handle.getFile();
  }
  postMessage('done');
  if (root) await root.removeEntry('floor');
};`;

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://x').pathname.replace(/\.\./g, '');
  const made = { '/bare.html': ['text/html', BARE_PAGE], '/floor.html': ['text/html', FLOOR_PAGE],
    '/floor-worker.js': ['text/javascript', FLOOR_WORKER] }[path];
  if (made) {
    response.writeHead(200, { 'content-type': made[0] }).end(made[1]);
    return;
  }
  let body;
  try {
    body = readFileSync(join(site, path === '/' ? 'index.html' : path));
  } catch {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': TYPES[extname(path)] ?? 'application/octet-stream' }).end(body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// A fresh profile on disk for each run, as a user's browser has: the page
// writes large macros to the origin's storage, which lives there.
async function withPage(work, pageName = 'index.html') {
  const profile = mkdtempSync(join(workDir, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: ['--no-sandbox', '--disable-gpu'], viewport: { width: 1366, height: 900 },
  });
  // Chromium's processes are this one's descendants: all of them, less this one.
  const chromiumResident = () => treeResident(process.pid) - treeResident(process.pid, false);
  let peak = 0;
  const sampler = setInterval(() => { peak = Math.max(peak, chromiumResident()); }, 100);
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(`${origin}/${pageName}`);
    const value = await work(page);
    peak = Math.max(peak, chromiumResident());
    return { value, peak };
  } finally {
    clearInterval(sampler);
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// In the page: from the file input's change to the element that shows the
// result coming into view, in seconds, without the driver's own delays.
function timeFromChoiceToResult([input, result]) {
  window.timed = new Promise((resolve) => {
    let started = 0;
    document.getElementById(input).addEventListener('change', () => { started = performance.now(); }, { capture: true });
    const element = document.getElementById(result);
    new MutationObserver(() => {
      if (started && !element.hidden) resolve((performance.now() - started) / 1000);
    }).observe(element, { attributes: true });
  });
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;
const seconds = (value) => `${value.toFixed(2)} s`;

// From the file input's change to the result, on the floor page.
async function floorSeconds(file, macroSize) {
  const floor = await withPage(async (page) => {
    await page.evaluate(timeFromChoiceToResult, ['file', 'done']);
    await page.setInputFiles('#file', file);
    return page.evaluate(() => window.timed);
  }, `floor.html#${macroSize}`);
  return floor;
}

console.log('| file | command | browser\'s floor | page | page / floor | page / command | Chromium peak, floor | Chromium peak, page |');
console.log('|---|---|---|---|---|---|---|---|');
for (const text of texts) {
  const macroPath = join(workDir, 'bench.macro');
  const command = nativeSeconds('text2macro', [], text, macroPath);
  const macroSize = statSync(macroPath).size;
  const floor = await floorSeconds(text, macroSize);
  const converted = await withPage(async (page) => {
    await page.evaluate(timeFromChoiceToResult, ['text-file', 'download']);
    await page.setInputFiles('#text-file', text);
    return page.evaluate(() => window.timed);
  });
  console.log(`| convert ${mb(statSync(text).size)} of text (macro ${mb(macroSize)}) | ${seconds(command)} | ${seconds(floor.value)} | ` +
    `${seconds(converted.value)} | ${(converted.value / floor.value).toFixed(2)}x | ${(converted.value / command).toFixed(1)}x | ` +
    `${mb(floor.peak)} | ${mb(converted.peak)} |`);

  const check = nativeSeconds('macro2text', ['--check'], macroPath, '/dev/null');
  const checkFloor = await floorSeconds(macroPath, 0);
  const checked = await withPage(async (page) => {
    await page.evaluate(timeFromChoiceToResult, ['macro-file', 'replay-checked']);
    await page.setInputFiles('#macro-file', macroPath);
    return page.evaluate(() => window.timed);
  });
  console.log(`| check its macro of ${mb(macroSize)} | ${seconds(check)} | ${seconds(checkFloor.value)} | ${seconds(checked.value)} | ` +
    `${(checked.value / checkFloor.value).toFixed(2)}x | ${(checked.value / check).toFixed(1)}x | ${mb(checkFloor.peak)} | ${mb(checked.peak)} |`);
}

// In a private window (a context without a profile on disk) the origin's
// storage lives in memory and is small: what the page says of each text,
// how soon, and Chromium's peak memory meanwhile.
async function privateWindow(text) {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox', '--disable-gpu'] });
  const chromiumResident = () => treeResident(process.pid) - treeResident(process.pid, false);
  let peak = 0;
  const sampler = setInterval(() => { peak = Math.max(peak, chromiumResident()); }, 100);
  try {
    const page = await (await browser.newContext()).newPage();
    await page.goto(`${origin}/index.html`);
    const started = performance.now();
    await page.setInputFiles('#text-file', text);
    await page.waitForFunction(() => !document.getElementById('download').hidden ||
      / could not be converted: /.test(document.getElementById('summary').textContent), null, { timeout: 0 });
    const seconds = (performance.now() - started) / 1000;
    const said = await page.textContent('#summary');
    const offered = await page.isVisible('#download') ? await page.textContent('#download') : null;
    return { seconds, said, offered, peak };
  } finally {
    clearInterval(sampler);
    await browser.close();
  }
}

console.log();
console.log('In a private window:');
for (const text of texts) {
  const trial = await privateWindow(text);
  console.log(`- ${mb(statSync(text).size)} of text, after ${seconds(trial.seconds)} (Chromium peak ${mb(trial.peak)}): ` +
    `${trial.offered ? `offered "${trial.offered}"` : `"${trial.said}"`}`);
}

// Typing in a 2 MB text: the longest frame while 20 characters are typed,
// and the longest time the page's own scripts took in any frame; the same
// on a page that holds nothing but the textarea.
async function typingFrames(pageName) {
  return withPage(async (page) => {
    if (pageName !== 'index.html') await page.goto(`${origin}/${pageName}`);
    const line = 'It was the best of times, it was the worst of times (1859).\n';
    await page.evaluate((text) => {
      const area = document.getElementById('text');
      area.value = text;
      area.dispatchEvent(new Event('input'));
    }, line.repeat(Math.ceil(2e6 / line.length)));
    await page.waitForTimeout(2000);
    await page.evaluate(() => {
      window.longest = { frame: 0, script: 0 };
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.longest.frame = Math.max(window.longest.frame, entry.duration);
          for (const script of entry.scripts) window.longest.script = Math.max(window.longest.script, script.duration);
        }
      }).observe({ type: 'long-animation-frame', buffered: false });
    });
    await page.focus('#text');
    await page.keyboard.press('End');
    for (const character of 'Twenty characters ok') {
      await page.keyboard.type(character);
      await page.waitForTimeout(60);
    }
    await page.waitForTimeout(1500);
    return page.evaluate(() => window.longest);
  });
}
const typing = await typingFrames('index.html');
const bare = await typingFrames('bare.html');
console.log();
console.log('Typing 20 characters at the end of a 2 MB text (frames over 50 ms are counted; 0 means none):');
console.log(`the page: longest frame ${typing.value.frame.toFixed(0)} ms, of which its scripts at most ` +
  `${typing.value.script.toFixed(0)} ms; the textarea alone on a page: longest frame ${bare.value.frame.toFixed(0)} ms.`);
server.close();
