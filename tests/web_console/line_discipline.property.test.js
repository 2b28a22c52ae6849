// The page's line discipline under any keys: random key sequences
// (fast-check) typed at it, while a stand-in for the program writes its
// questions and reads its lines, on a real terminal's screen
// (@xterm/headless), so that the echo can be read back. Each sequence holds
// these:
// - every line the program gets is exactly the keys' ASCII bytes whose echo
//   stands on the screen: the screen is the one that the questions and the
//   lines' echoes make, written plainly, and Backspace, Ctrl-U and Esc have
//   erased nothing before a line's start;
// - no line exceeds its cap: keys past it are refused;
// - a key typed ahead is neither lost nor doubled, and a pasted (inserted)
//   text arrives once;
// - Ctrl-C ends the run: it is echoed as ^C, no line is given after it,
//   and the keys not yet read are dropped.
//
// In CI it runs a bounded number of sequences from a fixed seed; by hand,
// for longer: TARIH_PROPERTY_RUNS=20000 TARIH_PROPERTY_SEED=<any number>.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fc = require('fast-check');
const {Terminal} = require('@xterm/headless');
const {LineDiscipline} = require('../../page/line_discipline.js');

// Narrow rows and a small cap, so that lines wrap and fill often.
const columns = 12;
const maxLineBytes = 30;
const runs = Number(process.env.TARIH_PROPERTY_RUNS ?? 300);
const seed = Number(process.env.TARIH_PROPERTY_SEED ?? 20240611);

const printable = fc.integer({min: 0x20, max: 0x7e}).map((c) => String.fromCharCode(c));
// One key as the terminal sends it.
const namedKey = fc.constantFrom('\r', '\n', '\x7f', '\b', '\x15', '\x1b', '\x04', '\x1a', '\t',
                                 '\x01', '\x0b', '\x00', '\x1b[A', '\x1b[D', '\x1b[15~', '\x1bOP',
                                 '\x1bx', '\u015f', '\u20ac', '\u{1f600}');
// Text pasted or inserted at once: anything but Esc and Ctrl-C.
const pasted = fc.array(fc.oneof(printable, fc.constantFrom('\r', '\n', '\x7f', '\x15', '\x04',
                                                            '\x1a', '\t', '\u00fc')),
                        {minLength: 2, maxLength: 10}).map((parts) => parts.join(''));
// A long text, which reaches the cap.
const long = fc.string({unit: printable, minLength: maxLineBytes - 5, maxLength: maxLineBytes + 5});
// Each key is given at once after the one before (typed ahead), or once
// the program has had its turn.
const event = fc.record({keys: fc.oneof({weight: 6, arbitrary: printable},
                                        {weight: 4, arbitrary: namedKey},
                                        {weight: 1, arbitrary: pasted},
                                        {weight: 1, arbitrary: long}),
                         wait: fc.boolean()});
// The program's questions: ASCII, ending the row or leaving the cursor in it.
const question = fc.record({text: fc.string({unit: printable, maxLength: 20}),
                            lineEnd: fc.boolean()});
const scenario = fc.record({
  questions: fc.array(question, {minLength: 1, maxLength: 6}),
  events: fc.array(event, {maxLength: 60}),
  interruptAtEnd: fc.boolean(),
});

// The lines that the keys make, read the plain way: each line's bytes, or
// null for the end of input; and the keys of the line not yet ended.
function expectedLines(events) {
  const lines = [];
  let line = [];
  for (const {keys} of events) {
    if (keys === '\x1b') {
      line = [];
      continue;
    }
    if (keys.startsWith('\x1b')) {
      continue;
    }
    for (const c of keys) {
      if (c === '\r' || c === '\n') {
        lines.push(line);
        line = [];
      } else if (c === '\x7f' || c === '\b') {
        line.pop();
      } else if (c === '\x15') {
        line = [];
      } else if (c === '\x04') {
        if (line.length === 0) {
          lines.push(null);
        }
      } else if (line.length < maxLineBytes && (c === '\t' || c === '\x1a' || (c >= ' ' && c <= '~'))) {
        line.push(c.charCodeAt(0));
      }
    }
  }
  return {lines, open: line};
}

function echoOf(bytes) {
  return bytes.map((b) => (b === 9 ? '^I' : b === 26 ? '^Z' : String.fromCharCode(b))).join('');
}

function written(terminal, text) {
  return new Promise((resolve) => terminal.write(text, resolve));
}

// The terminal's rows, trailing blanks removed, and its cursor.
function screenOf(terminal) {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let row = 0; row < buffer.length; ++row) {
    rows.push(buffer.getLine(row).translateToString(true));
  }
  while (rows.length > buffer.baseY + buffer.cursorY + 1 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return {rows, cursor: [buffer.baseY + buffer.cursorY, buffer.cursorX]};
}

function newTerminal() {
  return new Terminal({cols: columns, rows: 8, scrollback: 1000, allowProposedApi: true});
}

async function runScenario({questions, events, interruptAtEnd}) {
  const screen = newTerminal();
  let interrupts = 0;
  const discipline = new LineDiscipline({
    echo: (text) => screen.write(text),
    interrupt: () => { ++interrupts; },
    cursorColumn: () => screen.buffer.active.cursorX,
    columns,
    maxLineBytes,
  });
  // The program: each question, then a read, until the questions or the
  // input end. What it has been given, and what it has written.
  const got = [];
  let transcript = '';
  let reading = false;
  let finished = false;
  (async () => {
    for (const {text, lineEnd} of questions) {
      const shown = text + (lineEnd ? '\r\n' : '');
      transcript += shown;
      await written(screen, shown);
      reading = true;
      const line = await discipline.readLine();
      reading = false;
      got.push(line === null ? null : Array.from(line));
      if (line === null) {
        return;
      }
      transcript += `${echoOf(Array.from(line))}\r\n`;
    }
  })().finally(() => { finished = true; });
  // Until the program waits for a line, or has ended, and the screen
  // shows all it was given.
  const settle = async () => {
    do {
      await written(screen, '');
      await new Promise((resolve) => setImmediate(resolve));
    } while (!reading && !finished);
  };
  for (const {keys, wait} of events) {
    discipline.key(keys);
    if (wait) {
      await settle();
    }
  }
  await settle();
  const expected = expectedLines(events);

  if (interruptAtEnd) {
    const before = got.length;
    const wasReading = reading;
    discipline.key('\x03');
    await settle();
    assert.equal(interrupts, 1, 'Ctrl-C interrupts once');
    assert.equal(got.length, before, 'no line is given after Ctrl-C');
    assert.deepEqual(got, expected.lines.slice(0, got.length));
    const {rows, cursor} = screenOf(screen);
    const upToCursor = rows.slice(0, cursor[0]).join('') + rows[cursor[0]].slice(0, cursor[1]);
    assert.ok(upToCursor.endsWith('^C'), `the screen ends with ^C: ${JSON.stringify(upToCursor)}`);
    if (!wasReading) {
      // The keys typed ahead are dropped: a read after them gets none.
      const next = discipline.readLine();
      discipline.key('\r');
      assert.deepEqual(Array.from(await next), []);
    }
    return;
  }

  assert.equal(interrupts, 0);
  // Every line read is the plain reading of the keys, none lost or doubled.
  assert.deepEqual(got, expected.lines.slice(0, got.length));
  for (const line of got) {
    if (line !== null) {
      assert.ok(line.length <= maxLineBytes, `a line of ${line.length} bytes`);
      assert.ok(line.every((b) => b === 9 || b === 26 || (b >= 0x20 && b <= 0x7e)));
    }
  }
  const ended = got.length === questions.length || got.includes(null);
  if (!ended) {
    // Fewer lines were typed than the program asked for: the one it waits
    // for shows what is typed of it so far.
    assert.equal(got.length, expected.lines.length);
    transcript += echoOf(expected.open);
  }
  // The screen is the one that the questions and the echoes make written
  // plainly: nothing of them erased, nothing else on it.
  const plain = newTerminal();
  await written(plain, transcript);
  assert.deepEqual(screenOf(screen), screenOf(plain));
  screen.dispose();
  plain.dispose();
}

test('the line discipline under any keys', async () => {
  await fc.assert(fc.asyncProperty(scenario, runScenario), {numRuns: runs, seed});
});
