// The line discipline of the page's console: it turns the keys typed at the
// terminal into the lines the program reads, and echoes them as a console
// does. It knows the terminal only as text to write and the column where
// the cursor stands.
//
//   const discipline = new LineDiscipline({echo, interrupt, cursorColumn});
//   terminal.onData((data) => discipline.key(data));
//   discipline.retype(text);  // the line typed so far, as a text field holds it
//   discipline.typed();       // the line typed so far, as text
//   const line = await discipline.readLine();  // Uint8Array, or null
//
// Keys are taken as they come, but echoed only while the program reads:
// what is typed ahead is echoed when the read that takes it comes, so that
// the echo stands below the program's question, as at a console. A line
// ends at Enter:
// - a printable ASCII character is its byte, echoed;
// - Backspace (DEL or Ctrl-H) erases the last byte and its echo, also back
//   over the start of a row that the line has wrapped onto;
// - Ctrl-U (as at a Linux terminal) and Esc (as at a Windows console) erase
//   the whole line typed so far and its echo, never more;
// - Enter (CR, or LF from a paste) ends the line, echoed as CR LF; the line
//   is given without it;
// - Ctrl-D at the start of a line is the end of input: the read gives null
//   and nothing is echoed. Later in a line it is ignored;
// - Ctrl-Z is byte 26 and a tab byte 9, echoed as ^Z and ^I;
// - Ctrl-C ends the program at once, whether it reads or not: it is echoed
//   as ^C, interrupt() is called and the keys not yet read are dropped;
// - anything else gives nothing and shows nothing: other control keys,
//   the escape sequences of arrow and function keys, and every character
//   outside ASCII. The program talks ASCII, and a line is bytes: a Turkish
//   letter has no byte here that would show as itself when written back.
// A line holds at most maxLineBytes, 512 unless said: its echo then takes
// at most 1024 cells, 13 rows of 80, and so stays within a terminal of 24
// rows, where Backspace can still reach its start. Further keys are refused
// until Enter. (The program takes at most 130 characters at a question.)
(function (global) {
  'use strict';

  const ENTER = '\r';
  const LINE_FEED = '\n';
  const BACKSPACE = '\x7f';
  const CTRL_H = '\b';
  const CTRL_C = '\x03';
  const CTRL_D = '\x04';
  const CTRL_U = '\x15';
  const CTRL_Z = '\x1a';
  const TAB = '\t';
  const ESCAPE = '\x1b';

  // The echo of a byte that is not shown as itself: ^ and its letter.
  const caretEcho = {[CTRL_Z]: '^Z', [TAB]: '^I'};

  // The length of the escape sequence at data[at] (which is ESC): a CSI
  // sequence runs to its final byte, an SS3 sequence has one more character,
  // any other ESC one.
  function escapeLength(data, at) {
    const next = data[at + 1];
    if (next === '[') {
      let end = at + 2;
      while (end < data.length && !(data.charCodeAt(end) >= 0x40 && data.charCodeAt(end) <= 0x7e)) {
        ++end;
      }
      return Math.min(end + 1, data.length) - at;
    }
    if (next === 'O') {
      return Math.min(3, data.length - at);
    }
    return next === undefined ? 1 : 2;
  }

  // How a character that the line takes is echoed; null for one it does not.
  function echoOf(c) {
    if (c in caretEcho) {
      return caretEcho[c];
    }
    return c >= ' ' && c <= '~' ? c : null;
  }

  const emptyLine = () => ({bytes: [], shown: ''});

  class LineDiscipline {
    // echo(text): shows text at the terminal at once.
    // interrupt(): Ctrl-C.
    // cursorColumn(): the column of the cursor, 0 at the left.
    constructor({echo, interrupt, cursorColumn, columns = 80, maxLineBytes = 512}) {
      this.echo = echo;
      this.interrupt = interrupt;
      this.cursorColumn = cursorColumn;
      this.columns = columns;
      this.maxLineBytes = maxLineBytes;
      this.ended = []; // lines typed ahead, not yet read: {bytes, shown}, or null for the end of input
      this.line = emptyLine(); // the line being typed: its bytes and their echo
      this.reader = null; // the pending read: {resolve, start}; while it waits, the line is on the screen
      this.closed = false;
    }

    // Keys from the terminal, as it sends them: one key, or a pasted text.
    key(data) {
      if (this.closed) {
        return;
      }
      for (let at = 0; at < data.length;) {
        const c = data[at];
        if (c === ESCAPE) {
          // The Esc key alone is the one escape that does something; the
          // sequences of other keys give nothing.
          const length = escapeLength(data, at);
          if (length === 1) {
            this.press(CTRL_U);
          }
          at += length;
          continue;
        }
        if (c === CTRL_C) {
          // What came before it is typed; what was not read is dropped.
          this.ended = [];
          if (!this.reader) {
            this.line = emptyLine();
          }
          this.echo('^C');
          this.interrupt();
          return;
        }
        // A character outside the first plane comes as two code units;
        // both are outside ASCII and are dropped alike.
        this.press(c);
        ++at;
      }
    }

    // The line typed so far becomes `text`, as a text field that a phone's
    // keyboard edits holds it: its echo is erased back to where the two part
    // and the rest of `text` is typed, under the rules that typed keys
    // follow (what the line does not take gives nothing, and a full line
    // refuses the rest). `text` holds no line end.
    retype(text) {
      if (this.closed) {
        return;
      }
      const wanted = [];
      for (const c of text) {
        if (echoOf(c) !== null) {
          wanted.push(c.charCodeAt(0));
        }
      }
      const {bytes} = this.line;
      let same = 0;
      while (same < bytes.length && same < wanted.length && bytes[same] === wanted[same]) {
        ++same;
      }
      this.erase(bytes.length - same);
      for (const byte of wanted.slice(same)) {
        this.press(String.fromCharCode(byte));
      }
    }

    // The line typed so far, one character a byte.
    typed() {
      return String.fromCharCode(...this.line.bytes);
    }

    // One line: a Uint8Array of its bytes without its line end, or null for
    // the end of input.
    readLine() {
      if (this.reader) {
        return Promise.reject(new Error('a read is pending already'));
      }
      return new Promise((resolve) => {
        if (this.ended.length > 0) {
          const line = this.ended.shift();
          if (line) {
            this.echo(`${line.shown}\r\n`);
          }
          resolve(line && Uint8Array.from(line.bytes));
          return;
        }
        const start = Math.min(Math.max(this.cursorColumn(), 0), this.columns - 1);
        this.reader = {resolve, start};
        if (this.line.shown) {
          this.echo(this.line.shown);
        }
      });
    }

    // No more reads: keys typed from now on are dropped, and a pending
    // read is never answered.
    close() {
      this.closed = true;
      this.ended = [];
      this.line = emptyLine();
      this.reader = null;
    }

    press(c) {
      const line = this.line;
      if (c === ENTER || c === LINE_FEED) {
        this.end(line);
      } else if (c === BACKSPACE || c === CTRL_H) {
        this.erase(1);
      } else if (c === CTRL_U) {
        this.erase(line.bytes.length);
      } else if (c === CTRL_D) {
        if (line.bytes.length === 0) {
          this.end(null);
        }
      } else if (line.bytes.length < this.maxLineBytes && echoOf(c) !== null) {
        // A full line refuses it.
        line.bytes.push(c.charCodeAt(0));
        line.shown += echoOf(c);
        this.show(echoOf(c));
      }
    }

    // The line being typed ends: the pending read gets it, or it waits for
    // the next. null is the end of input, which nothing echoes.
    end(line) {
      this.line = emptyLine();
      if (!this.reader) {
        this.ended.push(line);
        return;
      }
      const {resolve} = this.reader;
      this.reader = null;
      if (line) {
        this.echo('\r\n');
      }
      resolve(line && Uint8Array.from(line.bytes));
    }

    // Echoes what the line being typed shows, while a read waits for it.
    show(text) {
      if (this.reader) {
        this.echo(text);
      }
    }

    // The row, counted from the line's first, of the cursor that stands
    // after `cells` cells of the row: after a cell in the last column it
    // stays on that cell's row until the next character comes.
    rowAfter(cells) {
      return cells > 0 && cells % this.columns === 0 ? cells / this.columns - 1 :
                                                      Math.floor(cells / this.columns);
    }

    // Erases the last `count` bytes, never more than the line holds. Their
    // echo, when it is on the screen: the cursor goes back to where the
    // first of them was echoed, and everything from there on is cleared.
    erase(count) {
      const line = this.line;
      count = Math.min(count, line.bytes.length);
      if (count === 0) {
        return;
      }
      let width = 0;
      for (const byte of line.bytes.splice(line.bytes.length - count)) {
        width += echoOf(String.fromCharCode(byte)).length;
      }
      const before = line.shown.length;
      line.shown = line.shown.slice(0, line.shown.length - width);
      if (!this.reader) {
        return;
      }
      const {start} = this.reader;
      const after = start + line.shown.length;
      const up = this.rowAfter(start + before) - this.rowAfter(after);
      let text = up > 0 ? `\x1b[${up}A` : '';
      if (after > 0 && after % this.columns === 0 && line.shown.length > 0) {
        // The echo left ends in the last column: its last cell is written
        // again, so that the cursor waits there, as after typing it.
        text += `\x1b[${this.columns}G\x1b[J${line.shown[line.shown.length - 1]}`;
      } else {
        text += `\x1b[${(after % this.columns) + 1}G\x1b[J`;
      }
      this.echo(text);
    }
  }

  if (typeof module === 'object' && module.exports) {
    module.exports = {LineDiscipline};
  } else {
    global.LineDiscipline = LineDiscipline;
  }
})(typeof globalThis === 'object' ? globalThis : this);
