// What every browser case does and checks, in any engine: opening the page,
// typing a case's steps as its screens come, and comparing the run's end
// with the lines the user must see.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const assert = require('node:assert/strict');
const {screenOf, occurrences, sameScreen, screenDifference} = require('./screens.js');
const browser = require('./page_state.js');

const timeout = 20000; // a whole case; a screen that never comes fails it here

function site() {
  const folder = process.env.TARIH_WEB_SITE;
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error('TARIH_WEB_SITE must name the built site, with its index.html');
  }
  return folder;
}

const desktop = {width: 1024, height: 768};
const phone = {width: 375, height: 667, isMobile: true, hasTouch: true, deviceScaleFactor: 2};

// Opens the page.
function openPage(context, url, viewport, options) {
  return context.engine.open(url, viewport, options);
}

// Every resource the page has fetched, itself first.
function requestsOf(page) {
  return page.evaluate(() => [location.href,
                              ...performance.getEntriesByType('resource').map((entry) => entry.name)]);
}

// The errors the page threw, where the engine tells them.
function expectNoErrors(page) {
  const errors = page.errors();
  if (errors !== null) {
    assert.deepEqual(errors, [], 'errors in the page');
  }
}

// Types the steps of the case, each when its screen has come: its keys
// pressed, or given by `type`.
async function typeSteps(page, steps, type = (keys) => page.pressKeys(keys)) {
  let whenTyped = '';
  for (const step of steps) {
    const before = occurrences(whenTyped, step.shown);
    try {
      whenTyped = await browser.waitForScreen(page, step.shown, before, timeout);
    } catch (error) {
      throw new Error(`the screen never showed "${JSON.stringify(step.shown)}" before the keys ` +
                      `${JSON.stringify(step.keys)}: ${error.message}`);
    }
    await type(step.keys);
  }
}

// Once the page has handled what it was given: the terminal has shown what
// was written to it, and a frame has passed.
function settled(page) {
  return page.evaluate(() => new Promise((resolve) => {
    window.tarihPage.terminal.write('', () => requestAnimationFrame(() => resolve(true)));
  }));
}

// Runs the checks; when one fails, the page's screenshot is kept.
async function withScreenshot(page, name, checks) {
  try {
    return await checks();
  } catch (error) {
    const folder = process.env.TARIH_WEB_SHOTS;
    if (folder) {
      fs.mkdirSync(folder, {recursive: true});
      const file = path.join(folder, `${page.engine}.${name}.png`);
      await page.screenshot(file);
      error.message += `\nscreenshot: ${file}`;
    }
    throw error;
  }
}

// The run ended, showing the lines with the exit code; a failure saves a
// screenshot.
async function expectRun(page, name, lines, exitCode) {
  await withScreenshot(page, name, async () => {
    const status = await browser.waitForEnd(page, timeout);
    expectScreen(await browser.screenOfPage(page), lines);
    assert.equal(status.exitCode, String(exitCode), `the page shows: ${status.text}`);
    // 130 is the code of a run that Ctrl-C ended; the program's own are 0 and 1.
    const how = exitCode === 130 ? 'Program Ctrl-C ile durduruldu\\.' : 'Program bitti\\.';
    assert.match(status.text, new RegExp(`^${how} Çıkış kodu: ${exitCode}\\.$`));
  });
}

function expectScreen(actual, lines) {
  const expected = screenOf(lines);
  assert.ok(sameScreen(actual, expected), screenDifference(actual, expected));
}

// Nothing left the page: every request was for one of its own files.
async function expectOwnRequests(page, origin) {
  const others = (await requestsOf(page)).filter((url) => !url.startsWith(origin));
  assert.deepEqual(others, [], 'requests that are not the page\'s own files');
}

// The screen as it stands has no accessibility violation that axe-core
// finds. Its script is run past the page's content policy, which lets in
// none but the page's own.
async function expectAccessible(page, name) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await page.run(`${source}\nwindow.axe = axe;`);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
  await withScreenshot(page, `${name}.accessibility`, async () => {
    assert.deepEqual(violations, [], 'accessibility violations');
  });
}

// The page is Turkish, for a screen reader, its terminal's input named in
// Turkish, and its terminal has 80 columns and the screen reader's view of
// its rows.
async function expectPageForReaders(page) {
  const seen = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    inputName: window.tarihPage.terminal.textarea.getAttribute('aria-label'),
    columns: window.tarihPage.terminal.cols,
    screenReaderMode: window.tarihPage.terminal.options.screenReaderMode,
    readerRows: document.querySelectorAll('.xterm-accessibility-tree > div').length,
  }));
  assert.equal(seen.lang, 'tr');
  assert.equal(seen.inputName, 'Terminal girişi');
  assert.equal(seen.columns, 80);
  assert.equal(seen.screenReaderMode, true);
  assert.ok(seen.readerRows > 0, 'the terminal gives a screen reader its rows');
}

async function runCase(context, c, {url, origin, viewport = desktop}) {
  const page = await openPage(context, url, viewport);
  await expectPageForReaders(page);
  await typeSteps(page, c.steps);
  await expectRun(page, c.name, c.lines, c.exitCode);
  await expectOwnRequests(page, origin);
  expectNoErrors(page);
  return page;
}

// What the page says outside the terminal: always, that a command typed at
// the pause is not run here; after a reply that a console would have run,
// which command was not run; otherwise nothing about a command.
async function expectCommandNotes(page, command) {
  const shown = (selector) => page.evaluate((s) => {
    const element = document.querySelector(s);
    return {text: element.textContent, visible: element.checkVisibility()};
  }, selector);
  const note = await shown('#pause-note');
  assert.ok(note.visible);
  assert.match(note.text, /komut burada çalıştırılmaz/);
  const named = await shown('#command-note');
  if (command === null) {
    assert.ok(!named.visible, `the page names a command: ${named.text}`);
  } else {
    assert.ok(named.visible, 'the page does not name the command not run');
    assert.ok(named.text.includes(`"${command}" komutu çalıştırılmadı`), named.text);
  }
}

module.exports = {timeout, site, desktop, phone, openPage, requestsOf, expectNoErrors, typeSteps,
                  settled, withScreenshot, expectAccessible, expectRun, expectScreen, expectOwnRequests,
                  expectPageForReaders, runCase, expectCommandNotes};
