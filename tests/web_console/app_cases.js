// The served site as an app: installable, working with no network, and
// updated from one build to another without a run cut. Each case serves the
// site itself, "no-store" for every file but the worker's script, so that
// nothing but the page's own keeping can answer once the server is stopped,
// as on a train with no signal: stopped for real, since emulating it is not
// the same for a service worker in every engine.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const assert = require('node:assert/strict');
const {serveSite} = require('./browser.js');
const {waitForState, waitForScreen} = require('./page_state.js');
const {timeout, site, desktop, phone, openPage, typeSteps, withScreenshot, expectRun, expectNoErrors,
       expectAccessible} = require('./page_checks.js');

const repository = path.join(__dirname, '..', '..');
const notice = 'Yeni bir sürüm hazır. Bu çalışma kesilmez; yeni sürüm "Yeniden başlat" ile ya da ' +
               'sayfa yeniden açılınca başlar.';

// The site served as a host that keeps nothing in the browser's cache.
async function servedSite(context, folder = site(), port = 0) {
  const server = await serveSite(folder, {port, cacheControl: 'no-store'});
  context.closeAfter(server);
  return server;
}

// What the built worker keeps: the list and the version the build wrote in it.
function workerSite(folder) {
  const text = fs.readFileSync(path.join(folder, 'service_worker.js'), 'utf8');
  const kept = /^const site = (\{[^;]*\});$/m.exec(text);
  assert.ok(kept, 'the worker holds the list of the site\'s files');
  return JSON.parse(kept[1]);
}

// The files of the built site that its worker must keep: all but the page
// in one file and the worker itself.
function keptFiles() {
  return fs.readdirSync(site()).filter((name) => !['tarih_sorgu.html', 'service_worker.js'].includes(name))
      .sort();
}

// The site as a later build makes it: index.html with another title, and
// the worker made again by the build's own step, for the same files.
function laterBuild(change = (text) => text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'site-later-'));
  for (const name of fs.readdirSync(site())) {
    fs.copyFileSync(path.join(site(), name), path.join(folder, name));
  }
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>tarih_sorgu: burcunuz</title>',
                                                                  '<title>tarih_sorgu: yeni</title>'));
  const {version, files} = workerSite(site());
  childProcess.execFileSync(process.execPath, [
    path.join(repository, 'cmake', 'web_site', 'site_worker.js'), folder,
    path.join(repository, 'page', 'service_worker.js'), path.join(folder, 'service_worker.js'),
    version.replace(/-[0-9a-f]+$/, ''), ...files]);
  const worker = path.join(folder, 'service_worker.js');
  fs.writeFileSync(worker, change(fs.readFileSync(worker, 'utf8')));
  return folder;
}

// Once the site's worker keeps the page, which it does only once every
// file of the site is in its cache: the caches of the origin, by name.
// (WebKit may keep telling a page that loaded while the worker activated
// that it still activates, so its state is not asked.)
async function kept(page) {
  try {
    await page.waitFor(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, timeout);
  } catch (error) {
    throw new Error(`no service worker keeps the page: ${error.message}`);
  }
  return page.evaluate(() => caches.keys());
}

// Until fn in the page gives true, asked again while the page loads anew:
// a driver's call into a page that goes away fails.
async function untilLoaded(page, fn) {
  const end = Date.now() + timeout;
  for (;;) {
    let error = null;
    try {
      if (await page.evaluate(fn)) {
        return;
      }
    } catch (thrown) {
      error = thrown;
    }
    if (Date.now() > end) {
      throw new Error(`the page never loaded as awaited${error ? `: ${error.message}` : ''}`);
    }
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// The registration as the page sees it.
function registration(page) {
  return page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return {waiting: Boolean(r && r.waiting), installing: Boolean(r && r.installing),
            note: document.getElementById('update-note').checkVisibility() ?
              document.getElementById('update-note').textContent : null};
  });
}

// Content-policy violations, kept from before the page's first script:
// run in the page.
function recordViolations() {
  window.tarihViolations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.tarihViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
}
const watchPolicy = {beforeLoad: (page) => page.puppeteer.evaluateOnNewDocument(recordViolations)};

// Each icon in the manifest and the touch icon, as the page decodes them:
// its size, whether its corners are clear, and how many of its pixels
// outside the central circle of 80 %, which a phone keeps of a maskable
// icon, differ from its corner.
function iconsOf(page) {
  return page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    const icons = [...manifest.icons,
                   {src: document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href'),
                    sizes: '180x180', purpose: 'apple-touch-icon'}];
    const seen = [];
    for (const icon of icons) {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const {width, height, data} = context.getImageData(0, 0, canvas.width, canvas.height);
      let drawnOutside = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const at = 4 * (y * width + x);
          const outside = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width;
          // (Where the drawing's rounded corners meet the background that
          // fills them, its colour is blended again: a level or two off.)
          if (outside && [0, 1, 2, 3].some((i) => Math.abs(data[at + i] - data[i]) > 2)) {
            ++drawnOutside;
          }
        }
      }
      seen.push({...icon, size: `${width}x${height}`, cornerAlpha: data[3], drawnOutside});
    }
    return {manifest, icons: seen};
  });
}

function appCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  // A whole run, once the program has started, or has failed to.
  const run = async (page, name) => {
    const status = await waitForState(page, ['running', 'failed'], timeout);
    assert.equal(status.state, 'running', `the page says: ${status.text}`);
    await typeSteps(page, wholeRun.steps);
    await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
  };
  const chromium = ['chromium'];
  return [
    // Every run of the page is a fresh instance of the module compiled
    // when the page loaded: the next needs no network.
    {name: 'RestartWithTheServerStopped', run: async (context) => {
      const server = await servedSite(context);
      const page = await openPage(context, `${server.origin}/index.html`, desktop);
      await run(page, 'RestartWithTheServerStopped');
      await server.close();
      await page.click('#restart');
      await run(page, 'RestartWithTheServerStopped');
      expectNoErrors(page);
    }},
    // What the browser says of the app, through the DevTools protocol:
    // nothing keeps it from being installed, its manifest has no error,
    // and every icon is of the size it states. The worker keeps every file
    // of the site but the page in one file, and the content policy lets it
    // in with no violation. The page in one file, from disk, is no app: it
    // names no manifest, registers no worker, and breaks no policy by
    // trying.
    {name: 'Installable', engines: chromium, run: async (context) => {
      const server = await servedSite(context);
      const page = await openPage(context, `${server.origin}/index.html`, phone, watchPolicy);
      await withScreenshot(page, 'Installable', async () => {
        const session = await page.puppeteer.createCDPSession();
        assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        const manifest = await session.send('Page.getAppManifest');
        assert.equal(manifest.url, `${server.origin}/manifest.webmanifest`);
        assert.deepEqual(manifest.errors, []);
        const cacheNames = await kept(page);
        const {version, files} = workerSite(site());
        assert.deepEqual(cacheNames, [`tarih_sorgu ${version} ${server.origin}/`]);
        assert.deepEqual([...files].sort(), keptFiles());
        const seen = await iconsOf(page);
        for (const field of ['name', 'short_name', 'description', 'start_url', 'theme_color',
                             'background_color']) {
          assert.ok(seen.manifest[field], `the manifest's ${field}`);
        }
        assert.equal(seen.manifest.lang, 'tr');
        assert.equal(seen.manifest.display, 'standalone');
        for (const icon of seen.icons) {
          assert.equal(icon.size, icon.sizes, `${icon.src} is ${icon.size}, not ${icon.sizes}`);
          // One a phone cuts to its own shape, or iOS fills, has no clear
          // corner, and its drawing inside the circle a phone keeps.
          assert.equal(icon.cornerAlpha === 255, icon.purpose !== 'any', `${icon.src}'s corner`);
          if (icon.purpose === 'maskable') {
            assert.equal(icon.drawnOutside, 0, `${icon.src} is drawn outside the circle a phone keeps`);
          }
        }
        assert.deepEqual(seen.icons.map((icon) => `${icon.sizes} ${icon.purpose}`),
                         ['192x192 any', '512x512 any', '512x512 maskable', '180x180 apple-touch-icon']);
        const iOS = await page.evaluate(() => Object.fromEntries(
          Array.from(document.querySelectorAll('meta[name^="apple-mobile-web-app-"]'),
                     (meta) => [meta.name, meta.content])));
        assert.equal(iOS['apple-mobile-web-app-capable'], 'yes');
        assert.equal(iOS['apple-mobile-web-app-title'], seen.manifest.short_name);
        assert.deepEqual(await page.evaluate(() => window.tarihViolations), []);
        await run(page, 'Installable');
      });
      await expectAccessible(page, 'Installable');
      expectNoErrors(page);

      const file = await openPage(context, pathToFileURL(path.join(site(), 'tarih_sorgu.html')).href,
                                  desktop, watchPolicy);
      await run(file, 'Installable');
      assert.deepEqual(await file.evaluate(() => ({
        links: Array.from(document.querySelectorAll('link[rel="manifest"], link[rel="apple-touch-icon"]'),
                          (link) => link.outerHTML),
        app: typeof window.tarihApp,
        violations: window.tarihViolations,
      })), {links: [], app: 'undefined', violations: []});
      const fileSession = await file.puppeteer.createCDPSession();
      assert.notDeepEqual((await fileSession.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      expectNoErrors(file);
    }},
    // Offline: once the worker keeps the site, the server stopped, a new
    // run and a reload of the page both work, and the worker answers for
    // every file of the site.
    {name: 'OfflineRestartAndReload', run: async (context) => {
      const server = await servedSite(context);
      const url = `${server.origin}/index.html`;
      const page = await openPage(context, url, desktop);
      await kept(page);
      await run(page, 'OfflineRestartAndReload');
      await server.close();
      await page.click('#restart');
      await run(page, 'OfflineRestartAndReload');
      await page.goto(url);
      await run(page, 'OfflineRestartAndReload');
      assert.deepEqual(await page.evaluate(async (files) => {
        const missing = [];
        // Each read to its end: a body left unread would be cut, with an
        // error, when the page goes.
        for (const file of files) {
          const answer = await fetch(file).catch(() => null);
          if (!answer || !answer.ok || (await answer.arrayBuffer()).byteLength === 0) {
            missing.push(file);
          }
        }
        return missing;
      }, keptFiles()), [], 'files of the site that the page cannot have with no network');
      // The scope's own address is the page too.
      await page.goto(`${server.origin}/`);
      await run(page, 'OfflineRestartAndReload');
      expectNoErrors(page);
    }},
    // A later build on the same server while a run goes on: its worker
    // installs and waits, the page says so, and the run goes on to its end
    // in the same page. The new version then starts in place of the next
    // run, from the button at the end or from a load of the page again;
    // the older build's cache is gone, and another site's is left.
    ...[['Restart', (page) => page.click('#restart')],
        ['Reload', (page, url) => page.goto(url)]].map(([how, apply]) => ({
      name: `UpdateWaitsForTheEndOfTheRun${how}`, run: async (context) => {
        const first = await servedSite(context);
        const url = `${first.origin}/index.html`;
        const page = await openPage(context, url, desktop);
        const name = `UpdateWaitsForTheEndOfTheRun${how}`;
        await withScreenshot(page, name, async () => {
          await kept(page);
          await page.evaluate(async () => {
            await (await caches.open('another site')).put('/another', new Response('kept'));
            window.sameDocument = true;
          });
          await typeSteps(page, wholeRun.steps.slice(0, 1));
          await waitForScreen(page, wholeRun.steps[1].shown, 0, timeout);
          await first.close();
          const laterSite = laterBuild();
          const later = await servedSite(context, laterSite, first.port);
          await page.evaluate(async () => {
            await (await navigator.serviceWorker.getRegistration()).update();
          });
          await page.waitFor(() => document.getElementById('update-note').checkVisibility(), timeout);
          assert.deepEqual(await registration(page), {waiting: true, installing: false, note: notice});
          // A screen reader hears the notice from the page's one live region,
          // as it hears the program's lines, not from a second one beside it.
          await page.waitFor((text) => document.getElementById('reader').textContent.includes(text),
                             timeout, notice);
          assert.equal(await page.evaluate(() => document.getElementById('update-note').getAttribute('aria-live')),
                       'off');
          await expectAccessible(page, name);
          await typeSteps(page, wholeRun.steps.slice(1));
          await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
          assert.equal(await page.evaluate(() => window.sameDocument && document.title),
                       'tarih_sorgu: burcunuz', 'the run ended in the page it began in');
          assert.equal((await registration(page)).waiting, true, 'the new version still waits');
          await apply(page, url);
          await untilLoaded(page, () => document.title === 'tarih_sorgu: yeni' &&
                                        document.getElementById('status').dataset.state === 'running');
          await run(page, name);
          assert.deepEqual((await kept(page)).sort(),
                           ['another site', `tarih_sorgu ${workerSite(laterSite).version} ${first.origin}/`]);
          assert.deepEqual(await registration(page), {waiting: false, installing: false, note: null});
          // The new version is the one kept.
          await later.close();
          await page.goto(url);
          assert.equal(await page.evaluate(() => document.title), 'tarih_sorgu: yeni');
          await run(page, name);
        });
      }})),
    // A later build whose worker installs and then never takes over, as
    // one that fails would not: "Yeniden başlat" still starts a run, in
    // the version that keeps the page, and does so at its first press.
    {name: 'RestartWhenTheNewVersionNeverTakesOver', run: async (context) => {
      const first = await servedSite(context);
      const url = `${first.origin}/index.html`;
      const page = await openPage(context, url, desktop);
      const name = 'RestartWhenTheNewVersionNeverTakesOver';
      await withScreenshot(page, name, async () => {
        await kept(page);
        await first.close();
        const deaf = laterBuild((text) => {
          const changed = text.replace("const activate = 'tarih_sorgu: activate';",
                                       "const activate = 'tarih_sorgu: never';");
          assert.notEqual(changed, text, 'the worker names the message that makes it take over');
          return changed;
        });
        await servedSite(context, deaf, first.port);
        await page.evaluate(async () => {
          await (await navigator.serviceWorker.getRegistration()).update();
        });
        await page.waitFor(() => document.getElementById('update-note').checkVisibility(), timeout);
        await typeSteps(page, wholeRun.steps);
        await expectRun(page, name, wholeRun.lines, wholeRun.exitCode);
        await page.click('#restart');
        await untilLoaded(page, () => document.getElementById('status').dataset.state === 'running');
        await run(page, name);
      });
    }},
  ];
}

module.exports = {appCases, servedSite, laterBuild, kept, untilLoaded, notice};
