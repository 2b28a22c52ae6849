// Chromium (over the DevTools protocol) and Firefox (over WebDriver BiDi),
// both driven by puppeteer-core: Debian's browsers, headless. A page here
// has the methods every engine's page has (see engines.js); Chromium's also
// gives `puppeteer`, the page itself, for what only Chromium emulates.
'use strict';

const browsers = require('./browser.js');
const {pressesOf, insertByEditing} = require('./keys.js');

// Firefox's profile goes to the temporary folder, which the test entry
// gives each case on its own and empties.
const launchers = {chromium: browsers.launch, firefox: browsers.launchFirefox};

class PuppeteerPage {
  constructor(page, engine) {
    this.puppeteer = engine === 'chromium' ? page : undefined;
    this.page = page;
    this.engine = engine;
    this.pageErrors = [];
    page.on('pageerror', (error) => this.pageErrors.push(String(error)));
  }

  async goto(url) {
    await this.page.goto(url);
  }

  setViewport(viewport) {
    return this.page.setViewport(viewport);
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  // A script's text run in the page, past its content policy.
  async run(source) {
    await this.page.evaluate(`${source};\nundefined`);
  }

  // Until fn(...args) in the page gives something true, checked at every
  // frame: its value.
  async waitFor(fn, timeout, ...args) {
    const handle = await this.page.waitForFunction(fn, {polling: 'raf', timeout}, ...args);
    return handle.jsonValue();
  }

  async pressKeys(text) {
    const keyboard = this.page.keyboard;
    for (const press of pressesOf(text)) {
      if (press.text) {
        await keyboard.type(press.text);
      } else if (press.character) {
        await keyboard.sendCharacter(press.character);
      } else if (press.control) {
        await keyboard.down('Control');
        await keyboard.press(press.key);
        await keyboard.up('Control');
      } else {
        await keyboard.press(press.key);
      }
    }
  }

  // A click on the element, where a user clicks: in its middle.
  click(selector) {
    return this.page.click(selector);
  }

  // Text that comes with no key pressed, as from dictation or a phone
  // keyboard's suggestions: Chromium's own insertion; in Firefox the
  // editing commands, which make the same input events. A "\n" in it is a
  // line break inserted.
  async insertText(text) {
    if (this.engine === 'chromium') {
      const session = await this.page.createCDPSession();
      await session.send('Input.insertText', {text});
      await session.detach();
      return;
    }
    await this.page.evaluate(insertByEditing, text);
  }

  async screenshot(file) {
    await this.page.screenshot({path: file, fullPage: true});
  }

  // The errors that the page threw.
  errors() {
    return this.pageErrors;
  }

  close() {
    return this.page.close();
  }
}

// Starts the engine's browser: {name, open(url, viewport), close()}.
async function launch(name) {
  const browser = await launchers[name]();
  return {
    name,
    async open(url, viewport, {beforeLoad} = {}) {
      const page = new PuppeteerPage(await browser.newPage(), name);
      await page.setViewport(viewport);
      if (beforeLoad) {
        await beforeLoad(page);
      }
      await page.goto(url);
      return page;
    },
    close: () => browser.close(),
  };
}

module.exports = {launch, engines: Object.keys(launchers), PuppeteerPage};
