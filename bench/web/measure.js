// The page's figures, printed: the program's share of what the page loads
// (gzip -9) and what takes it; the time from navigation to the month
// question on the screen, against the same page whose stand-in writes the
// dialogue's first lines without the program; whether a typed key's echo
// comes in the frame after the key; and Lighthouse's scores for the page
// on a phone. The site is served gzipped, as a static host serves it.
// Run by bench/web/run.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {lighthouseFigures} = require('./lighthouse.js');
const {median} = require('./median.js');
const {sections, functionSizes} = require('./wasm_sections.js');
const browser = require('../../tests/web_console/browser.js');

const options = {pairs: 15, audits: 3, build: 'build/web', auditPackages: null};
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  if (arg === '--quick') Object.assign(options, {pairs: 3, audits: 1, quick: true});
  else if (arg === '--pairs') options.pairs = Number(process.argv[++i]);
  else if (arg === '--audits') options.audits = Number(process.argv[++i]);
  else if (arg === '--build') options.build = process.argv[++i];
  else if (arg === '--audit-packages') options.auditPackages = process.argv[++i];
  else throw new Error(`unknown argument ${arg}`);
}
const site = path.join(options.build, 'site');
const sizeTarget = 40000; // bytes, gzip -9, the program's .js and .wasm
const timeTarget = 1.25;

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

function sizes() {
  console.log('The program\'s share of the page (gzip -9):');
  let total = 0;
  for (const name of ['tarih_sorgu.js', 'tarih_sorgu.wasm']) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    total += packed;
    console.log(`  ${name.padEnd(17)} ${String(bytes.length).padStart(7)} bytes, gzip -9 ${String(packed).padStart(6)} bytes`);
  }
  // Everything else the site's index.html loads: the program's files, the
  // page in one file and the licences are not of it.
  const others = fs.readdirSync(site).filter((name) => !name.startsWith('tarih_sorgu') && !name.endsWith('.txt'));
  const rest = others.reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, name)), {level: 9}).length, 0);
  console.log(`  together          ${total} bytes (${kib(total)}); target at most ${sizeTarget}: ${total <= sizeTarget ? 'met' : 'NOT MET'}`);
  console.log(`  (the page's own files and xterm.js beside it: ${rest} bytes gzip -9)`);
  return total;
}

// The module's sections, and its largest functions from the same objects
// linked again with their names kept.
function composition() {
  const wasm = fs.readFileSync(path.join(site, 'tarih_sorgu.wasm'));
  console.log('What the module holds (bytes):');
  for (const s of sections(wasm)) {
    console.log(`  ${(s.kind + (s.name ? ` "${s.name}"` : '')).padEnd(22)} ${String(s.size).padStart(6)}`);
  }
  const named = linkWithNames();
  if (!named) {
    console.log('  (no names: the web build\'s link step was not found)');
    return;
  }
  const functions = functionSizes(named).sort((a, b) => b.size - a.size);
  const code = functions.reduce((sum, f) => sum + f.size, 0);
  console.log(`Its ${functions.length} functions, ${code} bytes of code, the largest (from a link of the same objects with --profiling-funcs):`);
  for (const f of functions.slice(0, 14)) {
    console.log(`  ${String(f.size).padStart(6)}  ${f.name}`);
  }
  const asyncify = functions.filter((f) => /asyncify/i.test(f.name)).reduce((sum, f) => sum + f.size, 0);
  const library = functions.filter((f) => /^(dl|emscripten_|sbrk|memcpy|memset|memmove|strlen|__|std::|operator new|operator delete|abort|malloc|free)/.test(f.name));
  console.log(`  asyncify's own functions: ${asyncify} bytes; the C and C++ libraries' (allocator, memcpy and the like): ${library.reduce((sum, f) => sum + f.size, 0)} bytes in ${library.length}`);
}

// The link of the page's form from the web build's own build file, made
// again into a scratch folder with the functions' names kept.
function linkWithNames() {
  const wasmBuild = path.join(options.build, 'wasm');
  const ninja = path.join(wasmBuild, 'build.ninja');
  if (!fs.existsSync(ninja)) return null;
  const text = fs.readFileSync(ninja, 'utf8');
  const target = path.resolve(site, 'tarih_sorgu.js');
  const at = text.indexOf(`build ${target}:`);
  if (at < 0) return null;
  const block = text.slice(at, text.indexOf('\n\n', at));
  const inputs = block.split('\n')[0].split(':').slice(1).join(':').split('|')[0].trim().split(/\s+/).slice(1);
  const value = (key) => (block.match(new RegExp(`\\n  ${key} = (.*)`)) ?? [])[1] ?? '';
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarih-bench-'));
  const out = path.join(scratch, 'tarih_sorgu.js');
  const command = `emcc ${value('FLAGS')} ${value('LINK_FLAGS')} --profiling-funcs ${inputs.join(' ')} -o ${out}`;
  childProcess.execSync(command, {cwd: wasmBuild, stdio: 'ignore',
                                  env: {...process.env, NODE_PATH: '/usr/share/nodejs'}});
  const wasm = fs.readFileSync(path.join(scratch, 'tarih_sorgu.wasm'));
  fs.rmSync(scratch, {recursive: true});
  return wasm;
}

// The site and, beside its page, the same page with a stand-in that writes
// the program's first lines, as the program writes them, and then waits.
function pagesToCompare(firstLines) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarih-pages-'));
  for (const name of fs.readdirSync(site)) {
    fs.copyFileSync(path.join(site, name), path.join(folder, name));
  }
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const programTag = '<script defer src="tarih_sorgu.js"></script>';
  if (!index.includes(programTag)) throw new Error(`index.html has no ${programTag} to stand in for`);
  fs.writeFileSync(path.join(folder, 'floor.html'),
                   index.replace(programTag, '<script defer src="floor_program.js"></script>'));
  const writes = firstLines.map((line, i) => (i === 0 ? line : `\r\n${line}`));
  writes.push('\r\n');
  fs.writeFileSync(path.join(folder, 'floor_program.js'), `// The banner and the month question, without the program.
'use strict';
function createTarihSorgu(options) {
  const bytes = ${JSON.stringify(writes)}.map((text) => new TextEncoder().encode(text));
  return Promise.resolve({
    start() {
      for (const b of bytes) options.terminal.write(b, 1);
      options.terminal.readLine();
      return new Promise(() => {});
    },
    interrupt() {},
  });
}
`);
  return folder;
}

// Installed in each page before its scripts: when the month question and
// the cursor below it have been parsed, the time, and the time of the next
// frame, which shows them.
function watchForQuestion(question) {
  window.benchFigures = {};
  // The page makes its terminal known as window.tarihPage before the
  // first bytes can have been parsed (they are, a task later).
  let known;
  Object.defineProperty(window, 'tarihPage', {
    configurable: true,
    get: () => known,
    set: (value) => {
      known = value;
      const terminal = value.terminal;
      const watch = terminal.onWriteParsed(() => {
        const buffer = terminal.buffer.active;
        const row = buffer.baseY + buffer.cursorY;
        if (row > 0 && buffer.cursorX === 0 &&
            buffer.getLine(row - 1).translateToString(true) === question) {
          watch.dispose();
          window.benchFigures.parsed = performance.now();
          requestAnimationFrame(() => { window.benchFigures.shown = performance.now(); });
        }
      });
    },
  });
}

async function timeToQuestion(session, url, question) {
  const context = await session.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(watchForQuestion, question);
  await page.goto(url);
  await page.waitForFunction(() => window.benchFigures.shown !== undefined, {timeout: 20000});
  const figures = await page.evaluate(() => window.benchFigures);
  await context.close();
  return figures.shown;
}

// The time to the month question with the program against without it:
// whether the ratio meets its target.
async function startUp(session, origin, question) {
  console.log(`From navigation to the month question on the screen, ${options.pairs} pairs, cold cache, alternating:`);
  const program = [];
  const floor = [];
  const ratios = [];
  await timeToQuestion(session, `${origin}/index.html`, question); // warm-up
  await timeToQuestion(session, `${origin}/floor.html`, question);
  for (let pair = 0; pair < options.pairs; ++pair) {
    const first = pair % 2 === 0;
    const a = first ? await timeToQuestion(session, `${origin}/index.html`, question) : null;
    const b = await timeToQuestion(session, `${origin}/floor.html`, question);
    const c = first ? a : await timeToQuestion(session, `${origin}/index.html`, question);
    program.push(c);
    floor.push(b);
    ratios.push(c / b);
  }
  const ratio = median(ratios);
  console.log(`  the page with the program  median ${median(program).toFixed(1)} ms (${Math.min(...program).toFixed(1)} to ${Math.max(...program).toFixed(1)})`);
  console.log(`  the page without it        median ${median(floor).toFixed(1)} ms (${Math.min(...floor).toFixed(1)} to ${Math.max(...floor).toFixed(1)})`);
  // Three pairs on a shared machine say that the runner works, not how
  // the page compares: a quick run's time is not judged.
  const verdict = options.quick ? 'not judged (a quick run)' : ratio <= timeTarget ? 'met' : 'NOT MET';
  console.log(`  ratio, median of the pairs' ${ratio.toFixed(2)}; target at most ${timeTarget}: ${verdict}`);
  return options.quick || ratio <= timeTarget;
}

// Each key's echo: the frame in which it was parsed, against the frame in
// which the key came. The same frame means the echo shows at the next paint.
async function echo(session, origin, question) {
  const keys = 20;
  const context = await session.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(watchForQuestion, question);
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.benchFigures.shown !== undefined, {timeout: 20000});
  await page.evaluate(() => {
    const figures = window.benchFigures;
    figures.frame = 0;
    figures.keys = [];
    const tick = () => { ++figures.frame; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    document.addEventListener('keydown', () => {
      figures.keys.push({frame: figures.frame, at: performance.now()});
    }, true);
    const terminal = window.tarihPage.terminal;
    let column = terminal.buffer.active.cursorX;
    terminal.onWriteParsed(() => {
      const now = terminal.buffer.active.cursorX;
      if (now !== column) {
        column = now;
        const key = figures.keys[figures.keys.length - 1];
        if (key && key.echoFrame === undefined) {
          key.echoFrame = figures.frame;
          key.echoAt = performance.now();
        }
      }
    });
  });
  for (let i = 0; i < keys; ++i) {
    await page.keyboard.type(String(i % 10));
    // Two frames between the keys.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  const seen = await page.evaluate(() => window.benchFigures.keys);
  await context.close();
  const echoed = seen.filter((k) => k.echoFrame !== undefined);
  const sameFrame = echoed.filter((k) => k.echoFrame === k.frame).length;
  const delays = echoed.map((k) => k.echoAt - k.at);
  console.log(`A typed key's echo, ${keys} keys at the month question:`);
  console.log(`  echoed ${echoed.length} of ${seen.length}; in the key's own frame ${sameFrame}; from the key to its echo parsed: median ${median(delays).toFixed(2)} ms, at most ${Math.max(...delays).toFixed(2)} ms`);
  console.log(`  every echo in the key's frame: ${sameFrame === keys && seen.length === keys ? 'met' : 'NOT MET'}`);
  return sameFrame === keys;
}

async function main() {
  const cases = JSON.parse(fs.readFileSync(path.join(options.build, 'tests/web_console/console_cases.json'), 'utf8'));
  const firstLines = cases[0].lines.slice(0, cases[0].lines.indexOf(cases[0].steps[0].shown.trimEnd()) + 1);
  const question = firstLines[firstLines.length - 1];
  const size = sizes();
  composition();
  const folder = pagesToCompare(firstLines);
  const server = await browser.serveSite(folder);
  let ok = size <= sizeTarget;
  try {
    const session = await browser.launch();
    try {
      ok = (await startUp(session, server.origin, question)) && ok;
      ok = (await echo(session, server.origin, question)) && ok;
    } finally {
      await session.close();
    }
    // With the other browser closed, which would take the processor from it.
    if (options.audits > 0) {
      if (!options.auditPackages) throw new Error('--audit-packages names no folder with lighthouse');
      ok = (await lighthouseFigures(options.auditPackages, `${server.origin}/index.html`, options.audits)) && ok;
    }
  } finally {
    server.close();
    fs.rmSync(folder, {recursive: true});
  }
  process.exitCode = ok ? 0 : 1;
}

main().catch((error) => { console.error(error); process.exitCode = 2; });
