// The page's cases of where things stand, besides page_cases.js's: the key
// row after a run (out of Tab's way, and taking no keys), nothing below the
// terminal moving when the terminal comes, and, on a phone with its
// on-screen keyboard up and without, the cursor's row, the key row and the
// status in what the screen shows, in portrait and in landscape.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {holdFiles} = require('./held_files.js');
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
// stands below them follows them): the key row where the page's flow puts
// it, not where the foot it stands in is kept in view.
function placesOfTheBox(page) {
  return page.evaluate(() => {
    const foot = document.getElementById('foot');
    foot.style.position = 'static';
    const places = Object.fromEntries(['screen', 'keys'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      const shown = box.width > 0 || box.height > 0;
      return [id, shown ? [box.left, box.top + scrollY, box.width, box.height].map(Math.round) : null];
    }));
    foot.style.position = '';
    return places;
  });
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

// Installed before the page's scripts: an on-screen keyboard as a phone's
// browser tells of it. The visual viewport loses the keyboard's height at
// the bottom of the layout viewport, which keeps its size, and tells of the
// change by a resize. showKeyboard(height) puts it up, or down with 0.
function fakeKeyboard() {
  const view = new EventTarget();
  let keyboard = 0;
  Object.defineProperties(view, {
    width: {get: () => document.documentElement.clientWidth},
    height: {get: () => window.innerHeight - keyboard},
    offsetLeft: {get: () => 0},
    offsetTop: {get: () => 0},
    pageLeft: {get: () => window.scrollX},
    pageTop: {get: () => window.scrollY},
    scale: {get: () => 1},
  });
  Object.defineProperty(window, 'visualViewport', {configurable: true, get: () => view});
  window.showKeyboard = (height) => {
    keyboard = height;
    view.dispatchEvent(new Event('resize'));
  };
}

// What the screen shows above the keyboard, and where the status and the
// cursor's row stand, in the same coordinates.
function seenAboveTheKeyboard(page) {
  return page.evaluate(() => {
    const view = window.visualViewport;
    const place = (box) => [box.top, box.bottom].map((y) => Math.round(y * 10) / 10);
    const seen = {view: place({top: view.offsetTop, bottom: view.offsetTop + view.height}),
                  status: place(document.getElementById('status').getBoundingClientRect()),
                  restart: place(document.getElementById('restart').getBoundingClientRect()),
                  keys: place(document.getElementById('keys').getBoundingClientRect())};
    // A key of the row that something else stands over, where a tap on it
    // lands.
    seen.keysCovered = [...document.querySelectorAll('#keys button')].filter((key) => {
      const box = key.getBoundingClientRect();
      return ![[0.5, 0.5], [0.5, 0.9], [0.1, 0.9], [0.9, 0.9]].every(([x, y]) =>
        key.contains(document.elementFromPoint(box.left + x * box.width, box.top + y * box.height)));
    }).map((key) => key.textContent);
    const terminal = window.tarihPage.terminal;
    const rows = terminal.element.getBoundingClientRect();
    const height = rows.height / terminal.rows;
    const top = rows.top + terminal.buffer.active.cursorY * height;
    seen.cursorRow = place({top, bottom: top + height});
    return seen;
  });
}

function within(inner, outer) {
  return inner[0] >= outer[0] - 1 && inner[1] <= outer[1] + 1;
}

// The key row, whole and under nothing, and the status are seen, and the
// cursor's row above them.
function expectSeen(seen, what) {
  assert.ok(within(seen.status, seen.view), `${what}: the status at ${seen.status}, the screen shows ${seen.view}`);
  assert.ok(within(seen.keys, seen.view), `${what}: the key row at ${seen.keys}, the screen shows ${seen.view}`);
  assert.deepEqual(seen.keysCovered, [], `${what}: keys of the row that something stands over`);
  assert.ok(within(seen.cursorRow, [seen.view[0], Math.min(seen.view[1], seen.keys[0], seen.status[0])]),
            `${what}: the cursor's row at ${seen.cursorRow}, the screen shows ${seen.view}, ` +
            `the key row at ${seen.keys}, the status at ${seen.status}`);
}

// The keyboards of a phone, each the height of a common one.
const keyboards = [
  {name: 'Portrait', viewport: phone, keyboard: 290},
  {name: 'PortraitWithNoKeyboard', viewport: phone, keyboard: 0},
  {name: 'Landscape', viewport: landscape, keyboard: 200},
  {name: 'LandscapeWithNoKeyboard', viewport: landscape, keyboard: 0},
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
    // A phone with its keyboard up while the program loads, then through a
    // whole run: the status and the cursor's row are seen above the
    // keyboard at each question, and so is the button at the end.
    ...keyboards.map(({name, viewport, keyboard}) => ({name: `AboveTheKeyboard${name}`, engines: chromium,
      run: async (context) => {
        const front = await holdFiles(context.served.origin, /\.wasm$/);
        context.closeAfter(front);
        const page = await openPage(context, `${front.origin}/index.html`, viewport,
                                    {beforeLoad: (p) => p.puppeteer.evaluateOnNewDocument(fakeKeyboard)});
        await front.held();
        // A tap on the terminal, which puts the keyboard up.
        const box = await (await page.puppeteer.$('#screen')).boundingBox();
        await page.puppeteer.touchscreen.tap(box.x + box.width / 2, box.y + 20);
        await page.evaluate((height) => window.showKeyboard(height), keyboard);
        await settled(page);
        await withScreenshot(page, `AboveTheKeyboard${name}`, async () => {
          assert.equal((await browser.statusOfPage(page)).text, 'Program yükleniyor.');
          expectSeen(await seenAboveTheKeyboard(page), 'while the program loads');
          front.release();
          await typeSteps(page, wholeRun.steps, async (keys) => {
            await settled(page);
            expectSeen(await seenAboveTheKeyboard(page), `before ${JSON.stringify(keys)}`);
            await page.pressKeys(keys);
          });
        });
        await expectRun(page, `AboveTheKeyboard${name}`, wholeRun.lines, wholeRun.exitCode);
        await withScreenshot(page, `AboveTheKeyboard${name}`, async () => {
          const seen = await seenAboveTheKeyboard(page);
          assert.ok(within(seen.restart, seen.view), `the button at ${seen.restart}, the screen shows ${seen.view}`);
        });
      }})),
  ];
}

module.exports = {pageLayoutCases};
