// The WebKit engines, driven over WebDriver, which speaks the protocol's few
// commands that the cases need:
// - webkit: WebKitGTK, Debian's WebKitWebDriver starting its MiniBrowser in
//   automation mode on the test run's X display, with the run's session
//   bus (xvfb.js);
// - wpe: WPE WebKit, Debian's WPEWebDriver starting cog headless, with
//   no bus, whose window keeps its size; Debian 12's is an engine of 2022, older than
//   the terminal's script.
// Every call has a time limit: without a display, or with a browser that
// hangs, the driver answers nothing at all.
//
//   TARIH_WEBKIT_DRIVER   WebKitWebDriver (found on PATH without it)
//   TARIH_MINIBROWSER     the MiniBrowser of webkit2gtk-4.1
//   TARIH_WEB_DISPLAY     the file in which xvfb.js wrote the run's desktop
//   TARIH_WPE_DRIVER      WPEWebDriver (found on PATH without it)
//   TARIH_COG             cog (found on PATH without it)
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const {pressesOf, insertByEditing} = require('./keys.js');

const callTimeout = 20000;
const startTimeout = 20000;

// The protocol's code points for the keys that are no characters.
const keyCodes = {Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Escape: '\uE00C',
                  Control: '\uE009'};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The environment of the run's desktop (xvfb.js): its X display, its
// session bus and folder, and the marker that its processes carry.
function desktop() {
  const file = process.env.TARIH_WEB_DISPLAY;
  if (!file) {
    throw new Error('TARIH_WEB_DISPLAY must name the file of the run\'s desktop (xvfb.js)');
  }
  return JSON.parse(fs.readFileSync(file, 'utf8')).environment;
}

// cog is one application for a whole bus: a second one started on a bus
// that another holds hands its page over to the first and ends. So it has
// no bus at all, as a headless browser needs none: neither the run's nor
// one of the user's (a runtime folder with no bus in it), and no display
// to autolaunch one on. Only the run's marker.
function withoutBus({TARIH_WEB_RUN}) {
  return {TARIH_WEB_RUN, XDG_RUNTIME_DIR: TARIH_WEB_RUN, DISPLAY: undefined, DBUS_SESSION_BUS_ADDRESS: undefined};
}

// One WebDriver command: its value, or an error with the driver's message.
async function call(base, method, route, body, timeout = callTimeout) {
  let response;
  try {
    response = await fetch(`${base}${route}`, {
      method,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeout),
    });
  } catch (error) {
    throw new Error(`WebDriver ${method} ${route}: ${error.message}`);
  }
  const answer = await response.json();
  if (!response.ok) {
    const {error, message} = answer.value ?? {};
    throw new Error(`WebDriver ${method} ${route}: ${error}: ${message}`);
  }
  return answer.value;
}

// How each engine's driver is started, and its browser asked for.
const engines = {
  webkit: () => {
    const options = {args: ['--automation']};
    if (process.env.TARIH_MINIBROWSER) {
      options.binary = process.env.TARIH_MINIBROWSER;
    }
    return {driver: process.env.TARIH_WEBKIT_DRIVER || 'WebKitWebDriver',
            environment: desktop(), sized: true,
            capabilities: {'webkitgtk:browserOptions': options}};
  },
  wpe: () => ({driver: process.env.TARIH_WPE_DRIVER || 'WPEWebDriver', environment: withoutBus(desktop()),
               sized: false,
               capabilities: {'wpe:browserOptions': {binary: process.env.TARIH_COG || 'cog',
                                                     args: ['--automation', '--platform=headless']}}}),
};

class WebDriverPage {
  constructor(session, engine, sized) {
    this.session = session;
    this.engine = engine;
    this.sized = sized;
  }

  command(method, route, body, timeout) {
    return this.session.command(method, route, body, timeout);
  }

  goto(url) {
    return this.command('POST', '/url', {url});
  }

  // The window is made as large as the viewport needs: its frame is the
  // difference between the two, measured. A window that keeps its size
  // keeps it.
  async setViewport({width, height}) {
    if (!this.sized) {
      return;
    }
    await this.command('POST', '/window/rect', {width, height});
    const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    if (inner[0] !== width || inner[1] !== height) {
      await this.command('POST', '/window/rect',
                         {width: 2 * width - inner[0], height: 2 * height - inner[1]});
    }
  }

  evaluate(fn, ...args) {
    return this.command('POST', '/execute/sync',
                        {script: `return (${fn}).apply(null, arguments);`, args});
  }

  // A script's text run in the page, past its content policy.
  async run(source) {
    await this.command('POST', '/execute/sync', {script: source, args: []});
  }

  // Until fn(...args) in the page gives something true, checked at every
  // frame: its value.
  async waitFor(fn, timeout, ...args) {
    const script = `const [timeout, ...args] = arguments;
      const fn = (${fn});
      return new Promise((resolve) => {
        const end = performance.now() + timeout;
        const check = () => {
          const value = fn(...args);
          if (value) {
            resolve({value});
          } else if (performance.now() > end) {
            resolve({timedOut: true});
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      });`;
    await this.command('POST', '/timeouts', {script: timeout + callTimeout});
    const result = await this.command('POST', '/execute/sync', {script, args: [timeout, ...args]},
                                      timeout + callTimeout);
    if (result.timedOut) {
      throw new Error(`Waiting failed: ${timeout}ms exceeded`);
    }
    return result.value;
  }

  pressKeys(text) {
    const actions = [];
    const key = (value) => {
      actions.push({type: 'keyDown', value}, {type: 'keyUp', value});
    };
    for (const press of pressesOf(text)) {
      if (press.text || press.character) {
        key(press.text || press.character);
      } else if (press.control) {
        actions.push({type: 'keyDown', value: keyCodes.Control});
        key(press.key);
        actions.push({type: 'keyUp', value: keyCodes.Control});
      } else {
        key(keyCodes[press.key]);
      }
    }
    return this.command('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  }

  // A click on the element, where a user clicks: in its middle.
  async click(selector) {
    const element = await this.command('POST', '/element', {using: 'css selector', value: selector});
    const id = element['element-6066-11e4-a52e-4f735466cecf'];
    await this.command('POST', `/element/${id}/click`, {});
  }

  // Text that comes with no key pressed: the editing commands, which make
  // the same input events as dictation does. A "\n" in it is a line break
  // inserted.
  insertText(text) {
    return this.evaluate(insertByEditing, text);
  }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
  }

  // WebDriver's classic protocol does not tell what the page threw.
  errors() {
    return null;
  }

  close() {}
}

// Starts the engine's driver and its browser: {name, open(url, viewport),
// close()}. The one session has one window, which each open() loads anew.
async function launch(name) {
  const {driver: program, environment, sized, capabilities} = engines[name]();
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  // The driver and the browser it starts are a process group of their
  // own, so that a run that ends without closing the engine ends both.
  const driver = spawn(program, [`--port=${port}`],
                       {env: {...process.env, ...environment}, detached: true,
                        stdio: ['ignore', 'ignore', 'inherit']});
  const endDriver = () => {
    try {
      process.kill(-driver.pid, 'SIGKILL');
    } catch {
      // ended already
    }
  };
  process.on('exit', endDriver);
  let ended = null;
  driver.on('exit', (code, signal) => {
    ended = `it ended with ${code ?? signal}`;
    process.off('exit', endDriver);
  });
  driver.on('error', (error) => { ended = error.message; });
  const end = Date.now() + startTimeout;
  for (;;) {
    if (ended) {
      throw new Error(`${program} did not start: ${ended}`);
    }
    try {
      const status = await call(base, 'GET', '/status', undefined, 1000);
      if (status.ready) {
        break;
      }
    } catch (error) {
      if (Date.now() > end) {
        endDriver();
        throw new Error(`${program} did not answer: ${error.message}`);
      }
    }
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
  let id;
  try {
    ({sessionId: id} = await call(base, 'POST', '/session', {capabilities: {alwaysMatch: capabilities}}));
  } catch (error) {
    endDriver();
    throw error;
  }
  const session = {command: (method, route, body, timeout) =>
    call(base, method, `/session/${id}${route}`, body, timeout)};
  return {
    name,
    async open(url, viewport, {beforeLoad} = {}) {
      const page = new WebDriverPage(session, name, sized);
      await page.setViewport(viewport);
      if (beforeLoad) {
        await beforeLoad(page);
      }
      await page.goto(url);
      return page;
    },
    async close() {
      try {
        await call(base, 'DELETE', `/session/${id}`);
      } finally {
        endDriver();
      }
    },
  };
}

module.exports = {launch, engines: Object.keys(engines)};
