// What the page says when the program cannot start: a short sentence, in
// the status line, that tells what happened and what to do, the technical
// text below it for whoever asks, and, where a second try can help, a
// button that tries again. This runs first and needs nothing else: neither
// the terminal (xterm.js) nor the program's module may have loaded, or
// parsed, in this browser. So it is written in the syntax that every
// browser parses, and it tells itself, once the page has loaded, whether
// page.js has started the page. It is the one script that the page waits
// for (in its head): a browser may tell of a script that failed to load as
// soon as its request fails, before a deferred script would have run.
//
//   tarihStartFailed(kind, technical, retry)
//     kind     'load', 'engine', 'disk', 'run', or null to tell it from
//              what failed
//     retry    what tries again ('load' and 'run'); without it, the page
//              is loaded again
(function () {
  'use strict';

  // The page in one file has every script inside it. It has no file to
  // miss, and it is the page that the other one would send the user to.
  function inOneFile() {
    return !document.querySelector('script[src]');
  }

  function sentence(kind) {
    var elsewhere = inOneFile() ? '' : ' ya da tek dosyalık tarih_sorgu.html sayfasını kullanın';
    if (kind === 'engine') {
      return 'Program başlatılamadı: bu tarayıcı sayfanın kodunu çalıştıramıyor. Başka ya da ' +
             'daha yeni bir tarayıcı deneyin.';
    }
    if (kind === 'disk') {
      return 'Program başlatılamadı: diskten açılan bu sayfa programı yükleyemez. Sayfayı bir ' +
             'web sunucusundan açın' + elsewhere + '.';
    }
    if (kind === 'run') {
      return 'Program beklenmedik bir hatayla durdu. Yeniden deneyin; olmazsa başka bir ' +
             'tarayıcı deneyin.';
    }
    return 'Program başlatılamadı: sayfanın bir parçası yüklenemedi. Yeniden deneyin; olmazsa ' +
           'başka bir tarayıcı deneyin' + elsewhere + '.';
  }

  // What went wrong on the way, as the browser said it.
  var problems = [];
  var missing = false;
  var thrown = false;
  var shown = false;
  var retry = null;
  var offered = false;

  // A script that does not load fires an error at its element, which only
  // a listener that captures sees. One that does not parse, or throws,
  // fires one at the window: from disk some engines tell it only as
  // "Script error.", with no message of its own.
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (target && target.tagName === 'SCRIPT') {
      missing = true;
      problems.push('not loaded: ' + target.src);
    } else if (event.message) {
      thrown = true;
      problems.push(event.message + (event.filename ? ' (' + event.filename + ':' +
                                     event.lineno + ')' : ''));
    }
  }, true);

  // A part that did not load may come the next time; a script that this
  // engine cannot run will not.
  function kindOf(kind) {
    return kind || (missing || !thrown ? 'load' : 'engine');
  }

  function tryAgain() {
    var again = retry;
    shown = false;
    retry = null;
    problems = [];
    missing = false;
    thrown = false;
    document.getElementById('retry').hidden = true;
    document.getElementById('failure').hidden = true;
    if (again) {
      again();
    } else {
      location.reload();
    }
  }

  function show(kind, technical, again) {
    if (shown) {
      return;
    }
    shown = true;
    kind = kindOf(kind);
    var status = document.getElementById('status');
    status.textContent = sentence(kind);
    status.setAttribute('data-state', 'failed');
    status.removeAttribute('data-exit-code');
    var text = [].concat(problems, technical ? [technical] : []).join('\n');
    var details = document.getElementById('failure');
    if (text) {
      details.querySelector('pre').textContent = text;
      details.hidden = false;
    }
    if (kind === 'load' || kind === 'run') {
      retry = again || null;
      var button = document.getElementById('retry');
      if (!offered) {
        offered = true;
        button.addEventListener('click', tryAgain);
      }
      button.hidden = false;
      button.focus();
    }
  }

  window.tarihStartFailed = function (kind, technical, again) {
    show(kind, technical, again);
  };

  // page.js makes the page known as soon as it runs: if it has not, one of
  // the scripts before it, or itself, did not load or did not parse.
  window.addEventListener('load', function () {
    if (!window.tarihPage) {
      show(null, '');
    }
  });
})();
