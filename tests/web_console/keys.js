// The keys a user presses for the bytes of a case's keys: a printable
// character is typed as itself; a control byte is the key, or the Ctrl
// chord, that a terminal sends it for. Shared by every engine's driver.
'use strict';

// Each: the key's name, and whether Ctrl is held for it.
const namedKeys = {
  '\r': {key: 'Enter'},
  '\x7f': {key: 'Backspace'},
  '\t': {key: 'Tab'},
  '\x1b': {key: 'Escape'},
  '\x03': {key: 'c', control: true},
  '\x04': {key: 'd', control: true},
  '\x08': {key: 'h', control: true},
  '\x15': {key: 'u', control: true},
  '\x1a': {key: 'z', control: true},
};

// The presses for the text, in order: {key, control} for a key, {text} for
// a printable character, {character} for one that no key of a US keyboard
// gives, which comes as typed text, as from an input method.
function pressesOf(text) {
  return Array.from(text, (c) => {
    if (namedKeys[c]) {
      return namedKeys[c];
    }
    if (c >= ' ' && c <= '~') {
      return {text: c};
    }
    if (c < ' ') {
      throw new Error(`no key for the byte ${c.charCodeAt(0)}`);
    }
    return {character: c};
  });
}

// Run in the page: the text inserted where the focus is by the editing
// commands, which make the same input events as dictation does; a line
// break inserted as one.
function insertByEditing(text) {
  text.split('\n').forEach((part, i) => {
    if (i > 0) {
      document.execCommand('insertLineBreak');
    }
    if (part) {
      document.execCommand('insertText', false, part);
    }
  });
}

module.exports = {pressesOf, insertByEditing};
