// What the page says when the program cannot start: a short sentence, in
// the status line, that tells what happened and what to do, and the
// technical text below it for whoever asks. This runs first and needs
// nothing else: neither the terminal (xterm.js) nor the program's module
// may have loaded, or parsed, in this browser. So it is written in the
// syntax that every browser parses, and it tells itself, once the page has
// loaded, whether page.js has started the page. It is the one script that
// the page waits for (in its head): a browser may tell of a script that
// failed to load as soon as its request fails, before a deferred script
// would have run.
//
//   tarihStartFailed(kind, technical)   kind: 'load', 'engine', 'disk', 'run',
//                                       or null to tell it from what failed
(function () {
  'use strict';

  var sentences = {
    load: 'Program başlatılamadı: sayfanın bir parçası yüklenemedi. Sayfayı yeniden ' +
          'yükleyin; olmazsa başka bir tarayıcı deneyin ya da tek dosyalık ' +
          'tarih_sorgu.html sayfasını kullanın.',
    engine: 'Program başlatılamadı: bu tarayıcı sayfanın kodunu çalıştıramıyor. Başka ' +
            'ya da daha yeni bir tarayıcı deneyin.',
    disk: 'Program başlatılamadı: diskten açılan bu sayfa programı yükleyemez. Sayfayı ' +
          'bir web sunucusundan açın ya da tek dosyalık tarih_sorgu.html sayfasını kullanın.',
    run: 'Program beklenmedik bir hatayla durdu. Sayfayı yeniden yükleyin; olmazsa başka ' +
         'bir tarayıcı deneyin.'
  };

  // What went wrong on the way, as the browser said it.
  var problems = [];
  var notParsed = false;
  var shown = false;

  // A script that does not load fires an error at its element, which only
  // a listener that captures sees; one that does not parse fires one at
  // the window.
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (target && target.tagName === 'SCRIPT') {
      problems.push('not loaded: ' + target.src);
    } else if (event.message) {
      if (event.error instanceof SyntaxError || /SyntaxError/.test(event.message)) {
        notParsed = true;
      }
      problems.push(event.message + (event.filename ? ' (' + event.filename + ':' +
                                     event.lineno + ')' : ''));
    }
  }, true);

  function show(kind, technical) {
    if (shown) {
      return;
    }
    shown = true;
    var status = document.getElementById('status');
    status.textContent = sentences[kind || (notParsed ? 'engine' : 'load')];
    status.setAttribute('data-state', 'failed');
    status.removeAttribute('data-exit-code');
    var text = [].concat(problems, technical ? [technical] : []).join('\n');
    var details = document.getElementById('failure');
    if (text) {
      details.querySelector('pre').textContent = text;
      details.hidden = false;
    }
  }

  window.tarihStartFailed = function (kind, technical) {
    show(kind, technical);
  };

  // page.js makes the page known as soon as it runs: if it has not, one of
  // the scripts before it, or itself, did not load or did not parse.
  window.addEventListener('load', function () {
    if (!window.tarihPage) {
      show(null, '');
    }
  });
})();
