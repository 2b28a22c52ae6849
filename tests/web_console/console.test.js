// The page in a real browser, compared screen by screen with what the user
// must see. The dialogue's cases come from the table that the wine console
// layer shares (tests/console_cases, printed as JSON by print_console_cases):
// each types its keys when the screen shows that the program waits, then
// compares the terminal's rows and cursor, read from xterm's buffer, and the
// exit code the page shows. The page's own cases run one of them again
// after the end, from the self-contained page opened from disk, and at a
// phone's size with touch.
//
//   TARIH_WEB_SITE   the site's folder (index.html, tarih_sorgu.html)
//   TARIH_WEB_CASES  the JSON of the cases
//   TARIH_WEB_CASE   the one case to run (all when unset)
//   TARIH_WEB_SHOTS  where a failing case leaves its screenshot
//   node console.test.js --list-cases   prints every case's name
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const test = require('node:test');
const assert = require('node:assert/strict');
const {screenOf, occurrences, sameScreen, screenDifference} = require('./screens.js');
const browser = require('./browser.js');

const timeout = 20000; // a whole case; a screen that never comes fails it here

function dialogueCases() {
  const file = process.env.TARIH_WEB_CASES;
  if (!file) {
    throw new Error('TARIH_WEB_CASES must name the JSON of the console cases');
  }
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function site() {
  const folder = process.env.TARIH_WEB_SITE;
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error('TARIH_WEB_SITE must name the built site, with its index.html');
  }
  return folder;
}

const desktop = {width: 1024, height: 768};
const phone = {width: 375, height: 667, isMobile: true, hasTouch: true, deviceScaleFactor: 2};

// Opens the page, with every request it makes recorded.
async function openPage(context, url, viewport) {
  const page = await context.browser.newPage();
  await page.setViewport(viewport);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const messages = [];
  page.on('pageerror', (error) => messages.push(String(error)));
  await page.goto(url);
  return {page, requests, messages};
}

// Types the steps of the case, each when its screen has come.
async function typeSteps(page, steps) {
  let whenTyped = '';
  for (const step of steps) {
    const before = occurrences(whenTyped, step.shown);
    try {
      whenTyped = await browser.waitForScreen(page, step.shown, before, timeout);
    } catch (error) {
      throw new Error(`the screen never showed "${JSON.stringify(step.shown)}" before the keys ` +
                      `${JSON.stringify(step.keys)}: ${error.message}`);
    }
    await browser.typeKeys(page, step.keys);
  }
}

// The run ended, showing the lines with the exit code; a failure saves a
// screenshot.
async function expectRun(page, name, lines, exitCode) {
  const status = await browser.waitForEnd(page, timeout);
  const actual = await browser.screenOfPage(page);
  const expected = screenOf(lines);
  try {
    assert.ok(sameScreen(actual, expected), screenDifference(actual, expected));
    assert.equal(status.exitCode, String(exitCode), `the page shows: ${status.text}`);
    // 130 is the code of a run that Ctrl-C ended; the program's own are 0 and 1.
    const how = exitCode === 130 ? 'Program Ctrl-C ile durduruldu\\.' : 'Program bitti\\.';
    assert.match(status.text, new RegExp(`^${how} Çıkış kodu: ${exitCode}\\.$`));
  } catch (error) {
    const folder = process.env.TARIH_WEB_SHOTS;
    if (folder) {
      fs.mkdirSync(folder, {recursive: true});
      const file = path.join(folder, `${name}.png`);
      await page.screenshot({path: file, fullPage: true});
      error.message += `\nscreenshot: ${file}`;
    }
    throw error;
  }
}

// Nothing left the page: every request was for one of its own files.
function expectOwnRequests(requests, origin) {
  const others = requests.filter((url) => !url.startsWith(origin));
  assert.deepEqual(others, [], 'requests that are not the page\'s own files');
}

// The page is Turkish, for a screen reader, and its terminal has 80
// columns and the screen reader's view of its rows.
async function expectPageForReaders(page) {
  const seen = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    columns: window.tarihPage.terminal.cols,
    screenReaderMode: window.tarihPage.terminal.options.screenReaderMode,
    readerRows: document.querySelectorAll('.xterm-accessibility-tree > div').length,
  }));
  assert.equal(seen.lang, 'tr');
  assert.equal(seen.columns, 80);
  assert.equal(seen.screenReaderMode, true);
  assert.ok(seen.readerRows > 0, 'the terminal gives a screen reader its rows');
}

async function runCase(context, c, {url, origin, viewport = desktop}) {
  const {page, requests, messages} = await openPage(context, url, viewport);
  await expectPageForReaders(page);
  await typeSteps(page, c.steps);
  await expectRun(page, c.name, c.lines, c.exitCode);
  expectOwnRequests(requests, origin);
  assert.deepEqual(messages, [], 'errors in the page');
  return page;
}

function pageCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  return [
    // A fresh instance: the second run's screen shows nothing of the first,
    // and the page no longer names the command typed in the first.
    {name: 'StartAgainAfterTheEnd', run: async (context) => {
      const command = cases.find((c) => c.name === 'CommandAtThePause');
      const page = await runCase(context, command, context.served);
      await expectCommandNotes(page, command.commandNotRun);
      const restart = await page.$('#restart');
      assert.ok(await restart.isVisible(), 'the page offers to start again');
      await restart.click();
      await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running');
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'StartAgainAfterTheEnd', wholeRun.lines, wholeRun.exitCode);
      await expectCommandNotes(page, null);
    }},
    // Everything in one file, which no server serves: it asks for nothing else.
    {name: 'SelfContainedPageFromDisk', run: async (context) => {
      const file = path.join(site(), 'tarih_sorgu.html');
      const url = pathToFileURL(file).href;
      const {page, requests, messages} = await openPage(context, url, desktop);
      await expectPageForReaders(page);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'SelfContainedPageFromDisk', wholeRun.lines, wholeRun.exitCode);
      assert.deepEqual(requests.filter((r) => r !== url), [], 'requests beside the page itself');
      assert.deepEqual(messages, [], 'errors in the page');
    }},
    // index.html from disk: a browser fetches no module beside it, and the
    // page says where to open it instead.
    {name: 'PageInPiecesFromDiskSaysWhy', run: async (context) => {
      const url = pathToFileURL(path.join(site(), 'index.html')).href;
      const {page} = await openPage(context, url, desktop);
      const status = await browser.waitForEnd(page, timeout);
      assert.equal(status.exitCode, undefined, 'no run, so no exit code');
      assert.match(status.text, /^Program çalışamadı: .*tarih_sorgu\.html dosyasını kullanın\.$/);
      assert.ok(await (await page.$('#restart')).isVisible());
    }},
    // A phone: a tap gives the terminal the focus, and so the keyboard; the
    // terminal keeps its 80 columns, and the screen scrolls sideways.
    {name: 'PhoneSizeWithTouch', run: async (context) => {
      const {page, requests} = await openPage(context, context.served.url, phone);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      const box = await (await page.$('#screen')).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + Math.min(box.height / 2, 100));
      const focused = await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea'));
      assert.ok(focused, 'a tap on the screen gives the terminal the focus');
      const layout = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        return {columns: window.tarihPage.terminal.cols, scrollWidth: screen.scrollWidth,
                clientWidth: screen.clientWidth, pageWidth: document.documentElement.scrollWidth};
      });
      assert.equal(layout.columns, 80);
      assert.ok(layout.scrollWidth > layout.clientWidth, 'the screen scrolls sideways');
      assert.ok(layout.pageWidth <= phone.width, 'the page itself stays as wide as the phone');
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'PhoneSizeWithTouch', wholeRun.lines, wholeRun.exitCode);
      expectOwnRequests(requests, context.served.origin);
    }},
  ];
}

// What the page says outside the terminal: always, that a command typed at
// the pause is not run here; after a reply that a console would have run,
// which command was not run; otherwise nothing about a command.
async function expectCommandNotes(page, command) {
  const shown = (selector) => page.$eval(selector, (element) => ({
    text: element.textContent, visible: element.checkVisibility()}));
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

function allCases() {
  const cases = dialogueCases();
  const dialogue = cases.map((c) => ({name: c.name, run: async (context) => {
    const page = await runCase(context, c, context.served);
    await expectCommandNotes(page, c.commandNotRun);
  }}));
  return [...dialogue, ...pageCases(cases)];
}

if (process.argv.includes('--list-cases')) {
  for (const c of allCases()) {
    console.log(c.name);
  }
} else {
  const chosen = process.env.TARIH_WEB_CASE;
  const cases = allCases().filter((c) => !chosen || c.name === chosen);
  if (cases.length === 0) {
    throw new Error(`no case named ${chosen}`);
  }
  const context = {};
  test.before(async () => {
    const folder = site();
    const server = await browser.serveSite(folder);
    context.server = server;
    context.served = {url: `${server.origin}/index.html`, origin: server.origin};
    context.browser = await browser.launch();
  });
  test.after(async () => {
    await context.browser?.close();
    context.server?.close();
  });
  for (const c of cases) {
    test(c.name, {timeout: 3 * timeout}, () => c.run(context));
  }
}
