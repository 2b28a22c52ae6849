// What a screen reader hears of a run: the program's lines, each once it is
// whole or once the program waits at it (a question), in a live region of
// the page's own; the banner, which is drawn in asterisks, as one short
// phrase with the words it holds. The terminal's own live region would
// read the drawing character by character, so it is kept silent; what the
// user types is read from the terminal's input as it is typed.
//
//   const reader = new ScreenReaderLines(region, terminal);
//   reader.written(bytes)   the program wrote these
//   reader.waiting()        the program waits for a line
//   reader.clear()          a new run
(function (global) {
  'use strict';

  const drawing = /^[* ]*\*[* ]*/;

  class ScreenReaderLines {
    constructor(region, terminal) {
      this.region = region;
      this.line = '';
      this.banner = null; // the words of the banner's rows so far
      const terminalRegion = terminal.element.querySelector('.live-region');
      if (terminalRegion) {
        terminalRegion.setAttribute('aria-live', 'off');
      }
    }

    clear() {
      this.line = '';
      this.banner = null;
      this.region.textContent = '';
    }

    written(bytes) {
      for (const byte of bytes) {
        if (byte === 10) {
          this.say(this.line);
          this.line = '';
        } else if (byte !== 13) {
          this.line += String.fromCharCode(byte);
        }
      }
    }

    waiting() {
      this.say(this.line);
      this.line = '';
    }

    say(text) {
      const words = text.trim();
      if (drawing.test(words)) {
        // A row of the banner: only the words beside the drawing are kept.
        this.banner = this.banner || [];
        const beside = words.replace(drawing, '').trim();
        if (beside) {
          this.banner.push(beside);
        }
        return;
      }
      if (this.banner) {
        const beside = this.banner.join(' ');
        this.banner = null;
        this.announce(`Yıldızlarla çizilmiş başlık${beside ? `: ${beside}` : ''}`);
      }
      if (words) {
        this.announce(words);
      }
    }

    announce(text) {
      const item = document.createElement('p');
      item.textContent = text;
      this.region.appendChild(item);
    }
  }

  global.ScreenReaderLines = ScreenReaderLines;
})(globalThis);
