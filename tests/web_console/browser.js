// The page's server and its headless browsers: a server of the site's own
// files on the loopback, and Debian's Chromium and Firefox started by
// puppeteer-core.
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
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the folder's files, and nothing else, on a free port or the one
// given; gzipped to a client that accepts it, as a static host serves them,
// since the page's weight and its figures depend on it. The service
// worker's script is served "no-cache", as the page's document asks of a
// host, and every other file with `cacheControl` when it is given. close()
// ends the connections that are open too, as a server that stops does.
async function serveSite(site, {port = 0, cacheControl} = {}) {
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
      const caching = path.basename(file) === 'service_worker.js' ? 'no-cache' : cacheControl;
      if (caching) {
        headers['Cache-Control'] = caching;
      }
      if (!acceptsGzip(request)) {
        response.writeHead(200, headers).end(data);
        return;
      }
      response.writeHead(200, {...headers, 'Content-Encoding': 'gzip'}).end(gzipped(file, data));
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {origin: `http://127.0.0.1:${server.address().port}`,
          port: server.address().port,
          close: () => new Promise((resolve) => {
            server.close(() => resolve());
            server.closeAllConnections();
          })};
}

// The program that the variable names, or the first of the names found on
// PATH: Debian's browsers by default.
function programPath(variable, names) {
  if (process.env[variable]) {
    return process.env[variable];
  }
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH (set ${variable} to name one)`);
}

// Headless Chromium.
function launch() {
  // The sandbox needs a user other than root.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return puppeteer.launch({
    executablePath: programPath('TARIH_CHROMIUM', ['chromium', 'chromium-browser']),
    headless: true,
    args: [...args, '--disable-gpu', '--no-first-run', '--no-default-browser-check'],
  });
}

// Headless Firefox, over WebDriver BiDi.
function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: programPath('TARIH_FIREFOX', ['firefox-esr', 'firefox']),
    headless: true,
  });
}

module.exports = {serveSite, launch, launchFirefox, programPath};
