// The host of the program in a web page: all three standard streams are the
// page's terminal, and the program waits for its typed lines.
//
// How a page runs the program
// ---------------------------
// The build gives build/web/site/tarih_sorgu.js and tarih_sorgu.wasm. The
// script defines createTarihSorgu(options), which makes one instance of the
// program; a run needs a fresh instance, so that nothing carries over:
//
//   const program = await createTarihSorgu({terminal});
//   const code = await program.start();
//
// The exit code is 0 after a normal run, 1 after a run-time error report,
// 255 when the program has no memory at start-up, 130 after the interrupt.
//
// options.terminal is the page's terminal:
//   terminal.write(bytes, stream)
//                           bytes is a Uint8Array, valid only during the call
//                           (copy it to keep it): show it at once. Every
//                           write request of the program is one call. stream
//                           is 1 for standard output, 2 for standard error;
//                           a page shows both alike.
//   terminal.readLine()     returns a Promise of one typed line: resolve it
//                           with the line's bytes, a Uint8Array WITHOUT its
//                           line end, when Enter is pressed, or with null for
//                           the end-of-input key (Ctrl-D) at the start of a
//                           line. The line discipline (echo, Backspace, Ctrl-Z
//                           echoed as ^Z and given as byte 26) is the page's.
//                           A rejected promise is a failed read. The next
//                           readLine comes only after the last has settled.
// A line is bytes, 0 to 255 each, handed to the program as they are, with
// no conversion; the program's own texts are ASCII, and a line's length is
// counted in bytes (a line of more than 130 bytes at a question is 6407).
// Which keys give which bytes is the page's line discipline's to say (the
// page here takes ASCII alone and ignores a key outside it); the program
// takes whatever bytes a line holds. The page may cap a line's length, as a
// Linux terminal does at 4095 bytes.
//
// program.interrupt() is Ctrl-C while the program waits for a line: the run
// ends at once, as the platform's default action ends it, with no report and
// no end-of-run step; nothing more is written, the pending readLine is left
// unanswered, and start() resolves with interruptedExitCode (130, what a shell
// shows for a program ended by SIGINT). At any other time it does nothing.
//
// start() may be called once per instance (run() is the module's own, and
// is not for a page). Its promise rejects only when the
// program itself fails (a fault of the program, not of the dialogue).
//
// Other options of emscripten's modules work as usual: wasmBinary (an
// ArrayBuffer of tarih_sorgu.wasm) for a page that carries the module in
// itself, locateFile to fetch it from elsewhere.
//
// The page has no command interpreter: a command typed at the closing pause
// is not run (the pause then ends, writing nothing for it). So that the page
// can say so outside the terminal, the program calls
//   terminal.commandNotRun(bytes)   (optional) with the command it would
//                           have run, a Uint8Array valid during the call;
//                           a reply that holds no command calls nothing.

mergeInto(LibraryManager.library, {
  $TarihPage__postset:
      "Module['start'] = TarihPage.start; Module['interrupt'] = TarihPage.interrupt;",
  $TarihPage__deps: ['malloc'],
  $TarihPage: {
    // console/exit_codes.h names it too (interrupted), and
    // tests/web/exit_codes_test.js holds the two alike.
    interruptedExitCode: 130,
    line: null,       // what is left of the typed line kept, its LF included
    finish: null,     // resolves start()'s promise with the exit code
    ended: false,
    started: false,
    // Thrown by tarih_host_exit to leave the program's code: the run is over.
    exitSignal: {},

    end: function(code) {
      if (!TarihPage.ended) {
        TarihPage.ended = true;
        TarihPage.finish(code);
      }
    },

    start: function() {
      if (TarihPage.started) {
        return Promise.reject(new Error('a run of this instance has started already'));
      }
      TarihPage.started = true;
      return new Promise(function(resolve, reject) {
        TarihPage.finish = resolve;
        try {
          // argv: the program's name and the null that ends the list.
          var argv = _malloc(8 + 12);
          HEAPU8.set(new TextEncoder().encode('tarih_sorgu\0'), argv + 8);
          HEAP32[argv >> 2] = argv + 8;
          HEAP32[(argv >> 2) + 1] = 0;
          // The program never returns from main: it ends through
          // tarih_host_exit. An error that escapes is the program's fault.
          ccall('main', 'number', ['number', 'number'], [1, argv], {async: true})
              .catch(function(e) { if (e !== TarihPage.exitSignal) reject(e); });
        } catch (e) {
          if (e !== TarihPage.exitSignal) reject(e);
        }
      });
    },

    interrupt: function() {
      if (TarihPage.started && !TarihPage.ended) {
        TarihPage.end(TarihPage.interruptedExitCode);
      }
    },
  },

  // The page's terminal is all three streams, and it fails for no reason
  // that has a name.
  tarih_host_failure: function(area, capacity) { HEAPU8[area] = 0; },
  tarih_host_on_windows: function() { return 0; },
  tarih_host_is_character_device: function(stream) { return 1; },
  tarih_host_is_terminal: function(stream) { return 1; },
  tarih_host_is_stream: function(stream) { return 0; },
  tarih_host_is_open: function(stream) { return 1; },
  tarih_host_sleep: function(milliseconds) {},

  tarih_host_write__deps: ['$TarihPage'],
  tarih_host_write: function(stream, bytes, count) {
    if (!TarihPage.ended) {
      Module['terminal'].write(HEAPU8.subarray(bytes, bytes + count), stream);
    }
    return count;
  },

  // The typed line is handed over as a terminal in canonical mode hands it
  // over: the line and its LF, as much of it per read as fits, and a read
  // of nothing for the end-of-input key. While a line is kept, a read takes
  // from it at once; otherwise the program waits here, its state kept, until
  // the page gives the next line. A run interrupted meanwhile never goes on.
  tarih_host_read__deps: ['$TarihPage'],
  tarih_host_read__sig: 'iii',
  tarih_host_read: function(area, capacity) {
    var hand = function() {
      var count = Math.min(capacity, TarihPage.line.length);
      HEAPU8.set(TarihPage.line.subarray(0, count), area);
      TarihPage.line = count < TarihPage.line.length ? TarihPage.line.subarray(count) : null;
      return count;
    };
    if (TarihPage.line !== null) {
      return hand();
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var answer = function(result) {
        if (TarihPage.ended) {
          return;
        }
        try {
          wakeUp(result);
        } catch (e) {
          if (e !== TarihPage.exitSignal) throw e;
        }
      };
      Promise.resolve().then(function() { return Module['terminal'].readLine(); }).then(
          function(typed) {
            if (typed === null) {
              answer(0);
            } else {
              var bytes = new Uint8Array(typed);
              TarihPage.line = new Uint8Array(bytes.length + 1);
              TarihPage.line.set(bytes);
              TarihPage.line[bytes.length] = 10;
              answer(hand());
            }
          },
          function() { answer(-1); });
    });
  },

  tarih_host_run_command: function(text, length) {
    if (typeof Module['terminal'].commandNotRun === 'function') {
      Module['terminal'].commandNotRun(HEAPU8.subarray(text, text + length));
    }
    return -1;
  },

  tarih_host_exit__deps: ['$TarihPage'],
  tarih_host_exit: function(code) {
    TarihPage.end(code & 255);
    throw TarihPage.exitSignal;
  },
});
