// The site's service worker: it keeps the files of the site, as one build
// made them, in a cache named for that build, and answers the page's own
// origin from it first, so that the page opens, and runs, with no network.
//
// A new build's worker installs beside the running one and waits: a run is
// never cut. It takes over when the page asks for it (at the end of a run,
// web_app.js), or when the page loads again and no other window of it is
// open; then it deletes the caches of this site's older builds, and no
// other cache.
'use strict';

// This build's version and the site's files, relative to this script; the
// build writes them here (cmake/web_site/site_worker.js).
const site = {version: '', files: []};

const scope = self.registration.scope;
const cacheName = `tarih_sorgu ${site.version} ${scope}`;
const ownCache = (name) => name.startsWith('tarih_sorgu ') && name.endsWith(` ${scope}`);
const activate = 'tarih_sorgu: activate';

self.addEventListener('install', (event) => {
  // Each file as the server has it now, not an older copy from the
  // browser's cache; one that cannot be had fails the install, and the
  // build before stays.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(site.files.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (ownCache(name) && name !== cacheName) {
        await caches.delete(name);
      }
    }
    // The page that installed the first build is kept from its first load.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === activate) {
    self.skipWaiting();
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method === 'GET' && new URL(request.url).origin === location.origin) {
    event.respondWith(answer(request));
  }
});

// A page that loads while a new build waits, and no other window of the
// site is open, is loaded again under the new build: what this answer's
// page does at once.
const loadAgain = '<!DOCTYPE html><html lang="tr"><meta charset="utf-8">' +
                  '<meta http-equiv="refresh" content="0"><title>tarih_sorgu</title></html>';

// When this build first asked the waiting one to take over. For a few
// seconds a page is loaded again for it, and no longer: a build that does
// not take over (it failed, or will not) leaves the page to this one, which
// would otherwise load it again and again.
const takeOverMilliseconds = 3000;
let askedAt = null;
function stillTakingOver() {
  const now = Date.now();
  if (askedAt === null) {
    askedAt = now;
  }
  return now - askedAt < takeOverMilliseconds;
}

async function answer(request) {
  const navigation = request.mode === 'navigate';
  const waiting = self.registration.waiting;
  if (!waiting) {
    askedAt = null;
  } else if (navigation && (await self.clients.matchAll({type: 'window'})).length <= 1 &&
             stillTakingOver()) {
    waiting.postMessage(activate);
    return new Response(loadAgain, {headers: {'Content-Type': 'text/html; charset=utf-8',
                                              'Cache-Control': 'no-store'}});
  }
  // The scope's own address is the page, whatever query follows it. The
  // cache holds one answer for each file, whatever a server said that it
  // varies with.
  const bare = request.url.split(/[?#]/)[0];
  const key = navigation && bare === scope ? new URL('index.html', scope).href : request;
  const kept = await (await caches.open(cacheName)).match(key, {ignoreSearch: navigation,
                                                                ignoreVary: true});
  return kept || fetch(request);
}
