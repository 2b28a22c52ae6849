// The page's cases of where things stand, besides page_cases.js's: the key
// row after a run, out of Tab's way and taking no keys.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {timeout, phone, openPage, typeSteps, settled, withScreenshot, expectRun,
       expectScreen} = require('./page_checks.js');
const {focused, tap} = require('./page_cases.js');

const chromium = ['chromium'];

// Whether each key of the key row takes a press.
function keysEnabled(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#keys button'), (key) => !key.disabled));
}

function pageLayoutCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  return [
    // After the end the key row takes no keys: a tap on one changes
    // nothing and leaves the focus with the terminal, and one Tab reaches
    // the button, whose Enter starts a run that takes them again.
    {name: 'KeyRowAfterTheEnd', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      assert.deepEqual(await keysEnabled(page), [true, true, true, true]);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'KeyRowAfterTheEnd', wholeRun.lines, wholeRun.exitCode);
      await withScreenshot(page, 'KeyRowAfterTheEnd', async () => {
        assert.deepEqual(await keysEnabled(page), [false, false, false, false]);
        await tap(page, '#keys button[data-key="ctrl-d"]');
        await settled(page);
        expectScreen(await browser.screenOfPage(page), wholeRun.lines);
        assert.equal((await browser.statusOfPage(page)).state, 'ended');
        assert.equal(await focused(page), 'terminal');
        await page.pressKeys('\t');
        assert.equal(await focused(page), 'restart');
        await page.pressKeys('\r');
        await browser.waitForState(page, ['loading', 'running'], timeout);
        assert.deepEqual(await keysEnabled(page), [true, true, true, true]);
      });
    }},
  ];
}

module.exports = {pageLayoutCases};
