// What a screen reader gets of the page: what it hears while a run goes on,
// and what it reads back from the terminal's rows after the end.
// - In every engine, a virtual screen reader (@guidepup/virtual-screen-reader,
//   run in the page) hears a case of the table: the banner as one phrase,
//   each question once, each error and the report, the sign, the run's end,
//   each once and in order; then it reads the page from the top, and the
//   terminal's rows give the screen's lines, the banner as its phrase. The
//   rows lie on the terminal's own.
// - In Chromium, the browser's own accessibility tree holds the same rows.
// - Orca, in Firefox (orca_engine.js), hears a whole dialogue typed at a
//   person's speed, in runs of their own, and reads the screen back after
//   the end, by flat review and in browse mode.
'use strict';

const fs = require('node:fs');
const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {holdFiles} = require('./held_files.js');
const {timeout, desktop, openPage, typeSteps, expectRun, withScreenshot, expectAccessible} =
    require('./page_checks.js');

const bannerPhrase = 'Yıldızlarla çizilmiş başlık: Velro Tanabek.';
const monthQuestion = 'Hangi ay dogdunuz?(rakam olarak)';
const dayQuestion = 'Ayin kacinda dogdunuz?(rakam olarak)';
const wrongMonth = 'Yanlis ay girdiniz. Tekrar deneyiniz.';
const wrongDay = 'Yanlis bir gun girdiniz. Tekrar deneyiniz.';
const pauseLine = 'Programi sonlandirmak icin enter a basiniz.';
const ended = (code) => `Program bitti. Çıkış kodu: ${code}.`;
const start = `${bannerPhrase} ${monthQuestion}`;
const heardWholeRun = [start, dayQuestion, `Burcunuz Koc. ${pauseLine}`, ended(0)];

// What is heard of each case, message by message: what the program writes
// before it waits, with the page's notes that come with it.
const heardCases = [
  {name: 'WholeRun', heard: heardWholeRun},
  {name: 'RejectedValues', heard: [start, wrongMonth, wrongMonth, wrongMonth, dayQuestion, wrongDay,
                                   wrongDay, `Burcunuz Boga. ${pauseLine}`, ended(0)]},
  {name: 'ValueEndedByLineEnd',
   heard: [start, `run-time error F6101: READ(CON) - invalid integer ${ended(1)}`]},
  {name: 'CtrlDAtMonth',
   heard: [start, `run-time error F6501: READ(CON) - end of file encountered ${ended(1)}`]},
  {name: 'CommandAtThePause',
   heard: [start, dayQuestion, `Burcunuz Koc. ${pauseLine}`,
           `Yazdığınız "echo hi" komutu çalıştırılmadı: tarayıcıda komut yorumlayıcısı yoktur. ${ended(0)}`]},
  {name: 'CtrlCAtDay', heard: [start, dayQuestion, 'Program Ctrl-C ile durduruldu. Çıkış kodu: 130.']},
];

// The screen's lines as the rows read them back, from the first line in
// view: the banner's seven rows as its phrase, and no empty row.
function rowsOf(lines, first = 0) {
  const shown = lines.slice(first, first + 24);
  const banner = Math.max(0, 7 - first);
  return [...(banner > 0 ? [bannerPhrase] : []), ...shown.slice(banner).filter((line) => line !== '')];
}

// The lines that the user typed in a case.
function typedLines(c) {
  return c.steps.flatMap((step) => step.keys.split('\r')).filter((line) => line !== '');
}

function firstLineInView(page) {
  return page.evaluate(() => window.tarihPage.terminal.buffer.active.viewportY);
}

// The virtual screen reader's module, as a script that makes its exports
// the global virtualScreenReader: the page takes no module but its own.
function virtualScreenReaderSource() {
  const source = fs.readFileSync(require.resolve('@guidepup/virtual-screen-reader/browser.js'), 'utf8');
  const exports = [...source.matchAll(/export\s*\{([^{}]*)\}\s*;?/g)];
  assert.equal(exports.length, 1, 'the virtual screen reader has one export statement');
  const names = exports[0][1].split(',').map((item) => {
    const [local, exported = local] = item.trim().split(/\s+as\s+/);
    return `${exported}: ${local}`;
  });
  return source.replace(exports[0][0], `globalThis.virtualScreenReader = {${names.join(', ')}};`);
}

// The page with the virtual screen reader started before the program
// writes its first line: the module is held back until it runs, and
// `whileLoading` is done before it comes.
async function openWithVirtualReader(context, whileLoading = async () => {}) {
  const front = await holdFiles(context.served.origin, /\.wasm$/);
  context.closeAfter(front);
  const page = await openPage(context, `${front.origin}/index.html`, desktop);
  await front.held();
  await page.run(virtualScreenReaderSource());
  await page.evaluate(() => window.virtualScreenReader.virtual.start({container: document.body}));
  await whileLoading(page);
  front.release();
  return page;
}

function spokenPhrases(page) {
  return page.evaluate(() => window.virtualScreenReader.virtual.spokenPhraseLog());
}

// What the reader has said, once it has said as many phrases as expected
// and then nothing more for a while, or once the time is up.
async function heardWhenQuiet(page, count) {
  const end = Date.now() + timeout;
  let phrases = await spokenPhrases(page);
  while (phrases.length < count && Date.now() < end) {
    await new Promise((resolve) => { setTimeout(resolve, 100); });
    phrases = await spokenPhrases(page);
  }
  await new Promise((resolve) => { setTimeout(resolve, 500); });
  return spokenPhrases(page);
}

// The value that `get` gives once `done` holds for it, or its last when
// the time is up. The terminal refreshes its rows for a screen reader at
// most once a second, so they may lag behind the screen for that long.
async function once(get, done, waitFor = 5000) {
  const end = Date.now() + waitFor;
  let value = await get();
  while (!done(value) && Date.now() < end) {
    await new Promise((resolve) => { setTimeout(resolve, 200); });
    value = await get();
  }
  return value;
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The page read from the top to its end, item by item.
function readPage(page) {
  return page.evaluate(async () => {
    const reader = window.virtualScreenReader.virtual;
    await reader.clearSpokenPhraseLog();
    for (let step = 0; step < 500 && (await reader.lastSpokenPhrase()) !== 'end of document'; ++step) {
      await reader.next();
    }
    return reader.spokenPhraseLog();
  });
}

// What was read between a role's start and its end, once.
function section(phrases, role) {
  const first = phrases.indexOf(role);
  const last = phrases.indexOf(`end of ${role}`);
  assert.ok(first >= 0 && last > first, `no ${role} was read: ${JSON.stringify(phrases)}`);
  return {first, last, inside: phrases.slice(first + 1, last)};
}

// The text of the terminal's rows in what was read: the items of its list.
function rowsRead(phrases) {
  return section(phrases, 'list').inside.filter((phrase) => !/^(end of )?listitem\b/.test(phrase));
}

// Reading the page back gives the screen's lines in the terminal's rows,
// and the program's again only in the live region, which holds its last
// message alone: nowhere else. (The page's note names the command typed at
// the pause.)
function expectReadOnce(phrases, rows, typed, lastMessage) {
  assert.deepEqual(rowsRead(phrases), rows);
  assert.deepEqual(phrases.filter((phrase) => phrase.includes('*')), [], 'the banner read as its drawing');
  const list = section(phrases, 'list');
  const log = section(phrases, 'log');
  assert.deepEqual(log.inside, ['paragraph', lastMessage, 'end of paragraph']);
  const elsewhere = phrases.filter((phrase, at) => !(at >= list.first && at <= list.last) &&
                                                   !(at >= log.first && at <= log.last));
  for (const line of rows.filter((row) => /[a-z]/.test(row) && !typed.includes(row))) {
    assert.deepEqual(elsewhere.filter((phrase) => phrase.includes(line)), [],
                     `"${line}" read outside the terminal's rows`);
  }
}

// Each row of the terminal's accessibility tree lies on its row of the
// terminal's screen, as high as it.
async function expectRowsOnTheScreen(page) {
  const boxes = await page.evaluate(() => {
    const terminal = window.tarihPage.terminal;
    const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    const cell = screen.height / terminal.rows;
    return Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'), (row, at) => {
      const box = row.getBoundingClientRect();
      return {at, top: box.top - screen.top, height: box.height, cell};
    });
  });
  assert.equal(boxes.length, 24, 'the terminal has a row for a screen reader for each of its own');
  for (const {at, top, height, cell} of boxes) {
    assert.ok(Math.abs(height - cell) < 0.5, `row ${at} is ${height} px high, its cell ${cell} px`);
    assert.ok(Math.abs(top - at * cell) < 0.5, `row ${at} lies at ${top} px, its cell at ${at * cell} px`);
  }
}

// The list items of the terminal's rows in Chromium's accessibility tree,
// each with its text and the height of its box.
async function rowsInTheTree(page) {
  const session = await page.puppeteer.createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textOf = (node) => (node.childIds ?? []).map((id) => byId.get(id)).filter((child) => child && !child.ignored)
      .map((child) => (child.role?.value === 'StaticText' ? child.name?.value ?? '' : textOf(child))).join('');
  const rows = [];
  for (const node of nodes.filter((n) => !n.ignored && n.role?.value === 'listitem')) {
    const {model} = await session.send('DOM.getBoxModel', {backendNodeId: node.backendDOMNodeId});
    rows.push({text: textOf(node).trim(), height: model.height});
  }
  await session.detach();
  return rows;
}

// What Orca says that is the dialogue's, or the run's end; and the screen's
// lines as it reads them back, a trailing full stop that it adds to a
// number left out.
const dialogueText = /\*|Velro|Yıldızlarla|Hangi ay|Ayin kacinda|Yanlis|Burcunuz|Programi sonlandirmak|Program bitti/;
const screenText = /\*|Velro|Yıldızlarla|Hangi ay|Ayin kacinda|Yanlis|Burcunuz|Programi sonlandirmak|^\d+\.?$/;
const screenLines = (said) => said.filter((text) => screenText.test(text)).map((text) => text.replace(/^(\d+)\.$/, '$1'));

// A person who hears the screen reader: each step's keys typed once the
// screen shows that the program waits and Orca has said what it says.
function typedOnceHeard(page) {
  return async (keys) => {
    await page.screenReader.quiet();
    await page.pressKeys(keys);
  };
}

// A whole run with Orca, typed at a person's speed: the page, and what
// Orca said.
async function runWithOrca(context, wholeRun, name) {
  const page = await openPage(context, context.served.url, desktop);
  await typeSteps(page, wholeRun.steps, typedOnceHeard(page));
  await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
  await page.screenReader.quiet();
  return {page, said: page.screenReader.heard()};
}

function screenReaderCases(cases) {
  const named = (name) => cases.find((c) => c.name === name);
  const wholeRun = named('WholeRun');
  return [
    // The virtual screen reader hears each case, then reads the page back.
    ...heardCases.map(({name, heard}) => ({name: `VirtualReaderHears${name}`, run: async (context) => {
      const c = named(name);
      const page = await openWithVirtualReader(context);
      if (name === 'WholeRun') {
        await browser.waitForScreen(page, c.steps[0].shown, 0, timeout);
        await expectAccessible(page, `VirtualReaderHears${name}`);
      }
      await typeSteps(page, c.steps);
      await expectRun(page, `VirtualReaderHears${name}`, c.lines, c.exitCode);
      await withScreenshot(page, `VirtualReaderHears${name}`, async () => {
        const expected = ['document', ...heard.map((message) => `polite: ${message}`)];
        assert.deepEqual(await heardWhenQuiet(page, expected.length), expected);
        await expectRowsOnTheScreen(page);
        const rows = rowsOf(c.lines, await firstLineInView(page));
        expectReadOnce(await once(() => readPage(page), (phrases) => same(rowsRead(phrases), rows)), rows,
                       typedLines(c), heard.at(-1));
      });
      if (name === 'WholeRun') {
        await expectAccessible(page, `VirtualReaderHears${name}`);
      }
    }})),
    // Keys typed while the program loads let it ask both questions at
    // once: they are heard as one message.
    {name: 'VirtualReaderHearsKeysTypedAhead', run: async (context) => {
      const page = await openWithVirtualReader(context, (loading) => loading.pressKeys('3\r'));
      await typeSteps(page, wholeRun.steps.slice(1));
      await expectRun(page, 'VirtualReaderHearsKeysTypedAhead', wholeRun.lines, wholeRun.exitCode);
      const expected = ['document', `polite: ${start} ${dayQuestion}`, `polite: Burcunuz Koc. ${pauseLine}`,
                        `polite: ${ended(0)}`];
      assert.deepEqual(await heardWhenQuiet(page, expected.length), expected);
    }},
    // At the pause, before the last Enter, the screen so far is read back
    // once: the sign, above all.
    {name: 'VirtualReaderReadsBackAtThePause', run: async (context) => {
      const page = await openWithVirtualReader(context);
      await typeSteps(page, wholeRun.steps.slice(0, 2));
      await browser.waitForScreen(page, wholeRun.steps[2].shown, 0, timeout);
      await withScreenshot(page, 'VirtualReaderReadsBackAtThePause', async () => {
        const rows = rowsOf(wholeRun.lines.slice(0, wholeRun.lines.indexOf(pauseLine) + 1));
        expectReadOnce(await once(() => readPage(page), (phrases) => same(rowsRead(phrases), rows)), rows,
                       typedLines(wholeRun), `Burcunuz Koc. ${pauseLine}`);
      });
      // Back to the terminal, whose rows the reader's cursor has left.
      await page.evaluate(() => window.tarihPage.terminal.focus());
      await page.pressKeys(wholeRun.steps[2].keys);
      await expectRun(page, 'VirtualReaderReadsBackAtThePause', wholeRun.lines, wholeRun.exitCode);
    }},
    // Chromium's own accessibility tree: the rows hold the screen's lines,
    // the banner as its phrase, each row as high as the terminal's.
    {name: 'RowsInTheAccessibilityTree', engines: ['chromium'], run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'RowsInTheAccessibilityTree', wholeRun.lines, wholeRun.exitCode);
      await withScreenshot(page, 'RowsInTheAccessibilityTree', async () => {
        const texts = (rows) => rows.map((row) => row.text).filter((text) => text !== '');
        const rows = await once(() => rowsInTheTree(page), (found) => same(texts(found), rowsOf(wholeRun.lines)));
        assert.deepEqual(texts(rows), rowsOf(wholeRun.lines));
        const cell = await page.evaluate(() => {
          const terminal = window.tarihPage.terminal;
          return terminal.element.querySelector('.xterm-screen').getBoundingClientRect().height / terminal.rows;
        });
        for (const row of rows) {
          assert.ok(Math.abs(row.height - cell) < 0.5, `the row "${row.text}" is ${row.height} px high, not ${cell}`);
        }
      });
    }},
    // Orca in Firefox hears each of the program's messages once, in order,
    // the banner as its phrase: in runs of their own, each a fresh session.
    ...[1, 2, 3].map((run) => ({name: `OrcaHearsEveryLine${run}`, engines: ['orca'], timeout: 60000,
                               run: async (context) => {
                                 const {said} = await runWithOrca(context, wholeRun, `OrcaHearsEveryLine${run}`);
                                 assert.deepEqual(said.filter((text) => dialogueText.test(text)), heardWholeRun,
                                                  `Orca said: ${JSON.stringify(said)}`);
                               }})),
    // After the end, Orca reads the screen back: by flat review, the
    // window's text line by line from its top, and in browse mode, the
    // page's from its start. Each gives the screen's lines once, in order,
    // the banner as its phrase.
    {name: 'OrcaReadsTheScreenBack', engines: ['orca'], timeout: 80000, run: async (context) => {
      const {page} = await runWithOrca(context, wholeRun, 'OrcaReadsTheScreenBack');
      const rows = rowsOf(wholeRun.lines);
      const flat = await page.screenReader.review(['Insert+KP_Home'], 'KP_Prior', /^Yeniden başlat/);
      assert.deepEqual(screenLines(flat), rows, `flat review said: ${JSON.stringify(flat)}`);
      const browsed = await page.screenReader.review(['Insert+a', 'ctrl+Home'], 'Down', /^Yeniden başlat/);
      assert.deepEqual(screenLines(browsed), rows, `browse mode said: ${JSON.stringify(browsed)}`);
    }},
  ];
}

module.exports = {screenReaderCases};
