// The page's cases where its parts meet, besides the cases of each part:
// a run that ends while its module still comes, and the module then fails
// to come; the button that tries again after a failed start, while a new
// version of the site waits; the page's notes, which a screen reader hears
// from the one live region that the program's lines come from; and a
// paste, which the terminal's field takes as any field does, whatever the
// terminal left in it.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {holdFiles} = require('./held_files.js');
const {timeout, desktop, openPage, typeSteps, settled, withScreenshot, expectRun,
       expectCommandNotes} = require('./page_checks.js');
const {siteWith, partMissing} = require('./page_cases.js');
const {servedSite, laterBuild, kept, untilLoaded, notice} = require('./app_cases.js');
const {replayer} = require('./phone_keyboard_cases.js');

// Whether each of the page's buttons and its technical text are seen.
function shownAtTheEnd(page) {
  return page.evaluate(() => Object.fromEntries(['restart', 'retry', 'failure'].map((id) =>
    [id, document.getElementById(id).checkVisibility()])));
}

// Run in the page: the next instance of the module cannot be made, once,
// as when the browser is short of memory.
function failNextInstance() {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function () {
    WebAssembly.instantiate = instantiate;
    return Promise.reject(new Error('out of memory, once'));
  };
}

// Run in the page: an erase before the end of the terminal's field, which
// the line does not take, as a finger that moved the caret there makes it.
function eraseInTheMiddle() {
  const field = window.tarihPage.terminal.textarea;
  field.setSelectionRange(1, 1);
  document.execCommand('delete');
}

// Run in the page: each message of the live region that tells of a refusal
// is counted from now on, in window.refusalsSaid.
function countRefusalsSaid() {
  window.refusalsSaid = 0;
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        window.refusalsSaid += /^Bu düzeltme alınmadı/.test(node.textContent) ? 1 : 0;
      }
    }
  }).observe(document.getElementById('reader'), {childList: true});
}

// Run in the page: a paste at the terminal's field, as Lighthouse's audit
// of pages that refuse pastes gives it; whether the page cancelled it.
function pasteCancelled() {
  const paste = new Event('paste', {bubbles: true, cancelable: true});
  window.tarihPage.terminal.textarea.dispatchEvent(paste);
  return paste.defaultPrevented;
}

function interplayCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  const title = () => document.title;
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
    // A start that failed, and a new version of the site that comes while
    // its sentence stands: the button that tries again starts the new
    // version, as "Yeniden başlat" does at the end of a run, and not the
    // old one again.
    {name: 'TryAgainStartsTheNewVersion', run: async (context) => {
      const first = await servedSite(context);
      const url = `${first.origin}/index.html`;
      const page = await openPage(context, url, desktop);
      await withScreenshot(page, 'TryAgainStartsTheNewVersion', async () => {
        await kept(page);
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, 'TryAgainStartsTheNewVersion', wholeRun.lines, wholeRun.exitCode);
        await page.evaluate(failNextInstance);
        await page.click('#restart');
        assert.equal((await browser.waitForEnd(page, timeout)).state, 'failed');
        await first.close();
        const later = await servedSite(context, laterBuild(), first.port);
        await page.evaluate(async () => {
          await (await navigator.serviceWorker.getRegistration()).update();
        });
        await page.waitFor((text) => document.getElementById('update-note').textContent === text &&
                                     document.getElementById('update-note').checkVisibility(), timeout, notice);
        assert.equal(await page.evaluate(title), 'tarih_sorgu: burcunuz');
        await page.click('#retry');
        await untilLoaded(page, () => document.title === 'tarih_sorgu: yeni' &&
                                      document.getElementById('status').dataset.state === 'running');
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, 'TryAgainStartsTheNewVersion', wholeRun.lines, wholeRun.exitCode);
        await later.close();
      });
    }},
    // An edit that the line does not take, tried again while the note of
    // the first refusal still stands: a screen reader hears the second
    // refusal too, from the one live region, and the line stays as typed.
    {name: 'EachRefusalHeard', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      const pause = wholeRun.steps.length - 1;
      await typeSteps(page, wholeRun.steps.slice(0, pause));
      await browser.waitForScreen(page, wholeRun.steps[pause].shown, 0, timeout);
      await page.evaluate(countRefusalsSaid);
      await page.pressKeys('ab');
      await withScreenshot(page, 'EachRefusalHeard', async () => {
        for (const refusals of [1, 2]) {
          await page.evaluate(eraseInTheMiddle);
          await page.waitFor((n) => window.refusalsSaid === n, timeout, refusals);
          assert.ok(await page.evaluate(() => document.getElementById('input-note').checkVisibility()),
                    'the note of the refusal stands');
        }
      });
      await page.pressKeys('\r');
      const lines = wholeRun.lines.slice();
      lines[lines.findIndex((line) => line.startsWith('Programi sonlandirmak')) + 1] = 'ab';
      await expectRun(page, 'EachRefusalHeard', lines, wholeRun.exitCode);
      await expectCommandNotes(page, 'ab');
    }},
    // The page cancels no paste: the browser puts the pasted text in the
    // field, at the line's end, and the line follows. In Chromium, whose
    // clipboard a test can fill, a paste of two lines from the context
    // menu, over the selection that the terminal put in the field, gives
    // the line typed so far its end and the next line whole.
    {name: 'PasteTakenAsByAnyField', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      assert.equal(await page.evaluate(pasteCancelled), false, 'the page cancels a paste');
      if (!page.puppeteer) {
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, 'PasteTakenAsByAnyField', wholeRun.lines, wholeRun.exitCode);
        return;
      }
      await page.puppeteer.browserContext().overridePermissions(context.served.origin,
                                                               ['clipboard-read', 'clipboard-sanitized-write']);
      await page.pressKeys('1');
      await page.evaluate(() => {
        const terminal = window.tarihPage.terminal;
        terminal.select(0, 0, 5);
        terminal.element.querySelector('.xterm-screen').dispatchEvent(
            new MouseEvent('contextmenu', {bubbles: true, button: 2, clientX: 10, clientY: 10}));
      });
      await replayer(page, await page.puppeteer.createCDPSession())([{paste: '2\n25\n'}]);
      await typeSteps(page, wholeRun.steps.slice(2));
      const lines = wholeRun.lines.slice();
      lines[lines.indexOf('3')] = '12';
      lines[lines.indexOf('Burcunuz Koc.')] = 'Burcunuz Oglak.';
      await expectRun(page, 'PasteTakenAsByAnyField', lines, wholeRun.exitCode);
    }},
  ];
}

module.exports = {interplayCases};
