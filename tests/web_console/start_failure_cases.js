// The page's cases of a start that fails, besides page_cases.js's: an
// engine too old for the terminal is told so from disk, where its errors
// come muted.
'use strict';

const path = require('node:path');
const {pathToFileURL} = require('node:url');
const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {timeout, site, desktop, openPage, withScreenshot} = require('./page_checks.js');
const {hasStaticBlocks, engineTooOld} = require('./page_cases.js');

function startFailureCases() {
  return [
    // An engine of before class static blocks (Debian 12's WPE), with both
    // pages opened from disk, where what a script throws comes muted: the
    // engine is told. (An engine that has them is not told so.)
    ...[['SelfContainedPage', 'tarih_sorgu.html'], ['PageInPieces', 'index.html']].map(([name, file]) => ({
      name: `OldEngineSaysSoFromDisk${name}`, engines: ['wpe'], run: async (context) => {
        const page = await openPage(context, 'data:text/html,<p>', desktop);
        const staticBlocks = await hasStaticBlocks(page);
        await page.goto(pathToFileURL(path.join(site(), file)).href);
        await withScreenshot(page, `OldEngineSaysSoFromDisk${name}`, async () => {
          const status = await browser.waitForEnd(page, timeout);
          if (staticBlocks) {
            assert.doesNotMatch(status.text, engineTooOld);
            return;
          }
          assert.equal(status.state, 'failed');
          assert.match(status.text, engineTooOld);
        });
      }})),
  ];
}

module.exports = {startFailureCases};
