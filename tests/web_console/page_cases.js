// The page's own cases, besides the dialogue's: what happens around a run
// (its end, a new one, loading, a start that fails), the ways keys come in
// (inserted text, compositions, the key row, Ctrl-C over a selection), the
// page's fit on a phone and a resized window, and the page from disk. Each
// names the engines it runs in when not all: what needs a phone emulated
// runs in Chromium alone.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {serveSite} = require('./browser.js');
const {holdFiles} = require('./held_files.js');
const {timeout, site, desktop, phone, openPage, requestsOf, expectNoErrors, typeSteps, settled,
       withScreenshot, expectAccessible, expectRun, expectScreen, expectOwnRequests, expectPageForReaders, runCase,
       expectCommandNotes} = require('./page_checks.js');

const chromium = ['chromium'];

// The sentences of a start that fails.
const partMissing = /^Program başlatılamadı: sayfanın bir parçası yüklenemedi\. Yeniden deneyin; olmazsa başka bir tarayıcı deneyin ya da tek dosyalık tarih_sorgu\.html sayfasını kullanın\.$/;
const engineTooOld = /^Program başlatılamadı: bu tarayıcı sayfanın kodunu çalıştıramıyor\. Başka ya da daha yeni bir tarayıcı deneyin\.$/;
const fromDisk = /^Program başlatılamadı: diskten açılan bu sayfa programı yükleyemez\. Sayfayı bir web sunucusundan açın ya da tek dosyalık tarih_sorgu\.html sayfasını kullanın\.$/;

function visible(page, selector) {
  return page.evaluate((s) => document.querySelector(s).checkVisibility(), selector);
}

// What has the focus: the terminal's input, the button, or another element.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (element && element.classList.contains('xterm-helper-textarea')) {
      return 'terminal';
    }
    return element && element.id ? element.id : String(element && element.tagName);
  });
}

// The element lies wholly inside the viewport (to the pixel: a scroll is
// made in whole ones).
function inView(page, selector) {
  return page.evaluate((s) => {
    const box = document.querySelector(s).getBoundingClientRect();
    return box.top >= -1 && box.left >= -1 && box.bottom <= window.innerHeight + 1 &&
           box.right <= window.innerWidth + 1;
  }, selector);
}

// The site served with some of its files changed: each name mapped to its
// new text, or to null for a file that is missing. The served folder is
// `folder`.
async function siteWith(changes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'site-'));
  for (const name of fs.readdirSync(site())) {
    if (!(name in changes)) {
      fs.copyFileSync(path.join(site(), name), path.join(folder, name));
    } else if (changes[name] !== null) {
      fs.writeFileSync(path.join(folder, name), changes[name]);
    }
  }
  return {...(await serveSite(folder)), folder};
}

// The page opened from a site with a file changed cannot start: it says so
// in the sentence, with the technical text in the details below.
async function expectStartFails(context, changes, sentence, name) {
  const server = await siteWith(changes);
  context.closeAfter(server);
  const page = await openPage(context, `${server.origin}/index.html`, desktop);
  await withScreenshot(page, name, async () => {
    const status = await browser.waitForEnd(page, timeout);
    assert.equal(status.state, 'failed');
    assert.match(status.text, sentence);
    assert.equal(status.exitCode, null);
    const details = await page.evaluate(() => {
      const failure = document.getElementById('failure');
      return {visible: failure.checkVisibility(), text: failure.querySelector('pre').textContent};
    });
    assert.ok(details.visible, 'the technical text is offered');
    assert.notEqual(details.text, '');
    assert.equal(await visible(page, '#restart'), false);
  });
  await expectAccessible(page, name);
}

// The layout at the viewport: the terminal keeps its 80 columns, its font
// size, and how far it and its banner's 52 columns reach past the inside of
// their box, and the page's own width.
function layoutOf(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const style = getComputedStyle(screen);
    const inside = screen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const terminal = window.tarihPage.terminal;
    const width = terminal.element.getBoundingClientRect().width;
    return {columns: terminal.cols, fontSize: terminal.options.fontSize, width, inside,
            banner: (width * 52) / 80, scrolls: screen.scrollWidth > screen.clientWidth,
            pageWidth: document.documentElement.scrollWidth, viewport: window.innerWidth};
  });
}

// A whole run fits: every column in the box, or at a phone's size the
// banner's, and the page no wider than the viewport.
async function expectFit(page, {wholeRow}) {
  const layout = await layoutOf(page);
  assert.equal(layout.columns, 80);
  assert.ok(layout.pageWidth <= layout.viewport, `the page is ${layout.pageWidth} px wide`);
  if (wholeRow) {
    assert.ok(layout.width <= layout.inside, `${layout.width} px of terminal in ${layout.inside} px`);
    assert.ok(!layout.scrolls, 'the box scrolls sideways');
  } else {
    assert.ok(layout.banner <= layout.inside, `a banner of ${layout.banner} px in ${layout.inside} px`);
  }
  return layout;
}

// Taps the element at its middle, as a finger does.
async function tap(page, selector) {
  const box = await (await page.puppeteer.$(selector)).boundingBox();
  await page.puppeteer.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Whether the engine parses class static blocks, which xterm.js uses: run
// in a page of no content policy of its own.
function hasStaticBlocks(page) {
  return page.evaluate(() => {
    try {
      return typeof new Function('class A { static { this.a = 1; } } return A;')() === 'function';
    } catch {
      return false;
    }
  });
}

function pageCases(cases) {
  const named = (name) => cases.find((c) => c.name === name);
  const wholeRun = named('WholeRun');
  const atThePause = wholeRun.steps.slice(0, 2);
  const pauseStep = wholeRun.steps[2];
  return [
    // A fresh instance: the second run's screen shows nothing of the first,
    // and the page no longer names the command typed in the first.
    {name: 'StartAgainAfterTheEnd', run: async (context) => {
      const command = named('CommandAtThePause');
      const page = await runCase(context, command, context.served);
      await expectCommandNotes(page, command.commandNotRun);
      assert.ok(await visible(page, '#restart'), 'the page offers to start again');
      await page.click('#restart');
      await browser.waitForState(page, ['running'], timeout);
      assert.equal(await focused(page), 'terminal');
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'StartAgainAfterTheEnd', wholeRun.lines, wholeRun.exitCode);
      await expectCommandNotes(page, null);
    }},
    // Keys after the end, the Enter that ended the run pressed again above
    // all, leave the finished screen as it is: the terminal keeps the
    // focus and takes them no more. Tab then reaches the button, which is
    // in view, and Enter on it starts a new run.
    ...[['WholeRun', '\r \r'], ['LineEndingInCtrlZ', '21\r']].map(([name, keys]) => ({
      name: `KeysAfterTheEndOf${name}`, run: async (context) => {
        const c = named(name);
        const page = await runCase(context, c, context.served);
        await withScreenshot(page, `KeysAfterTheEndOf${name}`, async () => {
          assert.equal(await focused(page), 'terminal');
          assert.ok(await inView(page, '#restart'), 'the button is brought into view');
          await page.pressKeys(keys);
          await settled(page);
          expectScreen(await browser.screenOfPage(page), c.lines);
          assert.equal((await browser.statusOfPage(page)).exitCode, String(c.exitCode));
          await page.pressKeys('\t');
          assert.equal(await focused(page), 'restart');
          await page.pressKeys('\r');
          await browser.waitForState(page, ['loading', 'running'], timeout);
          await typeSteps(page, wholeRun.steps);
          await expectRun(page, `KeysAfterTheEndOf${name}`, wholeRun.lines, wholeRun.exitCode);
        });
      }})),
    // The whole dialogue from text inserted with no key pressed, as from
    // dictation or a phone keyboard's suggestions: each line once, echoed.
    {name: 'InsertedText', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await typeSteps(page, wholeRun.steps.map((step) => ({...step, keys: step.keys.replaceAll('\r', '\n')})),
                      (keys) => page.insertText(keys));
      await expectRun(page, 'InsertedText', wholeRun.lines, wholeRun.exitCode);
      expectNoErrors(page);
    }},
    // A phone keyboard's way: each key down as "being composed" (229),
    // its text inserted, then up; the terminal takes the text from its
    // input, and a line break must still end the line, once.
    {name: 'KeysAsAPhoneKeyboardSendsThem', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      const session = await page.puppeteer.createCDPSession();
      const key = async (text) => {
        await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified'});
        await session.send('Input.insertText', {text});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified'});
      };
      await typeSteps(page, wholeRun.steps, async (keys) => {
        for (const c of keys.replaceAll('\r', '\n')) {
          await key(c);
          await settled(page);
        }
      });
      await expectRun(page, 'KeysAsAPhoneKeyboardSendsThem', wholeRun.lines, wholeRun.exitCode);
    }},
    // A composition, as an input method makes it, committed: its text once.
    {name: 'Composition', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      const session = await page.puppeteer.createCDPSession();
      await typeSteps(page, wholeRun.steps, async (keys) => {
        const text = keys.replace('\r', '');
        if (text) {
          for (let end = 1; end <= text.length; ++end) {
            await session.send('Input.imeSetComposition', {text: text.slice(0, end), selectionStart: end, selectionEnd: end});
          }
          await session.send('Input.insertText', {text});
          await settled(page);
        }
        await page.pressKeys('\r');
      });
      await expectRun(page, 'Composition', wholeRun.lines, wholeRun.exitCode);
    }},
    // What is typed while the program loads waits for its first read; the
    // status says it loads until the program runs.
    {name: 'KeysWhileLoading', run: async (context) => {
      const front = await holdFiles(context.served.origin, /\.wasm$/);
      context.closeAfter(front);
      const page = await openPage(context, `${front.origin}/index.html`, desktop);
      await front.held();
      const status = await browser.statusOfPage(page);
      assert.equal(status.state, 'loading');
      assert.equal(status.text, 'Program yükleniyor.');
      assert.equal(await focused(page), 'terminal');
      await expectAccessible(page, 'KeysWhileLoading');
      await page.pressKeys('3\r');
      await settled(page);
      assert.equal((await browser.statusOfPage(page)).state, 'loading');
      front.release();
      await typeSteps(page, wholeRun.steps.slice(1));
      await expectRun(page, 'KeysWhileLoading', wholeRun.lines, wholeRun.exitCode);
    }},
    // Ctrl-C before the program runs ends the run, and the program never
    // starts.
    {name: 'CtrlCWhileLoading', run: async (context) => {
      const front = await holdFiles(context.served.origin, /\.wasm$/);
      context.closeAfter(front);
      const page = await openPage(context, `${front.origin}/index.html`, desktop);
      await front.held();
      await page.pressKeys('3\x03');
      await expectRun(page, 'CtrlCWhileLoading', ['^C'], 130);
      front.release();
      // The module arrives and is made: still nothing runs.
      await page.waitFor(() => performance.getEntriesByType('resource').some((e) => e.name.endsWith('.wasm')), timeout);
      await settled(page);
      await expectRun(page, 'CtrlCWhileLoading', ['^C'], 130);
    }},
    // A terminal this browser cannot parse, as in an engine without class
    // static blocks, which xterm.js uses: a sentence that says what to do.
    // (Each part of the page missing: start_failure_cases.js.)
    {name: 'TerminalScriptNotParsed', run: (context) =>
      expectStartFails(context, {'xterm.js': 'class Terminal { static { this.ready = true; } ) }\n'},
                       engineTooOld, 'TerminalScriptNotParsed')},
    // A real engine of before class static blocks (Debian 12's WPE): the
    // terminal's script does not parse, and the page says so. An engine
    // that has them runs the dialogue.
    {name: 'OldEngineSaysSo', engines: ['wpe'], run: async (context) => {
      const page = await openPage(context, 'data:text/html,<p>', desktop);
      const staticBlocks = await hasStaticBlocks(page);
      await page.goto(context.served.url);
      if (staticBlocks) {
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, 'OldEngineSaysSo', wholeRun.lines, wholeRun.exitCode);
        return;
      }
      await withScreenshot(page, 'OldEngineSaysSo', async () => {
        const status = await browser.waitForEnd(page, timeout);
        assert.equal(status.state, 'failed');
        assert.match(status.text, engineTooOld);
        const technical = await page.evaluate(() => document.querySelector('#failure pre').textContent);
        assert.match(technical, /SyntaxError/);
      });
    }},
    // Ctrl-C over a selection copies it and clears it, and the run goes on;
    // with none it stops the program (CtrlCAtDay).
    {name: 'CtrlCCopiesTheSelection', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await typeSteps(page, atThePause);
      await browser.waitForScreen(page, pauseStep.shown, 0, timeout);
      await page.evaluate(() => {
        window.copied = [];
        document.addEventListener('copy', (event) => {
          window.copied.push(event.clipboardData.getData('text/plain'));
        });
        const terminal = window.tarihPage.terminal;
        const buffer = terminal.buffer.active;
        for (let row = 0; row < buffer.length; ++row) {
          if (buffer.getLine(row).translateToString(true).startsWith('Burcunuz')) {
            terminal.select(0, row, 'Burcunuz Koc.'.length);
          }
        }
      });
      await page.pressKeys('\x03');
      await settled(page);
      const after = await page.evaluate(() => ({copied: window.copied,
        selection: window.tarihPage.terminal.hasSelection()}));
      assert.deepEqual(after.copied, ['Burcunuz Koc.']);
      assert.equal(after.selection, false, 'the selection is cleared');
      assert.equal((await browser.statusOfPage(page)).state, 'running');
      await page.pressKeys(pauseStep.keys);
      await expectRun(page, 'CtrlCCopiesTheSelection', wholeRun.lines, wholeRun.exitCode);
    }},
    // On a Mac Ctrl-C stops the program even over a selection: Cmd-C copies.
    {name: 'CtrlCOnAMacStops', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, desktop, {beforeLoad: (p) =>
        p.puppeteer.evaluateOnNewDocument(() => {
          Object.defineProperty(navigator, 'platform', {get: () => 'MacIntel'});
        })});
      await typeSteps(page, wholeRun.steps.slice(0, 1));
      await browser.waitForScreen(page, wholeRun.steps[1].shown, 0, timeout);
      await page.evaluate(() => window.tarihPage.terminal.select(0, 0, 10));
      await page.pressKeys('\x03');
      await expectRun(page, 'CtrlCOnAMacStops', named('CtrlCAtDay').lines, 130);
    }},
    // Everything in one file, which no server serves: it asks for nothing else.
    {name: 'SelfContainedPageFromDisk', run: async (context) => {
      const file = path.join(site(), 'tarih_sorgu.html');
      const url = pathToFileURL(file).href;
      const page = await openPage(context, url, desktop);
      await expectPageForReaders(page);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'SelfContainedPageFromDisk', wholeRun.lines, wholeRun.exitCode);
      assert.deepEqual((await requestsOf(page)).filter((r) => r !== url), [],
                       'requests beside the page itself');
      expectNoErrors(page);
    }},
    // index.html from disk: Chromium and WebKit fetch no module beside it,
    // and the page says where to open it instead; Firefox fetches it, and
    // runs the program.
    {name: 'PageInPiecesFromDisk', run: async (context) => {
      const url = pathToFileURL(path.join(site(), 'index.html')).href;
      const page = await openPage(context, url, desktop);
      if (page.engine === 'firefox') {
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, 'PageInPiecesFromDisk', wholeRun.lines, wholeRun.exitCode);
        return;
      }
      const status = await browser.waitForEnd(page, timeout);
      assert.equal(status.state, 'failed');
      assert.equal(status.exitCode, null, 'no run, so no exit code');
      assert.match(status.text, fromDisk);
    }},
    // A desktop window: all 80 columns in the box, at 1280, 800 and 700 px,
    // with no scroll bar below the terminal, and no key row.
    {name: 'DesktopResize', run: async (context) => {
      const page = await openPage(context, context.served.url, {width: 1280, height: 800});
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      assert.equal((await expectFit(page, {wholeRow: true})).fontSize, 16);
      assert.equal(await visible(page, '#keys'), false);
      for (const width of [800, 700]) {
        await page.setViewport({width, height: 800});
        await page.waitFor((w) => window.innerWidth === w, timeout, width);
        await settled(page);
        await expectFit(page, {wholeRow: true});
      }
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'DesktopResize', wholeRun.lines, wholeRun.exitCode);
    }},
    // A phone: a tap gives the terminal the focus, and so the keyboard; the
    // terminal keeps its 80 columns, and the screen scrolls sideways.
    {name: 'PhoneSizeWithTouch', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      const box = await (await page.puppeteer.$('#screen')).boundingBox();
      await page.puppeteer.touchscreen.tap(box.x + box.width / 2, box.y + Math.min(box.height / 2, 100));
      assert.equal(await focused(page), 'terminal', 'a tap on the screen gives the terminal the focus');
      const layout = await expectFit(page, {wholeRow: false});
      assert.ok(layout.scrolls, 'the screen scrolls sideways');
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'PhoneSizeWithTouch', wholeRun.lines, wholeRun.exitCode);
      await expectOwnRequests(page, context.served.origin);
      // The button, below the fold before, is in view at the end, and a
      // tap on it starts a new run.
      assert.ok(await inView(page, '#restart'), 'the button is brought into view');
      await tap(page, '#restart');
      await browser.waitForState(page, ['loading', 'running'], timeout);
    }},
    // A phone turned, and turned back: the banner fits each time. After a
    // long line, which scrolls the view sideways, the view follows the
    // cursor back to the row's start.
    {name: 'PhoneTurned', engines: chromium, run: async (context) => {
      const landscape = {...phone, width: 667, height: 375, isLandscape: true};
      const page = await openPage(context, context.served.url, landscape);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await expectFit(page, {wholeRow: false});
      for (const viewport of [phone, landscape, phone]) {
        await page.setViewport(viewport);
        await page.waitFor((w) => window.innerWidth === w, timeout, viewport.width);
        await settled(page);
        await expectFit(page, {wholeRow: false});
      }
      const long = `${'0'.repeat(69)}3`;
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.pressKeys(long);
      await settled(page);
      const scrolled = await page.evaluate(() => document.getElementById('screen').scrollLeft);
      assert.ok(scrolled > 0, 'the view follows the cursor to the end of the long line');
      await page.pressKeys('\r');
      await browser.waitForScreen(page, wholeRun.steps[1].shown, 0, timeout);
      await settled(page);
      assert.equal(await page.evaluate(() => document.getElementById('screen').scrollLeft), 0);
      await page.pressKeys('25\r\r');
      await expectRun(page, 'PhoneTurned',
                      wholeRun.lines.map((line) => (line === '3' ? long : line)), 0);
    }},
    // The key row at a phone's size: each key does what the key does, and a
    // tap leaves the focus, and the keyboard, with the terminal. Its Ctrl-C
    // stops the program even over a selection.
    {name: 'KeyRowAtPhoneSize', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      assert.ok(await visible(page, '#keys'), 'a touch screen has the key row');
      const row = (name) => tap(page, `#keys button[data-key="${name}"]`);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await expectAccessible(page, 'KeyRowAtPhoneSize');
      await page.pressKeys('9');
      await row('escape');
      await page.pressKeys('3\r');
      await browser.waitForScreen(page, wholeRun.steps[1].shown, 0, timeout);
      await page.pressKeys('2');
      await row('ctrl-z');
      await settled(page);
      assert.match((await browser.screenOfPage(page)).rows.at(-1), /^2\^Z$/);
      await row('escape');
      await page.pressKeys('25\r');
      await browser.waitForScreen(page, pauseStep.shown, 0, timeout);
      assert.equal(await focused(page), 'terminal');
      await page.evaluate(() => window.tarihPage.terminal.select(0, 0, 10));
      await row('ctrl-c');
      assert.equal(await focused(page), 'terminal');
      await expectRun(page, 'KeyRowAtPhoneSize',
                      [...wholeRun.lines.slice(0, -3), '^C'], 130);
      await expectAccessible(page, 'KeyRowAtPhoneSize');
    }},
    {name: 'KeyRowCtrlD', engines: chromium, run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await tap(page, '#keys button[data-key="ctrl-d"]');
      const c = named('CtrlDAtMonth');
      await expectRun(page, 'KeyRowCtrlD', c.lines, c.exitCode);
    }},
  ];
}

module.exports = {pageCases, siteWith, focused, tap, hasStaticBlocks, partMissing, engineTooOld};
