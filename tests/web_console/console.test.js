// The page in real browsers, compared screen by screen with what the user
// must see. The dialogue's cases come from the table that the wine console
// layer shares (tests/console_cases, printed as JSON by print_console_cases):
// each types its keys when the screen shows that the program waits, then
// compares the terminal's rows and cursor, read from xterm's buffer, and the
// exit code the page shows. The page's own cases run one of them again
// after the end, from the self-contained page opened from disk, and at a
// phone's size with touch. Every case runs in Chromium; those a desktop
// user can meet run in Firefox and WebKit too, and those that need a phone
// emulated in Chromium alone.
//
//   TARIH_WEB_SITE     the site's folder (index.html, tarih_sorgu.html)
//   TARIH_WEB_CASES    the JSON of the cases
//   TARIH_WEB_ENGINES  the engines to list, by comma (all when unset)
//   TARIH_WEB_ENGINE   the engine to run in (chromium when unset)
//   TARIH_WEB_CASE     the one case to run (all when unset)
//   TARIH_WEB_SHOTS    where a failing case leaves its screenshot
//   TARIH_WEB_TEMP     names a temporary folder of the case's own, for the
//                      browser's profile: emptied first, removed at the end
//   node console.test.js --list-cases   prints each <engine>.<case>
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const test = require('node:test');
const assert = require('node:assert/strict');
const {screenOf, occurrences, sameScreen, screenDifference} = require('./screens.js');
const {serveSite} = require('./browser.js');
const engines = require('./engines.js');
const browser = require('./page_state.js');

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
    await page.pressKeys(step.keys);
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
      const file = path.join(folder, `${page.engine}.${name}.png`);
      await page.screenshot(file);
      error.message += `\nscreenshot: ${file}`;
    }
    throw error;
  }
}

// Nothing left the page: every request was for one of its own files.
async function expectOwnRequests(page, origin) {
  const others = (await requestsOf(page)).filter((url) => !url.startsWith(origin));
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
  const page = await openPage(context, url, viewport);
  await expectPageForReaders(page);
  await typeSteps(page, c.steps);
  await expectRun(page, c.name, c.lines, c.exitCode);
  await expectOwnRequests(page, origin);
  expectNoErrors(page);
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
      assert.ok(await page.evaluate(() => document.getElementById('restart').checkVisibility()),
                'the page offers to start again');
      await page.click('#restart');
      await browser.waitForState(page, ['running'], timeout);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'StartAgainAfterTheEnd', wholeRun.lines, wholeRun.exitCode);
      await expectCommandNotes(page, null);
    }},
    // Everything in one file, which no server serves: it asks for nothing else.
    {name: 'SelfContainedPageFromDisk', run: async (context) => {
      const file = path.join(site(), 'tarih_sorgu.html');
      const url = pathToFileURL(file).href;
      const page = await openPage(context, url, desktop);
      await expectPageForReaders(page);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'SelfContainedPageFromDisk', wholeRun.lines, wholeRun.exitCode);
      assert.deepEqual((await requestsOf(page)).filter((r) => r !== url), [],
                       'requests beside the page itself');
      expectNoErrors(page);
    }},
    // index.html from disk: a browser fetches no module beside it, and the
    // page says where to open it instead.
    {name: 'PageInPiecesFromDiskSaysWhy', run: async (context) => {
      const url = pathToFileURL(path.join(site(), 'index.html')).href;
      const page = await openPage(context, url, desktop);
      const status = await browser.waitForEnd(page, timeout);
      assert.equal(status.exitCode, null, 'no run, so no exit code');
      assert.match(status.text, /^Program çalışamadı: .*tarih_sorgu\.html dosyasını kullanın\.$/);
      assert.ok(await page.evaluate(() => document.getElementById('restart').checkVisibility()));
    }},
    // A phone: a tap gives the terminal the focus, and so the keyboard; the
    // terminal keeps its 80 columns, and the screen scrolls sideways.
    {name: 'PhoneSizeWithTouch', engines: ['chromium'], run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      const box = await (await page.puppeteer.$('#screen')).boundingBox();
      await page.puppeteer.touchscreen.tap(box.x + box.width / 2, box.y + Math.min(box.height / 2, 100));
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
      await expectOwnRequests(page, context.served.origin);
    }},
  ];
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

// Every case, each with the engines it runs in.
function allCases() {
  const cases = dialogueCases();
  const dialogue = cases.map((c) => ({name: c.name, run: async (context) => {
    const page = await runCase(context, c, context.served);
    await expectCommandNotes(page, c.commandNotRun);
  }}));
  return [...dialogue, ...pageCases(cases)].map((c) => ({engines: engines.names, ...c}));
}

// The browser's profile and its other files in a folder of the case's own,
// which a run that dies before it closes its browser leaves to the next run
// of the case. It is named by a hash of TARIH_WEB_TEMP, in the system's
// temporary folder, since the browser's sockets need a short path.
function ownTemporaryFolder() {
  if (!process.env.TARIH_WEB_TEMP) {
    return;
  }
  const hash = crypto.createHash('sha256').update(process.env.TARIH_WEB_TEMP).digest('hex');
  const folder = path.join(os.tmpdir(), `tarih_web-${hash.slice(0, 16)}`);
  fs.rmSync(folder, {recursive: true, force: true});
  fs.mkdirSync(folder, {recursive: true});
  process.env.TMPDIR = folder;
  process.on('exit', () => fs.rmSync(folder, {recursive: true, force: true}));
}

if (process.argv.includes('--list-cases')) {
  const listed = (process.env.TARIH_WEB_ENGINES ?? engines.names.join(',')).split(',');
  for (const engine of listed) {
    for (const c of allCases().filter((c) => c.engines.includes(engine))) {
      console.log(`${engine}.${c.name}`);
    }
  }
} else {
  const engine = process.env.TARIH_WEB_ENGINE ?? 'chromium';
  const chosen = process.env.TARIH_WEB_CASE;
  const cases = allCases().filter((c) => c.engines.includes(engine) && (!chosen || c.name === chosen));
  if (cases.length === 0) {
    throw new Error(`no case named ${chosen} in ${engine}`);
  }
  ownTemporaryFolder();
  const context = {};
  test.before(async () => {
    const server = await serveSite(site());
    context.server = server;
    context.served = {url: `${server.origin}/index.html`, origin: server.origin};
    context.engine = await engines.launch(engine);
  });
  test.after(async () => {
    await context.engine?.close();
    context.server?.close();
  });
  for (const c of cases) {
    test(`${engine}.${c.name}`, {timeout: 3 * timeout}, () => c.run(context));
  }
}
