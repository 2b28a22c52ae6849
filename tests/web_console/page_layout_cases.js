// The page's cases of where things stand, besides page_cases.js's: the key
// row after a run (out of Tab's way, and taking no keys), and nothing below
// the terminal moving when the terminal comes.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {timeout, desktop, phone, openPage, typeSteps, settled, withScreenshot, expectRun,
       expectScreen} = require('./page_checks.js');
const {siteWith, focused, tap} = require('./page_cases.js');

const chromium = ['chromium'];
const landscape = {...phone, width: 667, height: 375, isLandscape: true};

// Whether each key of the key row takes a press.
function keysEnabled(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#keys button'), (key) => !key.disabled));
}

// Where the terminal's box and the key row below it are on the page (what
// stands below them follows them).
function placesOfTheBox(page) {
  return page.evaluate(() => Object.fromEntries(['screen', 'keys'].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    const shown = box.width > 0 || box.height > 0;
    return [id, shown ? [box.left, box.top + scrollY, box.width, box.height].map(Math.round) : null];
  })));
}

// The sizes that the box must hold from the first paint, each in the
// engines that can take it.
const sizes = [
  {name: 'Phone', viewport: phone, engines: chromium},
  {name: 'PhoneLandscape', viewport: landscape, engines: chromium},
  {name: 'Desktop', viewport: desktop},
  {name: 'NarrowWindow', viewport: {width: 700, height: 600}},
  {name: 'BannerWindow', viewport: {width: 520, height: 700}},
];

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
    // The terminal's box has its size from the first paint: the page whose
    // terminal never comes (its page.js empty) and the page with it have
    // the box, and what is below it, in the same places. Chromium also
    // tells of no layout shift at all.
    ...sizes.map(({name, viewport, engines}) => ({name: `NoShiftWhenTheTerminalComes${name}`,
      ...(engines && {engines}), run: async (context) => {
        const bare = await siteWith({'page.js': ''});
        context.closeAfter(bare);
        const before = await placesOfTheBox(await openPage(context, `${bare.origin}/index.html`, viewport));
        const page = await openPage(context, context.served.url, viewport);
        await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
        await settled(page);
        await withScreenshot(page, `NoShiftWhenTheTerminalComes${name}`, async () => {
          assert.deepEqual(await placesOfTheBox(page), before);
          if (page.engine === 'chromium') {
            const shifts = await page.evaluate(() => new Promise((resolve) => {
              new PerformanceObserver((list) => resolve(list.getEntries().map((shift) => shift.value)))
                  .observe({type: 'layout-shift', buffered: true});
              setTimeout(() => resolve([]), 500);
            }));
            assert.deepEqual(shifts, [], 'layout shifts');
          }
        });
      }})),
  ];
}

module.exports = {pageLayoutCases};
