// The page: an 80-column terminal, the console's line discipline between it
// and the program, and a fresh instance of the program for every run. The
// program comes from createTarihSorgu (tarih_sorgu.js); the line discipline
// from line_discipline.js; the terminal is xterm.js.
(function () {
  'use strict';

  const columns = 80;
  const rows = 24;

  // A font that lets the banner's 51 columns show on a phone, and the
  // whole 80 on a wider screen; the terminal keeps its 80 columns either
  // way, and the screen scrolls sideways where they do not fit.
  function fontSize() {
    const wide = Math.floor(window.innerWidth / (columns * 0.62));
    const banner = Math.floor(window.innerWidth / (52 * 0.62));
    return Math.max(10, Math.min(16, wide >= 12 ? wide : banner));
  }

  const terminal = new Terminal({
    cols: columns,
    rows,
    fontSize: fontSize(),
    fontFamily: 'monospace',
    scrollback: 5000,
    screenReaderMode: true,
    cursorBlink: false,
    convertEol: false,
    theme: {background: '#000000', foreground: '#d0d0d0'},
  });
  const screen = document.getElementById('screen');
  terminal.open(document.getElementById('terminal'));
  // A tap or a click anywhere on the screen gives the terminal the focus,
  // and with it a phone's keyboard.
  screen.addEventListener('click', () => terminal.focus());
  screen.addEventListener('touchend', () => terminal.focus());

  const status = document.getElementById('status');
  const commandNote = document.getElementById('command-note');
  const restart = document.getElementById('restart');

  let discipline = null;
  let program = null;
  let interrupted = false;
  terminal.onData((data) => { if (discipline) discipline.key(data); });

  function cursorColumn() {
    return terminal.buffer.active.cursorX;
  }

  // The terminal shows what it was given a little later: the end is told
  // once the last bytes are on the screen.
  function shown() {
    return new Promise((resolve) => terminal.write('', resolve));
  }

  async function ended(text, code) {
    discipline.close();
    await shown();
    discipline = null;
    program = null;
    status.textContent = text;
    if (code === undefined) {
      delete status.dataset.exitCode;
    } else {
      status.dataset.exitCode = String(code);
    }
    status.dataset.state = 'ended';
    restart.hidden = false;
    restart.focus();
  }

  // The command that a console would have run at the pause, named outside
  // the terminal. Its bytes are the typed line's, which are ASCII.
  function commandNotRun(bytes) {
    const command = String.fromCharCode(...bytes);
    commandNote.textContent = `Yazdığınız "${command}" komutu çalıştırılmadı: ` +
                              'tarayıcıda komut yorumlayıcısı yoktur.';
    commandNote.hidden = false;
  }

  async function start() {
    restart.hidden = true;
    commandNote.hidden = true;
    commandNote.textContent = '';
    terminal.reset();
    status.textContent = 'Program çalışıyor.';
    status.dataset.state = 'running';
    delete status.dataset.exitCode;
    interrupted = false;
    discipline = new LineDiscipline({
      echo: (text) => terminal.write(text),
      interrupt: () => {
        if (program) {
          interrupted = true;
          program.interrupt();
        }
      },
      cursorColumn,
      columns,
    });
    const lines = discipline;
    try {
      // The self-contained page carries the module in itself.
      const embedded = window.tarihSorguWasm ? {wasmBinary: window.tarihSorguWasm()} : {};
      program = await createTarihSorgu({
        ...embedded,
        terminal: {
          // The program's bytes are valid only during the call.
          write: (bytes) => terminal.write(bytes.slice()),
          readLine: () => lines.readLine(),
          commandNotRun,
        },
      });
      terminal.focus();
      const code = await program.start();
      const how = interrupted ? 'Program Ctrl-C ile durduruldu.' : 'Program bitti.';
      await ended(`${how} Çıkış kodu: ${code}.`, code);
    } catch (error) {
      // From disk a browser does not fetch the module beside the page; the
      // page in one file carries it.
      const hint = location.protocol === 'file:' && !window.tarihSorguWasm ?
          ' Bu sayfayı bir web sunucusundan açın, ya da tarih_sorgu.html dosyasını kullanın.' : '';
      await ended(`Program çalışamadı: ${error && error.message ? error.message : error}.${hint}`);
    }
  }

  restart.addEventListener('click', () => { start(); });
  window.tarihPage = {terminal, start};
  start();
})();
