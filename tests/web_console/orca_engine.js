// Orca, a real screen reader, listening to Firefox: a desktop session of
// the case's own, in this order: an X display (Xvfb), a session bus, the
// accessibility bus (at-spi-bus-launcher), Orca with preferences of its
// own, then Firefox with its accessibility on, driven by puppeteer-core
// over WebDriver BiDi. Keys reach Firefox through the X server (xdotool),
// as a person's do, so that Orca hears them too; a page is opened as a
// person opens it, by typing its address. What Orca says is copied from
// its speech log to a file (one line an utterance); its speech goes to
// speech-dispatcher and on to libao's null driver, for without a sound
// device Orca hangs, and then ignores SIGTERM. Every step has a time limit,
// and every process that the session starts is ended with it: each carries
// the session's folder in its environment, which is how those that leave
// their process group (speech-dispatcher) are found.
//
// A page has the methods of every engine's (engines.js), with keys typed
// at a person's speed, and
//   page.screenReader.heard()        what Orca has said since the page opened
//   await page.screenReader.quiet()  once Orca has said nothing for a second
//   await page.screenReader.review(startKeys, stepKey, last)
//                                    Orca's own keys: startKeys once, then
//                                    stepKey until Orca says `last`; what it said
//
//   TARIH_ORCA, TARIH_XDOTOOL, TARIH_XVFB, TARIH_DBUS_DAEMON,
//   TARIH_ATSPI_BUS_LAUNCHER, TARIH_FIREFOX   the programs (found on PATH
//                                             without them)
//   TARIH_ORCA_DEBUG   a folder: Orca's debug output is kept there
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {programPath} = require('./browser.js');
const {pressesOf} = require('./keys.js');
const {PuppeteerPage} = require('./puppeteer_engine.js');
const {sleep, until, Processes, startDisplay, startSessionBus} = require('./desktop_session.js');

const startTimeout = 30000;
const commandTimeout = 10000;
const keyDelay = 150; // between two keys, as a person types
const quietTime = 1000;
const xdotoolKeys = {Enter: 'Return', Backspace: 'BackSpace', Tab: 'Tab', Escape: 'Escape'};

// What Orca said, utterance by utterance, in its speech log's text.
function utterances(text) {
  return text.split('\n').filter((line) => line.startsWith('SPEECH OUTPUT: ')).map((line) => {
    const said = /^SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?\s*$/.exec(line);
    return said ? said[1] : line.slice('SPEECH OUTPUT: '.length);
  });
}

// Orca's preferences: its speech log copied to a file, and the page not
// read as a whole when it loads, so that runs compare.
function orcaPreferences(folder, speechLog) {
  fs.mkdirSync(folder, {recursive: true});
  fs.writeFileSync(path.join(folder, 'orca-customizations.py'), `import logging
import orca.settings
orca.settings.sayAllOnLoad = False
_speech = logging.FileHandler(${JSON.stringify(speechLog)})
_speech.setFormatter(logging.Formatter('%(message)s'))
logging.getLogger('speech').addHandler(_speech)
`);
}

async function launch() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orca-'));
  const home = path.join(folder, 'home');
  const runtime = path.join(folder, 'run');
  fs.mkdirSync(path.join(home, '.config', 'speech-dispatcher'), {recursive: true});
  fs.mkdirSync(runtime, {mode: 0o700});
  // Speech to libao's null driver.
  fs.writeFileSync(path.join(home, '.libao'), 'default_driver=null\n');
  fs.writeFileSync(path.join(home, '.config', 'speech-dispatcher', 'speechd.conf'),
                   'AudioOutputMethod "libao"\nDefaultModule espeak-ng\n');
  const speechLog = path.join(folder, 'speech.log');
  orcaPreferences(path.join(folder, 'orca'), speechLog);
  // Orca and its helpers are the system's, which want the system's Python.
  const env = {PATH: '/usr/local/bin:/usr/bin:/bin', HOME: home, XDG_RUNTIME_DIR: runtime,
               XDG_CONFIG_HOME: path.join(home, '.config'), XDG_DATA_HOME: path.join(home, '.local', 'share'),
               XDG_CACHE_HOME: path.join(home, '.cache'), TMPDIR: folder, LANG: 'C.UTF-8',
               TARIH_ORCA_SESSION: folder};
  const processes = new Processes(`TARIH_ORCA_SESSION=${folder}`);
  let browser = null;
  const closeAll = async () => {
    await browser?.close().catch(() => {});
    await processes.close();
    fs.rmSync(folder, {recursive: true, force: true});
  };
  try {
    env.DISPLAY = await startDisplay(processes, programPath('TARIH_XVFB', ['Xvfb']), env, '1280x1024');
    env.DBUS_SESSION_BUS_ADDRESS = await startSessionBus(
      processes, programPath('TARIH_DBUS_DAEMON', ['dbus-daemon']), env, path.join(runtime, 'bus'));
    processes.start(programPath('TARIH_ATSPI_BUS_LAUNCHER', ['at-spi-bus-launcher']),
                    ['--launch-immediately'], env);
    const debug = process.env.TARIH_ORCA_DEBUG;
    const orcaArgs = ['-u', path.join(folder, 'orca')];
    if (debug) {
      fs.mkdirSync(debug, {recursive: true});
      orcaArgs.push('--debug-file', path.join(debug, `orca-${path.basename(folder)}.out`));
    }
    const orca = processes.start(programPath('TARIH_ORCA', ['orca']), orcaArgs, env);
    const said = () => (fs.existsSync(speechLog) ? utterances(fs.readFileSync(speechLog, 'utf8')) : []);
    await until(() => {
      if (orca.failed || orca.exitCode !== null) {
        throw new Error(`Orca did not start: ${orca.failed ?? `it ended with ${orca.exitCode}`}`);
      }
      return said().length > 0;
    }, startTimeout, 'Orca said nothing');
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: programPath('TARIH_FIREFOX', ['firefox-esr', 'firefox']),
      headless: false,
      env: {...env, GNOME_ACCESSIBILITY: '1', MOZ_CRASHREPORTER_DISABLE: '1'},
      extraPrefsFirefox: {'accessibility.force_disabled': -1},
      args: ['--width=1200', '--height=900'],
      timeout: startTimeout,
    });
    const xdotool = (...args) => execFileSync(programPath('TARIH_XDOTOOL', ['xdotool']), args,
                                              {env, timeout: commandTimeout}).toString();
    const window = xdotool('search', '--sync', '--onlyvisible', '--class', 'firefox').trim().split('\n').at(-1);
    xdotool('windowfocus', '--sync', window);
    const session = {speechLog, said, xdotool};
    await quiet(session);
    return {
      name: 'orca',
      async open(url, viewport) {
        const page = new OrcaPage((await browser.pages())[0], session);
        await page.setViewport(viewport);
        await page.goto(url);
        return page;
      },
      close: closeAll,
    };
  } catch (error) {
    await closeAll();
    throw error;
  }
}

// Once Orca has said nothing new for a second, at most 10 s.
async function quiet(session) {
  let count = session.said().length;
  let since = Date.now();
  const end = Date.now() + 10000;
  while (Date.now() - since < quietTime && Date.now() < end) {
    await sleep(100);
    const now = session.said().length;
    if (now !== count) {
      count = now;
      since = Date.now();
    }
  }
}

// A page of Firefox's as puppeteer drives it, but opened and typed into
// through the X server, as a person does, so that Orca hears it.
class OrcaPage extends PuppeteerPage {
  constructor(page, session) {
    super(page, 'orca');
    this.session = session;
    this.heardFrom = 0;
    this.screenReader = {
      heard: () => session.said().slice(this.heardFrom),
      quiet: () => quiet(session),
      review: (startKeys, stepKey, last) => this.review(startKeys, stepKey, last),
    };
  }

  // As a person opens a page: its address typed into the address bar.
  async goto(url) {
    const {xdotool} = this.session;
    this.heardFrom = this.session.said().length;
    xdotool('key', 'ctrl+l');
    await sleep(300);
    xdotool('type', '--delay', '20', url);
    await sleep(300);
    xdotool('key', 'Return');
    await until(() => this.page.evaluate(() => [location.href, document.readyState]).then(
      ([href, state]) => href === url && state === 'complete', () => false), startTimeout, `${url} did not load`);
  }

  // Polled: a page in a window of its own is not always painting.
  async waitFor(fn, timeout, ...args) {
    const handle = await this.page.waitForFunction(fn, {polling: 100, timeout}, ...args);
    return handle.jsonValue();
  }

  // Each key through the X server, a person's pause after it.
  async pressKeys(text) {
    const {xdotool} = this.session;
    for (const press of pressesOf(text)) {
      if (press.text) {
        xdotool('type', '--', press.text);
      } else if (press.control) {
        xdotool('key', `ctrl+${press.key}`);
      } else if (xdotoolKeys[press.key]) {
        xdotool('key', xdotoolKeys[press.key]);
      } else {
        throw new Error(`no X key for ${JSON.stringify(press)}`);
      }
      await sleep(keyDelay);
    }
  }

  insertText() {
    throw new Error('text inserted with no key pressed is not typed through the X server');
  }

  click() {
    throw new Error('the Orca session clicks nothing');
  }

  async review(startKeys, stepKey, last, steps = 60) {
    const {xdotool, said} = this.session;
    const from = said().length;
    for (const key of startKeys) {
      xdotool('key', key);
      await sleep(500);
    }
    for (let step = 0; step < steps && !last.test(said().at(-1) ?? ''); ++step) {
      const before = said().length;
      xdotool('key', stepKey);
      const end = Date.now() + 2000;
      while (said().length === before && Date.now() < end) {
        await sleep(50);
      }
      await sleep(150);
    }
    return said().slice(from);
  }

  async screenshot(file) {
    await this.page.screenshot({path: file});
  }

  // The session's browser closes with the session.
  close() {}
}

module.exports = {launch, engines: ['orca']};
