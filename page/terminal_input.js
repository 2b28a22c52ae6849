// The ways keys reach the line discipline besides the terminal's own: the
// terminal's text field, which every keyboard edits, Ctrl-C over a
// selection, Tab at the end of a run, and the row of keys that a touch
// screen lacks.
//
//   attachInput(terminal, {lines, keyRow, note, seenBottom})
//     lines()        the run's line discipline, or null when no run takes keys
//     keyRow         the element whose buttons name their keys in data-key
//     note           the element that tells of an edit not taken
//     seenBottom()   where what the screen shows of the page ends, above a
//                    phone's keyboard and the page's foot (terminal_fit.js)
//
// The text field holds the line being typed, as the line discipline holds
// it. A phone's keyboard takes the field for its own: it reads the text
// before the caret for its suggestions, and replaces what it gave before
// (autocorrect, dictation refining its guess, the double-space period, a
// word composed again when Backspace reaches into it), with key events
// that say nothing ("being composed", 229) or none at all. So the field is
// read after every change, whatever the event's type, and the line follows
// it (followField); outside a composition the field is given the line
// again wherever the two differ (a character or a break that the line does
// not keep, Ctrl-U). The desktop's keys that type, Enter and Backspace take
// the same way; the terminal sends the others.
(function (global) {
  'use strict';

  // The key row's keys, as the terminal sends them.
  const rowKeys = {'ctrl-c': '\x03', 'ctrl-d': '\x04', 'ctrl-z': '\x1a', 'escape': '\x1b'};
  // Keys that would move the field's caret: they give nothing in the line,
  // and the caret stays at the field's end, where the line's cursor is.
  const caretKeys = /^(Arrow|Page|Home$|End$|UIKeyInput.*Arrow$)/;
  const lineBreak = /\r\n?|\n/;

  // The line follows the field, whose text was `field.text`, the line being
  // typed from `field.start` on (before it, lines that a break in the field
  // ended), and is now `value`. The line is erased back to where it and the
  // field part and the rest typed; each line break ends the line. An edit
  // that leaves the caret before the field's end, as a word replaced in
  // the middle does, or that reaches back into a line already ended, is
  // not taken: the line's cursor stands at its end, and what is ended is
  // gone. Returns whether the edit was taken.
  function followField(field, value, caretAtEnd, lines) {
    if (value === field.text) {
      return true;
    }
    if (!caretAtEnd || !value.startsWith(field.text.slice(0, field.start))) {
      return false;
    }
    let start = field.start;
    for (let rest = value.slice(start), found; (found = lineBreak.exec(rest));) {
      lines.retype(rest.slice(0, found.index));
      lines.key('\r');
      start += found.index + found[0].length;
      rest = rest.slice(found.index + found[0].length);
    }
    lines.retype(value.slice(start));
    field.text = value;
    field.start = start;
    return true;
  }

  function attachInput(terminal, {lines, keyRow, note, seenBottom}) {
    const isMac = /Mac|iPhone|iPad/.test(navigator.platform);
    const textarea = terminal.textarea;
    // Its blanks stay blanks: with blanks that collapse, WebKit types a
    // blank at the end as a no-break space, which is no ASCII.
    textarea.style.whiteSpace = 'pre';
    const field = {text: textarea.value, start: 0};
    let following = null; // the line discipline that the field was given last
    let composing = false;

    const caretAtEnd = () => textarea.selectionStart === textarea.value.length &&
                             textarea.selectionEnd === textarea.value.length;

    // The field gets the line being typed, the caret at its end: after a
    // composition, or at once. A composition whose text is replaced is
    // dropped, and Chromium says nothing of its end.
    function giveLine() {
      following = lines();
      const text = following ? following.typed() : '';
      if (textarea.value !== text) {
        textarea.value = text;
        composing = false;
      }
      if (!caretAtEnd()) {
        textarea.setSelectionRange(text.length, text.length);
      }
      field.text = text;
      field.start = 0;
    }

    // The note stands over the terminal below the cursor's row, or above
    // it where the box or what the screen shows (above a phone's keyboard
    // and the page's foot) ends, for a few seconds.
    let noteShown = 0;
    function refuse() {
      giveLine();
      note.textContent = 'Bu düzeltme alınmadı: satır yalnızca sonundan düzeltilir. ' +
                         'Silmek için geri tuşunu kullanın.';
      note.hidden = false;
      const box = note.offsetParent;
      const cursor = textarea.getBoundingClientRect();
      const inside = box.getBoundingClientRect();
      note.style.left = `${box.scrollLeft + 4}px`;
      note.style.maxWidth = `${box.clientWidth - 16}px`;
      const fitsBelow = cursor.bottom + note.offsetHeight <= Math.min(inside.bottom, seenBottom());
      note.style.top = `${(fitsBelow ? cursor.bottom : cursor.top - note.offsetHeight) - inside.top}px`;
      clearTimeout(noteShown);
      noteShown = setTimeout(() => { note.hidden = true; }, 6000);
    }

    function edited() {
      const discipline = lines();
      if (discipline !== following) {
        // A run has ended, or a new one begun: what the field held for the
        // one before is no part of this run's line.
        following = discipline;
        field.start = field.text.length;
      }
      if (!discipline) {
        giveLine();
        return;
      }
      if (textarea.value === field.text) {
        if (!composing) {
          giveLine();
        }
        return;
      }
      // Told to the terminal as typing, which it answers as it answers a
      // key: it drops its selection, scrolls to the bottom, and shows the
      // echo that follows at once, in the key's own frame.
      terminal.input('', true);
      if (!followField(field, textarea.value, caretAtEnd(), discipline)) {
        refuse();
        return;
      }
      if (!note.hidden) {
        note.hidden = true;
      }
      if (!composing) {
        giveLine();
      }
    }

    // The terminal's own readers of the field are kept out: a key being
    // composed and a composition, which it would read from the field a task
    // later and send again, and a paste, which it would send besides the
    // field's. The terminal empties the field when it loses the focus, and
    // puts its selection there on Linux and for a context menu: the field
    // gets the line back then, or before the next key.
    const element = terminal.element;
    element.addEventListener('keydown', (event) => {
      if (event.keyCode === 229 || event.isComposing) {
        event.stopPropagation();
        return;
      }
      if (caretKeys.test(event.key)) {
        event.preventDefault();
      }
      if (!composing && textarea.value !== field.text) {
        giveLine();
      }
    }, true);
    textarea.addEventListener('blur', () => giveLine());
    element.addEventListener('compositionstart', (event) => {
      event.stopPropagation();
      composing = true;
    }, true);
    element.addEventListener('compositionupdate', (event) => event.stopPropagation(), true);
    element.addEventListener('compositionend', (event) => {
      event.stopPropagation();
      composing = false;
      // Some engines put a composition's last text in the field after its
      // end, and some keyboards begin the next one at once.
      setTimeout(() => {
        if (!composing) {
          edited();
        }
      }, 0);
    }, true);
    // A paste goes at the line's end, whatever the terminal left in the
    // field: the field gets the line, the caret at its end, where the
    // browser then puts the pasted text, as in any field (a page that kept
    // a field from its paste would be one that refuses pastes).
    element.addEventListener('paste', (event) => {
      event.stopPropagation();
      giveLine();
    }, true);
    textarea.addEventListener('input', edited);
    // After a key that the terminal sent itself (Ctrl-U, Ctrl-Z, Tab), the
    // field holds the line again.
    terminal.onData((data) => {
      if (data !== '') {
        giveLine();
      }
    });

    // A key that puts its text, its line break or its erase in the field.
    function typesInField(event) {
      const plain = !event.ctrlKey && !event.metaKey && !event.altKey;
      const thirdLevel = event.getModifierState('AltGraph') ||
                         (isMac && event.altKey && !event.ctrlKey && !event.metaKey);
      return ((plain || thirdLevel) && [...event.key].length === 1) ||
             (plain && (event.key === 'Enter' || event.key === 'Backspace'));
    }

    // Ctrl-C over a selection copies it, as in the terminals of today's
    // editors: the browser's copy, which the terminal fills with the
    // selection, and the selection is cleared. On a Mac Cmd-C copies, and
    // Ctrl-C always stops the program.
    let copying = false;
    terminal.attachCustomKeyEventHandler((event) => {
      if (event.type === 'keypress' || (event.type === 'keydown' && typesInField(event))) {
        return false;
      }
      if (event.type === 'keydown' && !isMac && event.ctrlKey && !event.altKey &&
          !event.metaKey && !event.shiftKey && event.key.toLowerCase() === 'c' &&
          terminal.hasSelection()) {
        copying = true;
        return false;
      }
      // At the end of a run Tab leaves the terminal, for the button.
      if (event.key === 'Tab' && !lines()) {
        return false;
      }
      return true;
    });
    element.addEventListener('copy', () => {
      if (copying) {
        copying = false;
        terminal.clearSelection();
      }
    });
    textarea.addEventListener('keyup', (event) => {
      if (copying && event.key.toLowerCase() === 'c') {
        copying = false;
        terminal.clearSelection();
      }
    });

    // The key row: a press keeps the focus, and a phone's keyboard, in the
    // terminal.
    for (const button of keyRow.querySelectorAll('button[data-key]')) {
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        terminal.focus();
        const discipline = lines();
        if (discipline) {
          discipline.key(rowKeys[button.dataset.key]);
          giveLine();
        }
      });
    }
  }

  if (typeof module === 'object' && module.exports) {
    module.exports = {followField};
  } else {
    global.attachInput = attachInput;
  }
})(globalThis);
