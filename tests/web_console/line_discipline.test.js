// The page's line discipline alone, over a terminal that only records what
// is echoed: which bytes a read gives for the keys, and what the echo does.
// The screens these make at a real terminal are checked in the browser
// (console.test.js); here are the rules and their edge cases.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {LineDiscipline} = require('../../page/line_discipline.js');

function discipline({column = 0, columns = 80, maxLineBytes} = {}) {
  const seen = {echo: '', interrupts: 0};
  const d = new LineDiscipline({
    echo: (text) => { seen.echo += text; },
    interrupt: () => { ++seen.interrupts; },
    cursorColumn: () => column,
    columns,
    maxLineBytes,
  });
  return {d, seen};
}

const bytes = (text) => Array.from(text, (c) => c.charCodeAt(0));

// Each case: the keys typed (as one text, which the terminal sends for a
// paste, or one text a key), the bytes of the line read (null: end of
// input), and the echo.
const lineCases = [
  {name: 'printable characters', keys: '3* 7\r', line: '3* 7', echo: '3* 7\r\n'},
  {name: 'an empty line', keys: '\r', line: '', echo: '\r\n'},
  {name: 'a line feed from a paste ends the line', keys: '25\n', line: '25', echo: '25\r\n'},
  {name: 'Ctrl-Z is byte 26, echoed as ^Z', keys: '12\x1a\r', line: '12\x1a', echo: '12^Z\r\n'},
  {name: 'a tab is byte 9, echoed as ^I', keys: '\t \r', line: '\t ', echo: '^I \r\n'},
  {name: 'Backspace erases the last byte', keys: '4\x7f3\r', line: '3', echo: '4\x1b[1G\x1b[J3\r\n'},
  {name: 'Ctrl-H erases as Backspace does', keys: '45\b\r', line: '4', echo: '45\x1b[2G\x1b[J\r\n'},
  {name: 'Backspace on an empty line does nothing', keys: '\x7f\x7f1\r', line: '1', echo: '1\r\n'},
  {name: 'Backspace erases both cells of ^Z', keys: '1\x1a\x7f2\r', line: '12',
   echo: '1^Z\x1b[2G\x1b[J2\r\n'},
  {name: 'Ctrl-D at the start of a line is the end of input', keys: '\x04', line: null, echo: ''},
  {name: 'Ctrl-D after a Backspace that emptied the line', keys: '5\x7f\x04', line: null,
   echo: '5\x1b[1G\x1b[J'},
  {name: 'Ctrl-D later in a line is ignored', keys: '2\x045\r', line: '25', echo: '25\r\n'},
  {name: 'letters outside ASCII give nothing', keys: '\u015f3\u011f\u00fc\u20ac\r', line: '3',
   echo: '3\r\n'},
  {name: 'a character beyond the first plane gives nothing', keys: '1\u{1f600}2\r', line: '12',
   echo: '12\r\n'},
  {name: 'other control keys give nothing', keys: '\x01\x05\x0b1\x00\r', line: '1', echo: '1\r\n'},
  {name: 'Ctrl-U erases the line typed so far', keys: '99\x153\r', line: '3',
   echo: '99\x1b[1G\x1b[J3\r\n'},
  {name: 'Esc erases the line typed so far', keys: ['1', '\x1a', '2', '\x1b', '3', '\r'],
   line: '3', echo: '1^Z2\x1b[1G\x1b[J3\r\n'},
  {name: 'Ctrl-U and Esc on an empty line do nothing', keys: ['\x15', '\x1b', '4', '\r'],
   line: '4', echo: '4\r\n'},
  {name: 'Alt with a key is no Esc', keys: '12\x1bx3\r', line: '123', echo: '123\r\n'},
  {name: 'arrow and function keys give nothing', keys: '1\x1b[A\x1b[D\x1bOP\x1b[15~2\r',
   line: '12', echo: '12\r\n'},
];

for (const c of lineCases) {
  test(`read: ${c.name}`, async () => {
    const {d, seen} = discipline();
    const read = d.readLine();
    for (const key of Array.isArray(c.keys) ? c.keys : [c.keys]) {
      d.key(key);
    }
    const line = await read;
    assert.deepEqual(line === null ? null : Array.from(line), c.line === null ? null : bytes(c.line));
    if (line !== null) {
      assert.ok(line instanceof Uint8Array);
    }
    assert.equal(seen.echo, c.echo);
  });
}

test('keys typed ahead wait for the read, and each read takes one line', async () => {
  const {d, seen} = discipline();
  d.key('3\r25\rx');
  assert.equal(seen.echo, '', 'nothing is echoed before the program reads');
  assert.deepEqual(Array.from(await d.readLine()), bytes('3'));
  assert.equal(seen.echo, '3\r\n');
  assert.deepEqual(Array.from(await d.readLine()), bytes('25'));
  assert.equal(seen.echo, '3\r\n25\r\n');
  const third = d.readLine();
  d.key('\r');
  assert.deepEqual(Array.from(await third), bytes('x'));
});

test('Ctrl-C interrupts at once, echoed as ^C, and drops the keys not read', async () => {
  const {d, seen} = discipline();
  d.key('12\r');
  d.key('\x03');
  assert.equal(seen.interrupts, 1);
  assert.equal(seen.echo, '^C');
  let answered = false;
  d.readLine().then(() => { answered = true; });
  d.key('\r');
  // The dropped line is not given; the Enter after it is a line of its own.
  await new Promise((resolve) => setImmediate(resolve));
  assert.equal(answered, true);
  assert.equal(seen.echo, '^C\r\n');
});

test('Ctrl-C while a read waits interrupts it, after the keys before it', () => {
  const {d, seen} = discipline();
  d.readLine();
  d.key('12\x03');
  assert.equal(seen.interrupts, 1);
  assert.equal(seen.echo, '12^C');
});

test('after close nothing is read or echoed', async () => {
  const {d, seen} = discipline();
  let answered = false;
  d.readLine().then(() => { answered = true; });
  d.close();
  d.key('5\r\x03');
  await new Promise((resolve) => setImmediate(resolve));
  assert.equal(answered, false);
  assert.equal(seen.echo, '');
  assert.equal(seen.interrupts, 0);
});

test('a second read while one waits is refused', async () => {
  const {d} = discipline();
  d.readLine();
  await assert.rejects(d.readLine());
});

// Erasing across rows: the cursor goes up to the row where the erased echo
// began. Each case: columns of the terminal, the column where the read
// began, the keys, and the echo of the last Backspace.
const wrapCases = [
  {name: 'back over the start of the second row', columns: 10, column: 0,
   keys: '0123456789a\x7f', last: '\x1b[1A\x1b[10G\x1b[J9'},
  {name: 'from the second row to the middle of the first', columns: 10, column: 0,
   keys: '0123456789a\x7f\x7f\x7f', last: '\x1b[9G\x1b[J'},
  {name: 'from the full row', columns: 10, column: 0, keys: '0123456789\x7f',
   last: '\x1b[10G\x1b[J'},
  {name: 'a line that began mid-row', columns: 10, column: 6, keys: 'abcde\x7f',
   last: '\x1b[1A\x1b[10G\x1b[Jd'},
  {name: 'then within the first row', columns: 10, column: 6, keys: 'abcde\x7f\x7f',
   last: '\x1b[10G\x1b[J'},
  {name: '^Z split over two rows', columns: 10, column: 0, keys: '012345678\x1a\x7f',
   last: '\x1b[1A\x1b[10G\x1b[J'},
  {name: 'Ctrl-U from the third row to the line\'s start', columns: 10, column: 4,
   keys: 'abcdefghijklmnopq\x15', last: '\x1b[2A\x1b[5G\x1b[J'},
  {name: 'Ctrl-U from a full row', columns: 10, column: 4, keys: 'abcdef\x15',
   last: '\x1b[5G\x1b[J'},
];

for (const c of wrapCases) {
  test(`erase: ${c.name}`, async () => {
    const {d, seen} = discipline({columns: c.columns, column: c.column});
    d.readLine();
    let before = '';
    for (const key of c.keys) {
      before = seen.echo;
      d.key(key);
    }
    assert.equal(seen.echo.slice(before.length), c.last);
  });
}

// A text field's edits: the line typed so far becomes each text in turn.
// Each case: keys typed first, the texts, the line read at Enter and the
// echo of the texts alone.
const retypeCases = [
  {name: 'what the line lacks is typed', texts: ['1', '12'], line: '12', echo: '12'},
  {name: 'the echo is erased back to where the two part', keys: '123', texts: ['14'],
   line: '14', echo: '\x1b[2G\x1b[J4'},
  {name: 'a text that shrinks erases', keys: '25', texts: ['2', ''], line: '',
   echo: '\x1b[2G\x1b[J\x1b[1G\x1b[J'},
  {name: 'the same text again does nothing', keys: '7', texts: ['7', '7'], line: '7', echo: ''},
  {name: 'characters outside ASCII give nothing, and erasing them nothing',
   texts: ['1\u015f', '1\u015f2', '1\u015f'], line: '1', echo: '12\x1b[2G\x1b[J'},
  {name: 'control characters other than tab and Ctrl-Z give nothing',
   texts: ['1\x7f\x03\x1b\x04\b2'], line: '12', echo: '12'},
  {name: 'Ctrl-Z and tab are bytes, echoed as ^Z and ^I', keys: '1', texts: ['1\x1a\t'],
   line: '1\x1a\t', echo: '^Z^I'},
  {name: 'erasing ^Z takes both its cells', keys: '1\x1a', texts: ['1'], line: '1',
   echo: '\x1b[2G\x1b[J'},
  {name: 'a full line refuses the rest', maxLineBytes: 3, texts: ['12345', '1234', '12'],
   line: '12', echo: '123\x1b[3G\x1b[J'},
];

for (const c of retypeCases) {
  test(`retype: ${c.name}`, async () => {
    const {d, seen} = discipline({maxLineBytes: c.maxLineBytes});
    const read = d.readLine();
    d.key(c.keys ?? '');
    const before = seen.echo.length;
    for (const text of c.texts) {
      d.retype(text);
    }
    assert.equal(seen.echo.slice(before), c.echo);
    assert.equal(d.typed(), c.line);
    d.key('\r');
    assert.deepEqual(Array.from(await read), bytes(c.line));
  });
}

test('retype changes only the line being typed, never one that has ended', async () => {
  const {d} = discipline();
  d.key('3\r2');
  d.retype('');
  d.retype('25');
  assert.equal(d.typed(), '25');
  d.key('\r');
  assert.deepEqual(Array.from(await d.readLine()), bytes('3'));
  assert.deepEqual(Array.from(await d.readLine()), bytes('25'));
});

test('a line typed ahead is taken as it is typed, and echoed as it stands when read', async () => {
  const {d, seen} = discipline();
  d.key('4\x7f3');
  d.retype('3x');
  assert.equal(d.typed(), '3x');
  assert.equal(seen.echo, '');
  const read = d.readLine();
  assert.equal(seen.echo, '3x');
  d.key('\r');
  assert.deepEqual(Array.from(await read), bytes('3x'));
});

test('a line holds 512 bytes unless said', async () => {
  const {d} = discipline();
  const read = d.readLine();
  d.key('1'.repeat(600) + '\r');
  assert.equal((await read).length, 512);
});

test('a full line refuses further keys but Backspace and Enter', async () => {
  const {d} = discipline({maxLineBytes: 3});
  const read = d.readLine();
  d.key('1234\x7f5\r');
  assert.deepEqual(Array.from(await read), bytes('125'));
});
