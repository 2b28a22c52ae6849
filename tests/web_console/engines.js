// The browser engines the page's cases run in, behind one interface, so that
// a case is written once:
//
//   const engine = await engines.launch('chromium' | 'firefox' | 'webkit' | 'wpe' | 'orca');
//   const page = await engine.open(url, {width, height, ...}, {beforeLoad});
//   await page.evaluate(fn, ...args)      fn run in the page, its JSON value
//   await page.run(source)                a script's text run in the page
//   await page.waitFor(fn, timeout, ...args)   until fn gives a true value
//   await page.pressKeys(text)            the keys for a case's bytes
//   await page.insertText(text)           text with no key pressed
//   await page.click(selector)            a click in the element's middle
//   await page.setViewport({width, height})
//   await page.screenshot(file)
//   page.errors()                         what the page threw, or null
//   page.puppeteer                        Chromium's page: touch, emulation
//   page.screenReader                     Orca's: what it says (orca_engine.js)
//   await engine.close();
'use strict';

const puppeteerEngine = require('./puppeteer_engine.js');
const webDriverEngine = require('./webdriver_engine.js');
const orcaEngine = require('./orca_engine.js');

const names = [...puppeteerEngine.engines, ...webDriverEngine.engines, ...orcaEngine.engines];
// The engines of the browsers that people use on a desktop, and on every
// iPhone; WPE, older, and Orca in Firefox run only the cases that name them.
const everyday = ['chromium', 'firefox', 'webkit'];

function launch(name) {
  if (orcaEngine.engines.includes(name)) {
    return orcaEngine.launch();
  }
  if (webDriverEngine.engines.includes(name)) {
    return webDriverEngine.launch(name);
  }
  if (!puppeteerEngine.engines.includes(name)) {
    throw new Error(`no engine named ${name} (${names.join(', ')})`);
  }
  return puppeteerEngine.launch(name);
}

module.exports = {names, everyday, launch};
