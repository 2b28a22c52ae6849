// The expected screens and their comparison, against screens whose rows are
// known.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {screenOf, upToCursor, sameScreen, screenDifference} = require('./screens.js');

test('lines one below the other, the cursor at the end of the last', () => {
  assert.deepEqual(screenOf(['ab', '', 'c']), {rows: ['ab', '', 'c'], cursorRow: 2, cursorColumn: 1});
  assert.deepEqual(screenOf(['ab', '']), {rows: ['ab', ''], cursorRow: 1, cursorColumn: 0});
});

test('a line longer than a row wraps onto the next', () => {
  const line = '0'.repeat(80) + '12';
  assert.deepEqual(screenOf([line]), {rows: ['0'.repeat(80), '12'], cursorRow: 1, cursorColumn: 2});
});

test('up to the cursor', () => {
  const screen = {rows: ['ab', 'cde', 'f'], cursorRow: 1, cursorColumn: 2};
  assert.equal(upToCursor(screen), 'ab\ncd');
  assert.equal(upToCursor({rows: ['ab'], cursorRow: 1, cursorColumn: 0}), 'ab\n');
});

test('a difference in a row, in the cursor or in the rows left shows', () => {
  const expected = screenOf(['ab', 'c']);
  assert.ok(sameScreen(screenOf(['ab', 'c']), expected));
  assert.ok(!sameScreen(screenOf(['ab', 'd']), expected));
  assert.ok(!sameScreen({...expected, cursorColumn: 0}, expected));
  assert.ok(!sameScreen(screenOf(['ab']), expected));
  const shown = screenDifference(screenOf(['ab', 'd']), expected);
  assert.match(shown, /\n {4} 0\|ab\|/);
  assert.match(shown, /\n {2}\*  1\|d\|/);
  assert.match(shown, /\n {2}\*  1\|c\|/);
});
