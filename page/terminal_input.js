// The ways keys reach the line discipline besides the terminal's own: text
// inserted with no key pressed, Ctrl-C over a selection, Tab at the end of
// a run, and the row of keys that a touch screen lacks.
//
//   attachInput(terminal, {send, running, keyRow})
//     send(data)     gives keys to the run, as the terminal's onData does
//     running()      whether a run takes keys
//     keyRow         the element whose buttons name their keys in data-key
(function (global) {
  'use strict';

  const isMac = /Mac|iPhone|iPad/.test(navigator.platform);
  // The key row's keys, as the terminal sends them.
  const rowKeys = {'ctrl-c': '\x03', 'ctrl-d': '\x04', 'ctrl-z': '\x1a', 'escape': '\x1b'};

  function attachInput(terminal, {send, running, keyRow}) {
    const textarea = terminal.textarea;

    // Text that comes with no key pressed (dictation, a phone keyboard's
    // suggestions, handwriting, an emoji panel): the terminal lets it pass
    // while its screen reader mode is on, so it is delivered here. A key
    // held down, and a composition, deliver their text themselves.
    let keyDown = false;
    let composing = false;
    // A phone keyboard's key, "being composed" (229) outside a
    // composition, is its inserted text: taken here alone, it is kept from
    // the terminal, which would read the text area for it a task later and
    // does not always find it.
    terminal.element.addEventListener('keydown', (event) => {
      if (event.keyCode === 229 && !composing) {
        event.stopPropagation();
      }
    }, true);
    textarea.addEventListener('keydown', () => { keyDown = true; }, true);
    textarea.addEventListener('keyup', () => { keyDown = false; }, true);
    textarea.addEventListener('compositionstart', () => { composing = true; });
    // The terminal takes a composition's text a task after its end.
    textarea.addEventListener('compositionend', () => {
      setTimeout(() => { composing = false; }, 0);
    });
    textarea.addEventListener('input', (event) => {
      if (composing || event.isComposing) {
        return;
      }
      const at = textarea.selectionStart;
      const value = textarea.value;
      // Some engines give an inserted line break as text with no data.
      const lineBreak = event.inputType === 'insertLineBreak' ||
                        event.inputType === 'insertParagraph' ||
                        (event.inputType === 'insertText' && !event.data && value[at - 1] === '\n');
      if (lineBreak) {
        // Enter, which the terminal takes from no text area change: the
        // break is taken out again, so that the terminal, comparing the
        // text area with what it held before, finds nothing to send.
        if (at > 0 && (value[at - 1] === '\n' || value[at - 1] === '\r')) {
          textarea.value = value.slice(0, at - 1) + value.slice(at);
        }
        send('\r');
      } else if (event.inputType === 'insertText' && event.data && !keyDown) {
        send(event.data);
      }
    });

    // Ctrl-C over a selection copies it, as in the terminals of today's
    // editors: the browser's copy, which the terminal fills with the
    // selection, and the selection is cleared. On a Mac Cmd-C copies, and
    // Ctrl-C always stops the program.
    let copying = false;
    terminal.attachCustomKeyEventHandler((event) => {
      if (event.type === 'keydown' && !isMac && event.ctrlKey && !event.altKey &&
          !event.metaKey && !event.shiftKey && event.key.toLowerCase() === 'c' &&
          terminal.hasSelection()) {
        copying = true;
        return false;
      }
      // At the end of a run Tab leaves the terminal, for the button.
      if (event.key === 'Tab' && !running()) {
        return false;
      }
      return true;
    });
    terminal.element.addEventListener('copy', () => {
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
        if (running()) {
          send(rowKeys[button.dataset.key]);
        }
      });
    }
  }

  global.attachInput = attachInput;
})(globalThis);
