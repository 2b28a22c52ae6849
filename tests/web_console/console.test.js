// The page in real browsers, compared screen by screen with what the user
// must see. The dialogue's cases come from the table that the wine console
// layer shares (tests/console_cases, printed as JSON by print_console_cases):
// each types its keys when the screen shows that the program waits, then
// compares the terminal's rows and cursor, read from xterm's buffer, and the
// exit code the page shows. The page's own cases run one of them again
// after the end, from the self-contained page opened from disk, and at a
// phone's size with touch; the app's cases (app_cases.js) the served site
// with its server stopped. Every case runs in Chromium; those a desktop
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
const test = require('node:test');
const {serveSite} = require('./browser.js');
const engines = require('./engines.js');
const {timeout, site, runCase, expectCommandNotes} = require('./page_checks.js');
const {pageCases} = require('./page_cases.js');
const {phoneKeyboardCases} = require('./phone_keyboard_cases.js');
const {screenReaderCases} = require('./screen_reader_cases.js');
const {startFailureCases} = require('./start_failure_cases.js');
const {pageLayoutCases} = require('./page_layout_cases.js');
const {appCases} = require('./app_cases.js');
const {interplayCases} = require('./interplay_cases.js');

function dialogueCases() {
  const file = process.env.TARIH_WEB_CASES;
  if (!file) {
    throw new Error('TARIH_WEB_CASES must name the JSON of the console cases');
  }
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

// Every case, each with the engines it runs in.
function allCases() {
  const cases = dialogueCases();
  const dialogue = cases.map((c) => ({name: c.name, run: async (context) => {
    const page = await runCase(context, c, context.served);
    await expectCommandNotes(page, c.commandNotRun);
  }}));
  return [...dialogue, ...pageCases(cases), ...screenReaderCases(cases), ...startFailureCases(cases),
          ...pageLayoutCases(cases), ...appCases(cases), ...phoneKeyboardCases(cases),
          ...interplayCases(cases)]
      .map((c) => ({engines: engines.everyday, ...c}));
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
  // Servers that a case starts for itself are closed after it.
  const closing = [];
  const context = {closeAfter: (server) => closing.push(server)};
  test.afterEach(() => {
    for (const server of closing.splice(0)) {
      server.close();
    }
  });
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
    test(`${engine}.${c.name}`, {timeout: c.timeout ?? 3 * timeout}, () => c.run(context));
  }
}
