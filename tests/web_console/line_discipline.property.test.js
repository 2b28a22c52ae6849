// The page's line discipline under any keys: random key sequences
// (fast-check) typed at it, and phone keyboards' edits of the terminal's
// text field followed by it as the page follows them, while a stand-in for
// the program writes its questions and reads its lines, on a real
// terminal's screen (@xterm/headless), so that the echo can be read back.
// Each sequence holds these:
// - every line the program gets is exactly the keys' ASCII bytes whose echo
//   stands on the screen: the screen is the one that the questions and the
//   lines' echoes make, written plainly, and Backspace, Ctrl-U and Esc have
//   erased nothing before a line's start;
// - what the line holds is what the keyboard shows: after each edit the
//   line is the field's text since the line's start, read plainly, and
//   outside a composition the field holds the line; an edit that leaves
//   the caret inside the field, or reaches back into a line already ended,
//   is refused and changes nothing;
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
const {followField} = require('../../page/terminal_input.js');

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
// What a phone's keyboard does to the text field, each as public reports
// give it. A character of its text may be one the line does not take.
const fieldCharacter = fc.oneof({weight: 8, arbitrary: printable},
                                {weight: 1, arbitrary: fc.constantFrom('\u015f', '\u0131', '\u00fc', '\u00a0',
                                                                       '\u{1f600}', '\t')});
const word = fc.string({unit: fieldCharacter, minLength: 1, maxLength: 8});
const fieldEdit = fc.oneof(
  // Text at the caret, a character an input event: a key "being composed"
  // (229) with its text, a suggestion, dictation (jquery.terminal #296,
  // xterm.js #3600, #4447).
  fc.record({type: word}),
  // Backspace as an erase with no key, once or held (jquery.terminal #296).
  fc.record({erase: fc.integer({min: 1, max: 4})}),
  // A word erased whole (deleteWordBackward; codemirror/dev #682).
  fc.constant({eraseWord: true}),
  // Autocorrect, or dictation refining its guess, replacing the word just
  // typed (insertReplacementText; issue 27).
  fc.record({replaceWord: word}),
  // The double-space period: a blank, its erase, then ". "
  // (codemirror/dev #685).
  fc.constant({doubleSpace: true}),
  // Enter as an inserted break (insertLineBreak, insertParagraph;
  // CodeMirror's PendingKeys).
  fc.constant({lineBreak: true}),
  // A paste, breaks and all (insertFromPaste).
  fc.record({paste: fc.array(fc.oneof(word, fc.constant('\n')), {minLength: 1, maxLength: 4})
                      .map((parts) => parts.join(''))}),
  // A composition: its text again and again, growing and shrinking, begun
  // at the caret or reopened over the word before it (Gboard's Backspace
  // into a word: microsoft/vscode #107602, xterm.js #4173), committed
  // alone or together with Enter (xterm.js #3600, #5438); after it, erases
  // before the page has taken its end, which may reach back over that Enter.
  fc.record({texts: fc.array(fc.string({unit: fieldCharacter, maxLength: 8}), {minLength: 1, maxLength: 4}),
             reopen: fc.boolean(), enter: fc.boolean(), eraseAfter: fc.integer({min: 0, max: 2})}),
  // An edit with the caret moved into the line (a space bar slid, a
  // trackpad): the page refuses it (issue 27).
  fc.record({middle: fc.string({unit: fieldCharacter, minLength: 1, maxLength: 3}), at: fc.nat()}),
);
// Each key is given at once after the one before (typed ahead), or once
// the program has had its turn; so is each edit of the field.
const event = fc.record({keys: fc.oneof({weight: 6, arbitrary: printable},
                                        {weight: 4, arbitrary: namedKey},
                                        {weight: 1, arbitrary: pasted},
                                        {weight: 1, arbitrary: long}),
                         wait: fc.boolean()});
const edit = fc.record({field: fieldEdit, wait: fc.boolean()});
// The program's questions: ASCII, ending the row or leaving the cursor in it.
const question = fc.record({text: fc.string({unit: printable, maxLength: 20}),
                            lineEnd: fc.boolean()});
const scenario = fc.record({
  questions: fc.array(question, {minLength: 1, maxLength: 6}),
  events: fc.array(fc.oneof({weight: 3, arbitrary: event}, {weight: 2, arbitrary: edit}), {maxLength: 60}),
  interruptAtEnd: fc.boolean(),
});

// The bytes that a line makes of a text field's text: the characters it
// takes, up to its cap.
function plainBytes(text) {
  return Array.from(text).filter((c) => c === '\t' || c === '\x1a' || (c >= ' ' && c <= '~'))
    .slice(0, maxLineBytes).map((c) => c.charCodeAt(0));
}

// The lines that the keys and the field's edits make, read the plain way:
// each line's bytes, or null for the end of input; the line not yet ended;
// and the field's text before that line's start (lines that breaks in the
// field ended, until the field is given the line alone).
class PlainReading {
  constructor() {
    this.lines = [];
    this.line = [];
    this.ended = '';
  }

  key(keys) {
    if (keys === '\x1b') {
      this.line = [];
      return;
    }
    if (keys.startsWith('\x1b')) {
      return;
    }
    for (const c of keys) {
      if (c === '\r' || c === '\n') {
        this.lines.push(this.line);
        this.line = [];
      } else if (c === '\x7f' || c === '\b') {
        this.line.pop();
      } else if (c === '\x15') {
        this.line = [];
      } else if (c === '\x04') {
        if (this.line.length === 0) {
          this.lines.push(null);
        }
      } else if (this.line.length < maxLineBytes && (c === '\t' || c === '\x1a' || (c >= ' ' && c <= '~'))) {
        this.line.push(c.charCodeAt(0));
      }
    }
  }

  // The field now holds `value`: whether the edit is taken. The line is
  // then the field's text since its start; each break has ended a line.
  field(value, caretAtEnd) {
    if (!caretAtEnd || !value.startsWith(this.ended)) {
      return false;
    }
    const parts = value.slice(this.ended.length).split(/\r\n?|\n/);
    const last = parts.pop();
    for (const part of parts) {
      this.lines.push(plainBytes(part));
    }
    this.line = plainBytes(last);
    this.ended = value.slice(0, value.length - last.length);
    return true;
  }

  // The field holds the line alone.
  given() {
    this.ended = '';
  }

  text() {
    return String.fromCharCode(...this.line);
  }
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

// The terminal's text field as the page keeps it (terminal_input.js), and
// a phone's keyboard editing it: each change is followed by the line
// (followField); outside a composition, or when the edit is refused, the
// field is given the line; so it is after a key that the terminal sent.
// After each change the line is the plain reading of the field, and
// outside a composition the field holds the line.
class PageField {
  constructor(discipline, expected) {
    this.discipline = discipline;
    this.expected = expected;
    this.value = '';
    this.followed = {text: '', start: 0};
    this.composing = false;
  }

  giveLine() {
    this.value = this.discipline.typed();
    this.followed = {text: this.value, start: 0};
    this.composing = false;
    this.expected.given();
  }

  keyed() {
    this.giveLine();
    this.check();
  }

  // The keyboard puts `value` in the field.
  show(value, caretAtEnd = true) {
    const taken = followField(this.followed, value, caretAtEnd, this.discipline);
    assert.equal(taken, this.expected.field(value, caretAtEnd),
                 `the edit to ${JSON.stringify(value)} is taken, or refused, as it must be`);
    if (!taken || !this.composing) {
      this.giveLine();
    } else {
      this.value = value;
    }
    this.check();
  }

  check() {
    assert.equal(this.discipline.typed(), this.expected.text(), 'the line is the field read plainly');
    if (!this.composing) {
      assert.equal(this.value, this.expected.text(), 'the field holds the line');
    }
  }

  // Erases the last `count` characters that the field holds, each an event.
  erase(count) {
    for (let i = 0; i < count && this.value !== ''; ++i) {
      this.show(Array.from(this.value).slice(0, -1).join(''));
    }
  }

  edit(field) {
    if (field.type !== undefined) {
      for (const c of field.type) {
        this.show(this.value + c);
      }
    } else if (field.erase !== undefined) {
      this.erase(field.erase);
    } else if (field.eraseWord) {
      const left = this.value.replace(/(\S+\s*|\s+)$/u, '');
      if (left !== this.value) {
        this.show(left);
      }
    } else if (field.replaceWord !== undefined) {
      this.show(this.value.replace(/\S*$/u, field.replaceWord));
    } else if (field.doubleSpace) {
      const before = this.value;
      this.show(`${before} `);
      this.show(before);
      this.show(`${before}. `);
    } else if (field.lineBreak) {
      this.show(`${this.value}\n`);
    } else if (field.paste !== undefined) {
      this.show(this.value + field.paste);
    } else if (field.texts) {
      this.compose(field);
    } else if (field.middle !== undefined && this.value !== '') {
      const at = field.at % this.value.length;
      this.show(this.value.slice(0, at) + field.middle + this.value.slice(at), false);
    }
  }

  compose({texts, reopen, enter, eraseAfter}) {
    this.composing = true;
    const base = reopen ? this.value.replace(/\S*$/u, '') : this.value;
    for (const text of texts) {
      if (this.composing) {
        this.show(base + text);
      }
    }
    if (this.composing) {
      this.show(base + texts[texts.length - 1] + (enter ? '\n' : ''));
    }
    // The composition has ended; the page takes its end a task later.
    this.composing = false;
    this.erase(eraseAfter);
    this.show(this.value);
  }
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
  const expected = new PlainReading();
  const keyboard = new PageField(discipline, expected);
  for (const {keys, field, wait} of events) {
    if (field) {
      keyboard.edit(field);
    } else {
      discipline.key(keys);
      expected.key(keys);
      keyboard.keyed();
    }
    if (wait) {
      await settle();
    }
  }
  await settle();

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
    transcript += echoOf(expected.line);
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
