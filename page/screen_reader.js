// What a screen reader gets of a run: it hears the program's lines as they
// come, and it reads the screen back from the terminal's rows.
//
// Heard: what the program writes before it waits, or before it ends, is
// said as one message of a live region of the page's own, and the page's
// notes (the status line's sentence at the run's end or at a failed start,
// the command not run, a new version of the site, an edit not taken) are
// joined to the lines they come with. A screen reader given two
// messages at once may say only the last: Orca drops a message when
// another one is added to the same region before it has taken the first,
// and cuts a message off with the next one it says. The banner, drawn in
// asterisks, is one short phrase with the words it holds. The terminal's
// own live region would read the drawing character by character, so it is
// kept silent and out of the tree; what the user types is read from the
// terminal's input as it is typed. The region keeps only its last message,
// so that reading the page back does not give every line twice.
//
// Read back: the terminal's rows (xterm.js's accessibility tree) hold the
// screen's lines, a row each, in the terminal's cells; xterm.js brings
// their text up to date at most once a second. It sizes them only once its
// font changes, and leaves them 0 px high until then; the style sheet lets
// them take pointer events, without which Firefox counts them as off the
// screen. The banner's first row on the screen reads as its phrase, and its
// other rows are hidden.
//
//   const reader = new ScreenReaderLines(region, terminal, notes);
//   reader.written(bytes)   the program wrote these
//   reader.waiting()        the program waits for a line
//   reader.clear()          a new run
// notes: the page's own live elements, said from here from now on.
(function (global) {
  'use strict';

  const drawing = /^[* ]*\*[* ]*/;
  // How long the program stays silent before what it wrote is said, unless
  // the user presses a key: lines that come together, also those that keys
  // typed ahead let come, are said together.
  const quietMilliseconds = 100;
  // The status line's states that are not said: the program's first lines
  // tell that it runs.
  const unsaidStates = ['loading', 'running'];

  function bannerPhrase(words) {
    return `Yıldızlarla çizilmiş başlık${words ? `: ${words}` : ''}.`;
  }

  // The terminal's rows as a screen reader reads them back: each as high as
  // a row of the terminal, at its font, and the banner's as its phrase. The
  // rows are xterm.js's, which sets their text anew as the screen changes.
  class ReadableRows {
    constructor(terminal, banner) {
      this.terminal = terminal;
      this.banner = banner; // () => {first, rows, phrase} of the run, or null
      this.rows = terminal.element.querySelector('.xterm-accessibility-tree');
      this.screen = terminal.element.querySelector('.xterm-screen');
      if (!this.rows || !this.screen) {
        return;
      }
      new MutationObserver(() => this.refresh()).observe(this.rows, {
        childList: true, subtree: true, characterData: true, attributes: true,
        attributeFilter: ['aria-posinset'],
      });
      new ResizeObserver(() => this.refresh()).observe(this.screen);
      this.refresh();
    }

    refresh() {
      if (!this.rows) {
        return;
      }
      const cell = this.screen.getBoundingClientRect().height / this.terminal.rows;
      if (!(cell > 0)) {
        return;
      }
      const height = `${cell}px`;
      const fontSize = `${this.terminal.options.fontSize}px`;
      if (this.rows.parentElement.style.fontSize !== fontSize) {
        this.rows.parentElement.style.fontSize = fontSize;
      }
      // A row shows the buffer's line at its position in the list. The
      // banner's first row on the screen, which may have scrolled off in
      // part, reads as its phrase.
      const banner = this.banner();
      const rows = Array.from(this.rows.children);
      const lines = rows.map((row) => Number(row.getAttribute('aria-posinset')) - 1);
      const inBanner = (line) => banner && banner.phrase && line >= banner.first &&
                                 line < banner.first + banner.rows;
      const phraseLine = Math.min(...lines.filter(inBanner));
      rows.forEach((row, at) => {
        if (row.style.height !== height) {
          row.style.height = height;
        }
        const line = lines[at];
        if (line === phraseLine && row.textContent !== banner.phrase) {
          row.textContent = banner.phrase;
        }
        const hidden = inBanner(line) && line !== phraseLine;
        if (hidden !== row.hasAttribute('aria-hidden')) {
          if (hidden) {
            row.setAttribute('aria-hidden', 'true');
          } else {
            row.removeAttribute('aria-hidden');
          }
        }
      });
    }
  }

  class ScreenReaderLines {
    constructor(region, terminal, notes = []) {
      this.region = region;
      this.timer = null;
      this.clear();
      const terminalRegion = terminal.element.querySelector('.live-region');
      if (terminalRegion) {
        terminalRegion.setAttribute('aria-live', 'off');
        terminalRegion.setAttribute('aria-hidden', 'true');
      }
      for (const note of notes) {
        note.setAttribute('aria-live', 'off');
        new MutationObserver((records) => this.noted(note, records.some((r) => r.type !== 'attributes')))
            .observe(note, {
          childList: true, subtree: true, characterData: true, attributes: true,
          attributeFilter: ['hidden', 'data-state'],
        });
      }
      this.rows = new ReadableRows(terminal, () => this.banner);
      // A key that the user presses while the program waits answers what
      // came before it, which is said at once: at the key's keydown, or at
      // the change of the field that a phone's keyboard makes with no key
      // it names (229, whose keydown terminal_input.js keeps from the
      // terminal, and so from here). Listeners that capture hear both
      // before the line takes the key.
      for (const type of ['keydown', 'input']) {
        terminal.textarea.addEventListener(type, () => {
          if (this.atRead) {
            this.say();
          }
        }, true);
      }
    }

    clear() {
      clearTimeout(this.timer);
      this.timer = null;
      this.line = '';
      this.atRead = false; // the program waits for a line, and has written nothing since
      this.lines = 0; // the program's lines so far
      this.banner = null; // {first, rows, words, phrase}: phrase once it is whole
      this.unsaid = [];
      this.notesSaid = new Map(); // note -> its text last said
      this.region.replaceChildren();
      if (this.rows) {
        this.rows.refresh();
      }
    }

    written(bytes) {
      this.atRead = false;
      for (const byte of bytes) {
        if (byte === 10) {
          this.take(this.line);
          this.line = '';
        } else if (byte !== 13) {
          this.line += String.fromCharCode(byte);
        }
      }
      this.sayWhenQuiet();
    }

    waiting() {
      this.atRead = true;
      this.takeOpenLine();
      this.sayWhenQuiet();
    }

    // A line of the program's: the rows of the banner it starts with are
    // kept for its phrase.
    take(text) {
      const words = text.trim();
      const banner = this.banner;
      if (drawing.test(words) && (banner ? !banner.phrase : this.lines === 0)) {
        if (!banner) {
          this.banner = {first: this.lines, rows: 0, words: [], phrase: null};
        }
        this.banner.rows += 1;
        const beside = words.replace(drawing, '').trim();
        if (beside) {
          this.banner.words.push(beside);
        }
      } else {
        this.endBanner();
        if (words) {
          this.unsaid.push(words);
        }
      }
      this.lines += 1;
    }

    takeOpenLine() {
      if (this.line) {
        this.take(this.line);
        this.line = '';
      }
      this.endBanner();
    }

    endBanner() {
      if (this.banner && !this.banner.phrase) {
        this.banner.phrase = bannerPhrase(this.banner.words.join(' '));
        this.unsaid.push(this.banner.phrase);
        this.rows.refresh();
      }
    }

    // A note of the page's that changed: said with the program's lines
    // around it; the status line's sentence, which ends a run or tells
    // that it could not start, at once. A note is said again when it comes
    // again, or when its text is written again, as a second refusal of an
    // edit writes the first one's, unless it waits to be said already.
    noted(note, written) {
      const text = note.hidden ? '' : note.textContent.trim();
      const state = note.dataset.state;
      if (!text) {
        this.notesSaid.delete(note);
        return;
      }
      if ((text === this.notesSaid.get(note) && !written) || unsaidStates.includes(state) ||
          this.unsaid.includes(text)) {
        return;
      }
      this.notesSaid.set(note, text);
      this.takeOpenLine();
      this.unsaid.push(text);
      if (state === undefined) {
        this.sayWhenQuiet();
      } else {
        this.say();
      }
    }

    sayWhenQuiet() {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.say(), quietMilliseconds);
    }

    say() {
      clearTimeout(this.timer);
      this.timer = null;
      if (this.unsaid.length === 0) {
        return;
      }
      const message = document.createElement('p');
      message.textContent = this.unsaid.join(' ');
      this.unsaid = [];
      this.region.replaceChildren(message);
    }
  }

  global.ScreenReaderLines = ScreenReaderLines;
})(globalThis);
