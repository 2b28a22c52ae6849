// The served page as an app: it registers the site's service worker
// (service_worker.js), which keeps the site's files for use with no
// network, and tells the user when a new version of the site is ready. A
// new version never cuts a run: it starts in place of the next run, when
// the button at the end of a run is pressed, or the one that tries again
// after a start that failed, or when the page loads again.
// Only a page that names its manifest is an app; the page in one file,
// opened from disk, names none and registers nothing.
//
//   tarihApp.applyUpdate()   true if a new version is ready and now loads
//                            in place of the next run
(function (global) {
  'use strict';

  const worker = 'service_worker.js';
  const activate = 'tarih_sorgu: activate';
  const takeOverMilliseconds = 3000;
  const notice = 'Yeni bir sürüm hazır. Bu çalışma kesilmez; yeni sürüm "Yeniden başlat" ile ' +
                 'ya da sayfa yeniden açılınca başlar.';

  if (!document.querySelector('link[rel="manifest"]') || !('serviceWorker' in navigator)) {
    return;
  }
  const workers = navigator.serviceWorker;
  // The worker that keeps this page now: a worker that comes after one is
  // a new version; the first one is not.
  let keeper = workers.controller;
  let registration = null;
  let ready = false;
  let applying = false;

  // Told once: a screen reader hears the notice each time it is written.
  function tell() {
    if (ready) {
      return;
    }
    ready = true;
    const note = document.getElementById('update-note');
    note.textContent = notice;
    note.hidden = false;
  }

  // A new worker that has installed waits while another keeps the page.
  function watch(installing) {
    installing.addEventListener('statechange', () => {
      if (installing.state === 'installed' && keeper) {
        tell();
      }
    });
  }

  workers.addEventListener('controllerchange', () => {
    if (applying) {
      location.reload();
    } else if (keeper) {
      // Another window took the new version: this one has it at its next run.
      tell();
    }
    keeper = workers.controller;
  });

  function applyUpdate() {
    if (!ready || applying) {
      return applying;
    }
    applying = true;
    if (registration && registration.waiting) {
      registration.waiting.postMessage(activate);
      // A new version that never takes over (it may have failed and gone)
      // must not leave the button doing nothing: the page loads again, as
      // whichever version keeps it then.
      setTimeout(() => location.reload(), takeOverMilliseconds);
    } else {
      location.reload();
    }
    return true;
  }

  // After the page's own loading, which it does not slow.
  global.addEventListener('load', () => {
    workers.register(worker).then((registered) => {
      registration = registered;
      if (registered.waiting && keeper) {
        tell();
      }
      if (registered.installing) {
        watch(registered.installing);
      }
      registered.addEventListener('updatefound', () => watch(registered.installing));
    }, (error) => {
      // The page works on without it, as from before.
      console.warn(`${worker} not registered: ${error}`);
    });
  });

  global.tarihApp = {applyUpdate};
})(window);
