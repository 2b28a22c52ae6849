// The page's cases where its parts meet, besides the cases of each part:
// a run that ends while its module still comes, and the module then fails
// to come; the button that tries again after a failed start, while a new
// version of the site waits; and the page's notes, which a screen reader
// hears from the one live region that the program's lines come from.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {holdFiles} = require('./held_files.js');
const {timeout, desktop, openPage, settled, withScreenshot, expectRun} = require('./page_checks.js');
const {siteWith, partMissing} = require('./page_cases.js');

// Whether each of the page's buttons and its technical text are seen.
function shownAtTheEnd(page) {
  return page.evaluate(() => Object.fromEntries(['restart', 'retry', 'failure'].map((id) =>
    [id, document.getElementById(id).checkVisibility()])));
}

function interplayCases() {
  return [
    // Ctrl-C while the module loads ends the run; a module that then fails
    // to come is no failure of that run, which has ended: its end stands,
    // with the one button that starts a new run. That new run asks for the
    // module again, and tells that it cannot start.
    {name: 'ModuleFailsAfterCtrlCWhileLoading', run: async (context) => {
      const missing = await siteWith({'tarih_sorgu.wasm': null});
      context.closeAfter(missing);
      const front = await holdFiles(missing.origin, /\.wasm$/);
      context.closeAfter(front);
      const page = await openPage(context, `${front.origin}/index.html`, desktop);
      await front.held();
      await page.pressKeys('\x03');
      await expectRun(page, 'ModuleFailsAfterCtrlCWhileLoading', ['^C'], 130);
      front.release();
      await page.waitFor(() => performance.getEntriesByType('resource').some((e) => e.name.endsWith('.wasm')),
                         timeout);
      await settled(page);
      await withScreenshot(page, 'ModuleFailsAfterCtrlCWhileLoading', async () => {
        await expectRun(page, 'ModuleFailsAfterCtrlCWhileLoading', ['^C'], 130);
        assert.deepEqual(await shownAtTheEnd(page), {restart: true, retry: false, failure: false});
        await page.click('#restart');
        const status = await browser.waitForEnd(page, timeout);
        assert.equal(status.state, 'failed');
        assert.match(status.text, partMissing);
        assert.deepEqual(await shownAtTheEnd(page), {restart: false, retry: true, failure: true});
      });
    }},
  ];
}

module.exports = {interplayCases};
