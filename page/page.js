// The page: an 80-column terminal, the console's line discipline between it
// and the program, and a fresh instance of the program for every run. The
// program comes from createTarihSorgu (tarih_sorgu.js), its module compiled
// once (program_module.js); the line discipline from line_discipline.js;
// the terminal is xterm.js; the terminal's fit, its further input and what
// a screen reader hears from terminal_fit.js, terminal_input.js and
// screen_reader.js; a new version of the site, where one is ready, from
// web_app.js. A start that fails is told by start_failure.js, which needs
// none of these.
(function () {
  'use strict';

  const columns = 80;
  const rows = 24;

  const failed = window.tarihStartFailed;
  if (typeof Terminal !== 'function') {
    failed(null, 'xterm.js: Terminal is not defined');
    return;
  }
  for (const part of ['LineDiscipline', 'fitTerminal', 'attachInput', 'ScreenReaderLines',
                      'createProgramInstance']) {
    if (typeof window[part] !== 'function') {
      failed(null, `${part} is not defined`);
      return;
    }
  }

  // The terminal's own words for a screen reader, read when it opens.
  Terminal.strings.promptLabel = 'Terminal girişi';
  Terminal.strings.tooMuchOutput =
      'Okunacak çıktı çok fazla; satırlar arasında kendiniz gezinerek okuyun.';
  const terminal = new Terminal({
    cols: columns,
    rows,
    fontSize: 16,
    fontFamily: 'monospace',
    scrollback: 5000,
    screenReaderMode: true,
    cursorBlink: false,
    convertEol: false,
    theme: {background: '#000000', foreground: '#d0d0d0'},
  });
  const screen = document.getElementById('screen');
  const status = document.getElementById('status');
  terminal.open(document.getElementById('terminal'));
  const view = fitTerminal(terminal, screen, columns, document.getElementById('foot'));
  // A tap or a click anywhere on the screen gives the terminal the focus,
  // and with it a phone's keyboard.
  screen.addEventListener('click', () => terminal.focus());
  screen.addEventListener('touchend', () => terminal.focus());

  const commandNote = document.getElementById('command-note');
  const inputNote = document.getElementById('input-note');
  const restart = document.getElementById('restart');
  // The page's own live notes are said with the program's lines: a screen
  // reader given two messages at once may say only the last.
  const reader = new ScreenReaderLines(document.getElementById('reader'), terminal,
                                       [status, commandNote, document.getElementById('update-note'),
                                        inputNote]);
  const keyRow = document.getElementById('keys');

  // The run that takes keys now, or null once it has ended. The key row
  // takes keys with it, and is out of the way (and of Tab's) when none
  // does.
  let run = null;
  function taking(current) {
    run = current;
    for (const key of keyRow.querySelectorAll('button')) {
      key.disabled = !current;
    }
  }
  terminal.onData((data) => { if (run) run.discipline.key(data); });
  attachInput(terminal, {lines: () => (run ? run.discipline : null), keyRow, note: inputNote,
                         seenBottom: view.seenBottom});

  function setStatus(text, state, code) {
    status.textContent = text;
    status.dataset.state = state;
    if (code === undefined) {
      delete status.dataset.exitCode;
    } else {
      status.dataset.exitCode = String(code);
    }
  }

  // The terminal shows what it was given a little later: the end is told
  // once the last bytes are on the screen.
  function shown() {
    return new Promise((resolve) => terminal.write('', resolve));
  }

  // The end of a run: its screen stays until the user asks for a new run
  // with the button, which is brought into view but leaves the focus, and
  // the keys, with the terminal, which takes no more of them.
  async function ended(current, text, code) {
    if (run !== current) {
      return;
    }
    taking(null);
    current.discipline.close();
    await shown();
    setStatus(text, 'ended', code);
    restart.hidden = false;
    view.reveal(restart);
  }

  // A start that failed, or a run that broke: the terminal shows no cursor
  // and takes neither the focus nor keys, and the page says why, with a
  // button that tries again (`retry`, or the page loaded again) where that
  // can help.
  function notStarted(kind, technical, retry) {
    taking(null);
    terminal.blur();
    terminal.textarea.disabled = true;
    terminal.write('\x1b[?25l', () => failed(kind, technical, retry));
  }

  // The command that a console would have run at the pause, named outside
  // the terminal. Its bytes are the typed line's, which are ASCII.
  function commandNotRun(bytes) {
    const command = String.fromCharCode(...bytes);
    commandNote.textContent = `Yazdığınız "${command}" komutu çalıştırılmadı: ` +
                              'tarayıcıda komut yorumlayıcısı yoktur.';
    commandNote.hidden = false;
  }

  // A run takes keys from its first moment: what is typed while the
  // program loads waits for its first read, and Ctrl-C ends the run before
  // the program starts.
  async function start() {
    restart.hidden = true;
    commandNote.hidden = true;
    commandNote.textContent = '';
    terminal.reset();
    // The reset leaves the cursor as it was: one that a failed start hid
    // (notStarted) is shown again.
    terminal.write('\x1b[?25h');
    terminal.textarea.disabled = false;
    reader.clear();
    setStatus('Program yükleniyor.', 'loading');
    const current = {program: null, interrupted: false};
    current.discipline = new LineDiscipline({
      echo: (text) => terminal.write(text),
      interrupt: () => {
        current.interrupted = true;
        if (current.program) {
          current.program.interrupt();
        } else {
          ended(current, 'Program Ctrl-C ile durduruldu. Çıkış kodu: 130.', 130);
        }
      },
      cursorColumn: () => terminal.buffer.active.cursorX,
      columns,
    });
    taking(current);
    terminal.focus();
    // The program's script, which did not load with the page, comes with
    // the page loaded again.
    if (typeof createTarihSorgu !== 'function') {
      notStarted(null, 'tarih_sorgu.js: createTarihSorgu is not defined');
      return;
    }
    const lines = current.discipline;
    let program;
    try {
      // The module is compiled once for the page (program_module.js).
      program = await createProgramInstance({
        terminal: {
          // The program's bytes are valid only during the call.
          write: (bytes) => {
            terminal.write(bytes.slice());
            reader.written(bytes);
          },
          // A read starts once the terminal shows all the program wrote:
          // the line's echo begins at the cursor, and erasing it goes back
          // there.
          readLine: () => {
            reader.waiting();
            return shown().then(() => lines.readLine());
          },
          commandNotRun,
        },
      });
    } catch (error) {
      // A run that Ctrl-C ended while its module came has had its end: a
      // module that did not come is the next run's to tell.
      if (run !== current) {
        return;
      }
      // From disk a browser may not fetch the module beside the page; the
      // page in one file carries it.
      const fromDisk = location.protocol === 'file:' && !window.tarihSorguWasm;
      notStarted(fromDisk ? 'disk' : 'load', String(error && error.message ? error.message : error), next);
      return;
    }
    if (run !== current) {
      return;
    }
    current.program = program;
    setStatus('Program çalışıyor.', 'running');
    try {
      const code = await program.start();
      const how = current.interrupted ? 'Program Ctrl-C ile durduruldu.' : 'Program bitti.';
      await ended(current, `${how} Çıkış kodu: ${code}.`, code);
    } catch (error) {
      current.discipline.close();
      notStarted('run', String(error && error.stack ? error.stack : error), next);
    }
  }

  // The next run, after the end of one or a start that failed: a new
  // version of the site, ready, starts in its place (web_app.js).
  function next() {
    if (!(window.tarihApp && window.tarihApp.applyUpdate())) {
      start();
    }
  }

  restart.addEventListener('click', next);
  window.tarihPage = {terminal, start};
  start();
})();
