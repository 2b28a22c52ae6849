// Screens of the page's terminal: the expected one built from the lines the
// user must see, the one read from xterm's buffer, and their comparison,
// whose failure shows both with the differing rows marked.
'use strict';

const columns = 80;

// The screen of a plain terminal that shows the lines one below the other,
// the cursor at the end of the last; a line longer than a row wraps onto the
// rows below, as a typed line does.
function screenOf(lines) {
  const rows = [];
  for (const line of lines) {
    if (line.length === 0) {
      rows.push('');
    }
    for (let at = 0; at < line.length; at += columns) {
      rows.push(line.slice(at, at + columns));
    }
  }
  const cursorRow = rows.length - 1;
  const last = lines[lines.length - 1];
  const cursorColumn = last.length === 0 ? 0 : ((last.length - 1) % columns) + 1;
  return {rows: rows.map((row) => row.replace(/ +$/, '')), cursorRow, cursorColumn};
}

// The rows up to the cursor joined with "\n", the cursor's row up to the
// cursor: what a step waits for.
function upToCursor(screen) {
  const text = [];
  for (let row = 0; row < screen.cursorRow; ++row) {
    text.push(screen.rows[row] ?? '');
  }
  text.push((screen.rows[screen.cursorRow] ?? '').slice(0, screen.cursorColumn));
  return text.join('\n');
}

function occurrences(text, part) {
  if (part.length === 0) {
    throw new Error('a step must wait for some text');
  }
  let count = 0;
  for (let at = text.indexOf(part); at !== -1; at = text.indexOf(part, at + part.length)) {
    ++count;
  }
  return count;
}

function escaped(text) {
  return JSON.stringify(text).slice(1, -1);
}

function sameScreen(actual, expected) {
  return actual.cursorRow === expected.cursorRow &&
         actual.cursorColumn === expected.cursorColumn &&
         actual.rows.length === expected.rows.length &&
         actual.rows.every((row, i) => row === expected.rows[i]);
}

function showScreen(title, shown, other) {
  const out = [`  ${title} (cursor at row ${shown.cursorRow}, column ${shown.cursorColumn}):`];
  shown.rows.forEach((row, i) => {
    const same = i < other.rows.length && other.rows[i] === row;
    out.push(`${same ? '    ' : '  * '}${String(i).padStart(2)}|${escaped(row)}|`);
  });
  for (let i = shown.rows.length; i < other.rows.length; ++i) {
    out.push(`  * ${String(i).padStart(2)} (no row)`);
  }
  return out.join('\n');
}

// Both screens, the differing rows marked with *.
function screenDifference(actual, expected) {
  return ['the screen differs from the expected one (differing rows marked *)',
          showScreen('actual', actual, expected), showScreen('expected', expected, actual)]
      .join('\n');
}

module.exports = {columns, screenOf, upToCursor, occurrences, sameScreen, screenDifference};
