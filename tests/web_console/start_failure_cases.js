// The page's cases of a start that fails, besides page_cases.js's: the page
// then shows that it is not ready (no cursor, no input, no key row) and
// offers to try again, which starts afresh once the file that was missing
// is there; the sentence never sends the user to the page they are on; and
// an engine too old for the terminal is told so from disk, where its
// errors come muted.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {timeout, site, desktop, openPage, typeSteps, withScreenshot, expectAccessible,
       expectRun} = require('./page_checks.js');
const {siteWith, focused, hasStaticBlocks, partMissing, engineTooOld} = require('./page_cases.js');

// What shows that the page is not ready: a cursor drawn on the terminal,
// the terminal's input taking the focus, an enabled key of the key row;
// where the focus is, and what the two buttons show.
function readiness(page) {
  return page.evaluate(() => {
    const textarea = document.querySelector('.xterm-helper-textarea');
    const element = document.activeElement;
    return {
      cursor: document.querySelectorAll('.xterm-cursor').length,
      input: textarea !== null && !textarea.disabled,
      keys: Array.from(document.querySelectorAll('#keys button'), (key) => !key.disabled),
      focus: element && element.id ? element.id : element && element.className,
      retry: Boolean(document.getElementById('retry')?.checkVisibility()),
      restart: document.getElementById('restart').checkVisibility(),
      details: document.getElementById('failure').checkVisibility(),
    };
  });
}

// The rows of the terminal, where there is one.
function terminalText(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('.xterm-rows > div'),
                                        (row) => row.textContent.trimEnd()).join('\n').trim());
}

// The failure as it stands: the page says why, with the technical text,
// and shows that it is not ready; what is typed there goes nowhere; the
// button to try again has the focus.
async function expectNotReady(page, name, sentence, technical) {
  await withScreenshot(page, name, async () => {
    const status = await browser.waitForEnd(page, timeout);
    assert.equal(status.state, 'failed');
    assert.match(status.text, sentence);
    assert.equal(status.exitCode, null);
    // The terminal draws what it was given at the next frame.
    await page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)));
    }));
    const details = await page.evaluate(() => document.querySelector('#failure pre').textContent);
    assert.notEqual(details, '', 'the technical text is offered');
    for (const line of technical) {
      assert.ok(details.split('\n').includes(line), `the technical text names it: ${details}`);
    }
    const before = await readiness(page);
    assert.deepEqual(before, {cursor: 0, input: false, keys: [false, false, false, false], focus: 'retry',
                              retry: true, restart: false, details: true});
    // A click on the screen gives the focus to nothing that takes keys.
    await page.click('#screen');
    await page.pressKeys('3');
    const after = await readiness(page);
    assert.equal(after.cursor, 0);
    assert.equal(await terminalText(page), '');
    assert.equal((await browser.statusOfPage(page)).state, 'failed');
    await page.evaluate(() => document.getElementById('retry').focus());
  });
  await expectAccessible(page, name);
}

// Once the page runs again, across the reload that a retry may be: each
// look at the page may meet the old one going or the new one coming.
async function waitForRun(page) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      const running = await page.evaluate(() => Boolean(window.tarihPage) &&
                                                 document.getElementById('status').dataset.state === 'running');
      if (running) {
        return;
      }
    } catch {
      // the page is being replaced
    }
    if (Date.now() > end) {
      throw new Error('the page never ran again');
    }
    await new Promise((resolve) => { setTimeout(resolve, 100); });
  }
}

// After the retry, a whole run, with nothing left of the failure.
async function expectRunAgain(page, name, wholeRun) {
  await waitForRun(page);
  await typeSteps(page, wholeRun.steps);
  await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
  const after = await readiness(page);
  assert.equal(after.cursor, 1, 'the terminal shows its cursor again');
  assert.equal(after.retry, false, 'the button to try again is gone');
  assert.equal(after.details, false, 'the technical text is gone');
  assert.equal(after.restart, true);
}

// Each file of the page that a browser fetches, missing once.
const missingParts = [
  {name: 'Module', file: 'tarih_sorgu.wasm', named: false},
  {name: 'ProgramScript', file: 'tarih_sorgu.js', named: true},
  {name: 'TerminalScript', file: 'xterm.js', named: true},
  {name: 'PageScript', file: 'page.js', named: true},
];

function startFailureCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  return [
    // The file is missing: the page is not ready, and says so; the file
    // is there again, and Enter on the button, which has the focus, starts
    // a whole run. A script that did not load is named in the technical
    // text, in every engine, however early its request failed.
    ...missingParts.map(({name, file, named}) => ({name: `TryAgainAfter${name}Missing`, run: async (context) => {
      const server = await siteWith({[file]: null});
      context.closeAfter(server);
      const page = await openPage(context, `${server.origin}/index.html`, desktop);
      const caseName = `TryAgainAfter${name}Missing`;
      await expectNotReady(page, caseName, partMissing, named ? [`not loaded: ${server.origin}/${file}`] : []);
      fs.copyFileSync(path.join(site(), file), path.join(server.folder, file));
      await page.pressKeys('\r');
      await expectRunAgain(page, caseName, wholeRun);
    }})),
    // The page in one file, whose module could not be made once: the
    // sentence does not send the user to this very page, and a try again
    // makes the module and runs.
    {name: 'TryAgainInTheSelfContainedPage', engines: ['chromium'], run: async (context) => {
      const url = pathToFileURL(path.join(site(), 'tarih_sorgu.html')).href;
      const page = await openPage(context, url, desktop, {beforeLoad: (p) =>
        p.puppeteer.evaluateOnNewDocument(() => {
          const instantiate = WebAssembly.instantiate;
          let failures = 1;
          WebAssembly.instantiate = function (...args) {
            if (failures > 0) {
              --failures;
              return Promise.reject(new Error('out of memory, once'));
            }
            return instantiate.apply(this, args);
          };
        })});
      const status = await browser.waitForEnd(page, timeout);
      assert.doesNotMatch(status.text, /tarih_sorgu\.html/);
      const inOnePage = new RegExp(partMissing.source.replace(/ ya da tek dosyalık.*kullanın/, ''));
      await expectNotReady(page, 'TryAgainInTheSelfContainedPage', inOnePage, []);
      await page.pressKeys('\r');
      await expectRunAgain(page, 'TryAgainInTheSelfContainedPage', wholeRun);
    }},
    // An engine of before class static blocks (Debian 12's WPE), with both
    // pages opened from disk, where what a script throws comes muted: the
    // engine is told, and no button offers what cannot help. (An engine
    // that has them is not told so.)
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
          // An engine this old has no checkVisibility().
          assert.equal(await page.evaluate(() => document.getElementById('retry').hidden), true);
        });
      }})),
  ];
}

module.exports = {startFailureCases};
