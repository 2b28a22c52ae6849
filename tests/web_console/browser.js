// The page in headless Chromium: a server of the site's own files on the
// loopback, the browser, and what a user does and sees there (keys typed,
// the terminal's screen, the page's status).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// Serves the folder's files, and nothing else, on a free port; gzipped to
// a client that accepts it, as a static host serves them, since the page's
// weight and its figures depend on it.
async function serveSite(site) {
  const folder = path.resolve(site);
  const packed = new Map(); // file -> {data, gzip}, made again when the file changes
  const gzipped = (file, data) => {
    const known = packed.get(file);
    if (known && known.data.equals(data)) {
      return known.gzip;
    }
    const gzip = zlib.gzipSync(data);
    packed.set(file, {data, gzip});
    return gzip;
  };
  // "gzip" among the request's codings, and not refused with q=0.
  const acceptsGzip = (request) => (request.headers['accept-encoding'] ?? '').split(',').some((coding) => {
    const [name, ...parameters] = coding.split(';').map((part) => part.trim());
    return name === 'gzip' && !parameters.some((parameter) => /^q=0(\.0*)?$/.test(parameter));
  });
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    const file = path.join(folder, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                       'Vary': 'Accept-Encoding'};
      if (!acceptsGzip(request)) {
        response.writeHead(200, headers).end(data);
        return;
      }
      response.writeHead(200, {...headers, 'Content-Encoding': 'gzip'}).end(gzipped(file, data));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close()};
}

// Debian's chromium, or the one TARIH_CHROMIUM names; found on PATH.
function chromiumPath() {
  if (process.env.TARIH_CHROMIUM) {
    return process.env.TARIH_CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (set TARIH_CHROMIUM to name one)');
}

function launch() {
  // The sandbox needs a user other than root.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...args, '--disable-gpu', '--no-first-run', '--no-default-browser-check'],
  });
}

// The screen in the page: every row of xterm's buffer from the first that
// scrolled off, trailing blanks removed, the empty rows below the last text
// and below the cursor left out; the cursor as row and column.
function readScreen() {
  const buffer = window.tarihPage.terminal.buffer.active;
  const rows = [];
  for (let row = 0; row < buffer.length; ++row) {
    rows.push(buffer.getLine(row).translateToString(true).replace(/ +$/, ''));
  }
  const cursorRow = buffer.baseY + buffer.cursorY;
  while (rows.length > cursorRow + 1 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return {rows, cursorRow, cursorColumn: buffer.cursorX};
}

async function screenOfPage(page) {
  return page.evaluate(readScreen);
}

// The keys of a case as a user presses them.
const namedKeys = {
  '\r': ['Enter'],
  '\x7f': ['Backspace'],
  '\t': ['Tab'],
  '\x03': ['Control', 'c'],
  '\x04': ['Control', 'd'],
  '\x1a': ['Control', 'z'],
};

async function press(page, keys) {
  for (const key of keys.slice(0, -1)) {
    await page.keyboard.down(key);
  }
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) {
    await page.keyboard.up(key);
  }
}

async function typeKeys(page, keys) {
  for (const c of keys) {
    if (namedKeys[c]) {
      await press(page, namedKeys[c]);
    } else if (c >= ' ' && c <= '~') {
      await page.keyboard.type(c);
    } else {
      // A character with no key of its own comes as typed text, as from
      // an input method.
      await page.keyboard.sendCharacter(c);
    }
  }
}

// Waits until the screen, up to the cursor, ends with `shown` and shows it
// more often than `before` times. Returns the screen up to the cursor.
async function waitForScreen(page, shown, before, timeout) {
  const handle = await page.waitForFunction((shownText, count) => {
    const buffer = window.tarihPage.terminal.buffer.active;
    const cursorRow = buffer.baseY + buffer.cursorY;
    const lines = [];
    for (let row = 0; row <= cursorRow; ++row) {
      const line = buffer.getLine(row);
      const text = line ? line.translateToString(true).replace(/ +$/, '') : '';
      lines.push(row === cursorRow ? text.slice(0, buffer.cursorX) : text);
    }
    const text = lines.join('\n');
    let seen = 0;
    for (let at = text.indexOf(shownText); at !== -1; at = text.indexOf(shownText, at + shownText.length)) {
      ++seen;
    }
    return text.endsWith(shownText) && seen > count ? text : false;
  }, {polling: 'raf', timeout}, shown, before);
  return handle.jsonValue();
}

// The page's state: 'running' or 'ended', and the exit code shown.
async function statusOfPage(page) {
  return page.evaluate(() => {
    const status = document.getElementById('status');
    return {state: status.dataset.state, exitCode: status.dataset.exitCode, text: status.textContent};
  });
}

async function waitForEnd(page, timeout) {
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'ended',
                             {polling: 'raf', timeout});
  return statusOfPage(page);
}

module.exports = {serveSite, launch, screenOfPage, typeKeys, waitForScreen, statusOfPage, waitForEnd};
