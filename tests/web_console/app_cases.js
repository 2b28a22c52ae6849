// The served site as an app: a run started again with the server stopped.
// Each case serves the site itself, "no-store" for every file but the
// worker's script, so that nothing but the page's own keeping can answer
// once the server is stopped, as on a train with no signal: stopped for
// real, since emulating it is not the same for a service worker in every
// engine.
'use strict';

const assert = require('node:assert/strict');
const {serveSite} = require('./browser.js');
const {waitForState} = require('./page_state.js');
const {timeout, site, desktop, openPage, typeSteps, expectRun, expectNoErrors} = require('./page_checks.js');

// The site served as a host that keeps nothing in the browser's cache.
async function servedSite(context, folder = site(), port = 0) {
  const server = await serveSite(folder, {port, cacheControl: 'no-store'});
  context.closeAfter(server);
  return server;
}

function appCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  // A whole run, once the program has started, or has failed to.
  const run = async (page, name) => {
    const status = await waitForState(page, ['running', 'failed'], timeout);
    assert.equal(status.state, 'running', `the page says: ${status.text}`);
    await typeSteps(page, wholeRun.steps);
    await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
  };
  return [
    // Every run of the page is a fresh instance of the module compiled
    // when the page loaded: the next needs no network.
    {name: 'RestartWithTheServerStopped', run: async (context) => {
      const server = await servedSite(context);
      const page = await openPage(context, `${server.origin}/index.html`, desktop);
      await run(page, 'RestartWithTheServerStopped');
      await server.close();
      await page.click('#restart');
      await run(page, 'RestartWithTheServerStopped');
      expectNoErrors(page);
    }},
  ];
}

module.exports = {appCases};
