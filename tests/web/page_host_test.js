// The page's form of the program through its JavaScript interface, at a
// scripted terminal: what a page relies on beyond the dialogue's bytes,
// which the terminal tests check (terminal_driver.js).
//
//   node --test page_host_test.js   (TARIH_PAGE_PROGRAM: site/tarih_sorgu.js)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');

const script = process.env.TARIH_PAGE_PROGRAM;
const createTarihSorgu = require(script);
const wasmBinary = fs.readFileSync(script.replace(/\.js$/, '.wasm'));

// A terminal that gives the lines in turn (a function of the instance for a
// line that does something else), and keeps each write with its stream.
function scriptedTerminal(lines) {
  const terminal = {
    writes: [],
    program: null,
    write(bytes, stream) { terminal.writes.push({stream, bytes: Buffer.from(bytes)}); },
    readLine() {
      const line = lines.shift();
      if (typeof line === 'function') return line(terminal.program);
      return Promise.resolve(line === undefined || line === null ? null : Buffer.from(line, 'latin1'));
    },
    text(stream) {
      return Buffer.concat(terminal.writes.filter((w) => w.stream === stream).map((w) => w.bytes))
          .toString('latin1');
    },
  };
  return terminal;
}

async function run(lines) {
  const terminal = scriptedTerminal(lines);
  terminal.program = await createTarihSorgu({terminal, wasmBinary});
  const code = await terminal.program.start();
  return {code, terminal};
}

test('a whole run ends with 0 and writes nothing to the error stream', async () => {
  const {code, terminal} = await run(['3', '25', '']);
  assert.equal(code, 0);
  assert.match(terminal.text(1), /\r\nBurcunuz Koc\.\r\n.*\r\n\r\n$/);
  assert.equal(terminal.text(2), '');
});

test('a value that is no number ends with 1 and the report on the error stream', async () => {
  const {code, terminal} = await run(['abc']);
  assert.equal(code, 1);
  assert.match(terminal.text(2), /^\r\nrun-time error F6101: READ\(CON\)\r\n- [a-z ]+\r\n$/);
});

test('a read that fails is a failed READ', async () => {
  const {code, terminal} = await run([() => Promise.reject(new Error('gone'))]);
  assert.equal(code, 1);
  assert.match(terminal.text(2), /^\r\nrun-time error F6500: READ\(CON\)\r\n/);
});

test('bytes outside ASCII pass as they are: at the pause they run nothing', async () => {
  const plain = await run(['3', '25', '']);
  const other = await run(['3', '25', '\xc3\xa7\xff']);
  assert.equal(other.code, 0);
  assert.equal(other.terminal.text(1), plain.terminal.text(1));
  assert.equal(other.terminal.text(2), '');
});

test('a command at the pause runs nothing, and the page is told which', async () => {
  for (const [reply, told] of [['dir', ['dir']], ['echo x  ', ['echo x']], ['', []], ['x', []]]) {
    const terminal = scriptedTerminal(['3', '25', reply]);
    const commands = [];
    terminal.commandNotRun = (bytes) => commands.push(Buffer.from(bytes).toString('latin1'));
    const program = await createTarihSorgu({terminal, wasmBinary});
    assert.equal(await program.start(), 0, reply);
    assert.deepEqual(commands, told, reply);
  }
});

test('the interrupt while a question waits ends the run with 130, writing nothing more',
     async () => {
       let pending = null;
       const {code, terminal} = await run(['3', (program) => {
         pending = new Promise(() => {});
         setTimeout(() => program.interrupt(), 0);
         return pending;
       }]);
       assert.equal(code, 130);
       assert.match(terminal.text(1), /Ayin kacinda dogdunuz\?\(rakam olarak\)\r\n$/);
       assert.equal(terminal.text(2), '');
     });

// Promise callbacks queued so far have run once a macrotask comes.
const settled = () => new Promise((resolve) => setImmediate(resolve));

test('a line given after the interrupt is not read', async () => {
  const terminal = scriptedTerminal([]);
  let answer = null;
  const waiting = new Promise((resolve) => {
    terminal.readLine = () => new Promise((give) => { answer = give; resolve(); });
  });
  const program = await createTarihSorgu({terminal, wasmBinary});
  const started = program.start();
  await waiting;
  program.interrupt();
  assert.equal(await started, 130);
  const written = terminal.writes.length;
  answer(Buffer.from('abc'));
  await settled();
  assert.equal(terminal.writes.length, written);
});

test('the interrupt before the start and after the end does nothing', async () => {
  const terminal = scriptedTerminal(['3', '25', '']);
  const program = await createTarihSorgu({terminal, wasmBinary});
  program.interrupt();
  assert.equal(await program.start(), 0);
  program.interrupt();
});

test('an instance runs once: a second start is refused', async () => {
  const {terminal} = await run(['3', '25', '']);
  await assert.rejects(terminal.program.start());
});

test('each instance is a fresh run', async () => {
  const first = await run(['abc']);
  const second = await run(['3', '25', '']);
  assert.equal(first.code, 1);
  assert.equal(second.code, 0);
  assert.equal(second.terminal.text(2), '');
});
