// The exit code that the page's host gives an interrupted run itself, held
// against the one that console/exit_codes.h names for it: the host is
// JavaScript and cannot take it from there.
//
//   node --test exit_codes_test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const root = path.join(__dirname, '..', '..');

// The library that the host script gives emscripten's linker, as it is
// defined: nothing of it runs.
function hostLibrary(file) {
  let library = null;
  vm.runInNewContext(fs.readFileSync(path.join(root, file), 'utf8'), {
    LibraryManager: {library: {}},
    mergeInto(target, entries) { library = entries; },
  });
  assert.ok(library, `${file} gives its library to mergeInto`);
  return library;
}

// The value of one of the header's named exit codes.
function namedExitCode(name) {
  const header = fs.readFileSync(path.join(root, 'console', 'exit_codes.h'), 'utf8');
  const found = header.match(new RegExp(`inline constexpr int ${name} = (-?\\d+);`));
  assert.ok(found, `console/exit_codes.h names ${name}`);
  return Number(found[1]);
}

test('the page\'s host ends an interrupted run with the code that the header names', () => {
  const page = hostLibrary('platform/web/browser_host.js').$TarihPage;
  assert.equal(page.interruptedExitCode, namedExitCode('interrupted'));
});
