// What a user sees of the page, read the same way in every engine: the
// terminal's screen from xterm's buffer and the page's status line. The
// functions given to evaluate and waitFor run in the page, so they stand on
// their own.
'use strict';

// The screen in the page: every row of xterm's buffer from the first that
// scrolled off, trailing blanks removed, the empty rows below the last text
// and below the cursor left out; the cursor as row and column.
function readScreen() {
  const buffer = window.tarihPage.terminal.buffer.active;
  const rows = [];
  for (let row = 0; row < buffer.length; ++row) {
    rows.push(buffer.getLine(row).translateToString(true).replace(/ +$/, ''));
  }
  const cursorRow = buffer.baseY + buffer.cursorY;
  while (rows.length > cursorRow + 1 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return {rows, cursorRow, cursorColumn: buffer.cursorX};
}

function screenOfPage(page) {
  return page.evaluate(readScreen);
}

// The screen up to the cursor, if it ends with `shownText` and shows it
// more often than `count` times.
function screenEndingWith(shownText, count) {
  if (!window.tarihPage) {
    return false;
  }
  const buffer = window.tarihPage.terminal.buffer.active;
  const cursorRow = buffer.baseY + buffer.cursorY;
  const lines = [];
  for (let row = 0; row <= cursorRow; ++row) {
    const line = buffer.getLine(row);
    const text = line ? line.translateToString(true).replace(/ +$/, '') : '';
    lines.push(row === cursorRow ? text.slice(0, buffer.cursorX) : text);
  }
  const text = lines.join('\n');
  let seen = 0;
  for (let at = text.indexOf(shownText); at !== -1; at = text.indexOf(shownText, at + shownText.length)) {
    ++seen;
  }
  return text.endsWith(shownText) && seen > count ? text : false;
}

// Waits until the screen, up to the cursor, ends with `shown` and shows it
// more often than `before` times. Returns the screen up to the cursor.
function waitForScreen(page, shown, before, timeout) {
  return page.waitFor(screenEndingWith, timeout, shown, before);
}

function readStatus() {
  const status = document.getElementById('status');
    // null, not undefined, so that every engine gives the same JSON.
  return {state: status.dataset.state, exitCode: status.dataset.exitCode ?? null,
          text: status.textContent};
}

// The page's state ('loading', 'running', 'ended' or 'failed'), the exit
// code it shows and its text.
function statusOfPage(page) {
  return page.evaluate(readStatus);
}

async function waitForState(page, states, timeout) {
  await page.waitFor((wanted) => wanted.includes(document.getElementById('status').dataset.state),
                     timeout, states);
  return statusOfPage(page);
}

// The run has ended, or could not start.
function waitForEnd(page, timeout) {
  return waitForState(page, ['ended', 'failed'], timeout);
}

module.exports = {screenOfPage, waitForScreen, statusOfPage, waitForState, waitForEnd};
