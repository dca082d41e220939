// The packed npm module as a user gets it: the tarball that the build left,
// installed into a scratch project from the file alone (no registry), used
// by its name from Node, against the native commands reading the same bytes
// on their standard input; and its TypeScript declarations name every export
// it has, and a program in TypeScript compiles against them, strictly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdirSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const project = process.env.SCRATCH;
const tarball = process.env.TARBALL;
rmSync(project, { recursive: true, force: true });
mkdirSync(project, { recursive: true });
writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'scratch', private: true, type: 'module' }));

test('the tarball installs offline and is found by its name', () => {
  const installed = spawnSync(process.env.NPM, ['install', '--offline', '--no-audit', '--no-fund', '--cache',
    join(project, '.npm-cache'), tarball], { cwd: project, encoding: 'utf8' });
  assert.equal(installed.status, 0, installed.stderr);
  const manifest = JSON.parse(readFileSync(join(project, 'node_modules', 'text2macro', 'package.json'), 'utf8'));
  assert.equal(manifest.name, 'text2macro');
  assert.deepEqual(readdirSync(join(project, 'node_modules', 'text2macro')).sort(),
    ['LICENSE', 'README.md', 'keymacro.js', 'package.json', 'text2macro.d.ts', 'text2macro.mjs', 'text2macro.words']);
});

// A script of the scratch project: what convert() and play() give for a file.
const script = `
import { readFileSync, writeFileSync } from 'node:fs';
import { convert, play } from 'text2macro';
const [input, output, optionsJson] = process.argv.slice(2);
const { macro, reports } = convert(readFileSync(input), JSON.parse(optionsJson));
const { text, problem } = play(macro);
writeFileSync(output, JSON.stringify({ macro: [...macro], reports: [...reports], text, problem: problem && problem.message }));
`;

function run(command, input, args) {
  const fd = openSync(input, 'r');
  const result = spawnSync(join(process.env.NATIVE, command), args, { stdio: [fd, 'pipe', 'pipe'], maxBuffer: 1 << 30 });
  closeSync(fd);
  return result;
}

test('convert() and play() of the installed package equal the commands', () => {
  writeFileSync(join(project, 'use.mjs'), script);
  // The texts, and macros fed back as texts by mistake.
  const inputs = ['inputs', 'macros'].flatMap((folder) =>
    readdirSync(join(process.env.FIXTURES, folder)).map((name) => join(process.env.FIXTURES, folder, name)));
  const optionSets = [[{}, []], [{ utf8: true, translit: true, lineNumbers: true }, ['-u', '-t', '-n']],
    [{ utf8: true, language: 'uk', summary: true }, ['-u', '-l', 'uk', '-s']]];
  for (const input of inputs) {
    const name = basename(input);
    for (const [options, args] of optionSets) {
      const output = join(project, 'out.json');
      const used = spawnSync(process.execPath, [join(project, 'use.mjs'), input, output, JSON.stringify(options)],
        { cwd: project, encoding: 'utf8' });
      assert.equal(used.status, 0, used.stderr);
      const got = JSON.parse(readFileSync(output, 'utf8'));
      const command = run('text2macro', input, args);
      assert.deepEqual(Uint8Array.from(got.macro), new Uint8Array(command.stdout), `${name} ${args}: the macro`);
      assert.deepEqual(Uint8Array.from(got.reports), new Uint8Array(command.stderr), `${name} ${args}: the reports`);
      writeFileSync(join(project, 'macro'), command.stdout);
      const played = run('macro2text', join(project, 'macro'), []);
      assert.equal(got.text, new TextDecoder('latin1').decode(played.stdout), `${name} ${args}: the text`);
    }
  }
});

test('the installed package cuts Thai, Lao, Khmer and Burmese with the word file it carries, as the command does', () => {
  writeFileSync(join(project, 'words.mjs'), `
import { readFileSync, writeFileSync } from 'node:fs';
import { convert, useWordFile } from 'text2macro';
const [input, output] = process.argv.slice(2);
const problem = useWordFile(readFileSync(new URL(import.meta.resolve('text2macro/text2macro.words'))));
const { macro, wordsWanted } = convert(readFileSync(input), { utf8: true, translit: true });
writeFileSync(output, JSON.stringify({ problem, macro: [...macro], wordsWanted }));
`);
  const folder = join(process.env.FIXTURES, 'words');
  for (const name of readdirSync(folder).filter((file) => file.endsWith('.in'))) {
    const output = join(project, 'out.json');
    const used = spawnSync(process.execPath, [join(project, 'words.mjs'), join(folder, name), output], { cwd: project, encoding: 'utf8' });
    assert.equal(used.status, 0, used.stderr);
    const got = JSON.parse(readFileSync(output, 'utf8'));
    assert.equal(got.problem, null);
    assert.equal(got.wordsWanted, false);
    assert.deepEqual(Uint8Array.from(got.macro), new Uint8Array(run('text2macro', join(folder, name), ['-u', '-t']).stdout), name);
  }
});

test('the declarations name every export of the module, and nothing else', async () => {
  const module = await import(join(project, 'node_modules', 'text2macro', 'text2macro.mjs'));
  const declarations = readFileSync(join(project, 'node_modules', 'text2macro', 'text2macro.d.ts'), 'utf8');
  const declared = [...declarations.matchAll(/^export (?:function|const) (\w+)/gm)].map((match) => match[1]);
  assert.deepEqual(declared.sort(), Object.keys(module).sort());
});

// A program of a TypeScript user: what it calls and gets back type-checks as
// the module gives it; a mistaken call does not.
const typedProgram = `
import { convert, play, startConversion, startPlayback, LANGUAGES, FORMAT, type Place, type Problem } from 'text2macro';
const bytes: Uint8Array = new TextEncoder().encode('Жук');
const { macro, reports }: { macro: Uint8Array; reports: Uint8Array } =
  convert(bytes, { utf8: true, language: LANGUAGES[0], summary: false, notes: true });
const played: { text: string; problem: Problem | null } = play(macro);
const offset: number | undefined = played.problem?.offset;
const conversion = startConversion({ translit: true }, {
  macro(view: Uint8Array) { void view.length; },
  reports(lines: Uint8Array, places: Place[]) { void places.map((place) => place.line + place.column); },
});
conversion.push(bytes);
const mode: 'UTF-8' | '8-bit' | 'UTF-16LE' | 'UTF-16BE' = conversion.finish().mode;
const playback = startPlayback((view) => void view.length);
const stopped: boolean = playback.push(macro);
const problem: Problem | null = playback.finish();
export const used = [reports, offset, mode, stopped, problem, FORMAT.signature.length];
`;

test('a TypeScript program compiles against the declarations, and a mistaken one does not', () => {
  const tsc = join(process.env.NODE_MODULES, 'typescript', 'bin', 'tsc');
  const compile = (source) => {
    writeFileSync(join(project, 'use.ts'), source);
    return spawnSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'nodenext', '--moduleResolution', 'nodenext',
      '--target', 'es2022', 'use.ts'], { cwd: project, encoding: 'utf8' });
  };
  const good = compile(typedProgram);
  assert.equal(good.status, 0, good.stdout + good.stderr);
  for (const [mistake, error] of [
    ["convert(new Uint8Array(1), { utf9: true });", /utf9/],
    ["const text: number = play(new Uint8Array(1)).text;", /not assignable to type 'number'/],
    ["startConversion({}, { macro() {} });", /reports/]]) {
    const bad = compile(`import { convert, play, startConversion } from 'text2macro';\n${mistake}\nexport {};\n`);
    assert.notEqual(bad.status, 0, mistake);
    assert.match(bad.stdout, error, mistake);
  }
});
