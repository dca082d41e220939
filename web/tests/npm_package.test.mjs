// The packed npm module as a user gets it: the tarball that the build left,
// installed into a scratch project from the file alone (no registry), used
// by its name from Node, against the native commands reading the same bytes
// on their standard input; and its TypeScript declarations name every export
// it has.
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
    ['LICENSE', 'README.md', 'keymacro.js', 'package.json', 'text2macro.d.ts', 'text2macro.mjs']);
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

test('the declarations name every export of the module, and nothing else', async () => {
  const module = await import(join(project, 'node_modules', 'text2macro', 'text2macro.mjs'));
  const declarations = readFileSync(join(project, 'node_modules', 'text2macro', 'text2macro.d.ts'), 'utf8');
  const declared = [...declarations.matchAll(/^export (?:function|const) (\w+)/gm)].map((match) => match[1]);
  assert.deepEqual(declared.sort(), Object.keys(module).sort());
});
