// The page under phone keyboards: sequences of input events as the
// keyboards of public trackers' reports send them, each a row with its
// source, replayed in Chromium through the DevTools protocol, and what the
// screen and the program must show after them. And an inserted paragraph,
// which some engines and keyboards give for Enter, in every engine.
'use strict';

const assert = require('node:assert/strict');
const browser = require('./page_state.js');
const {timeout, phone, desktop, openPage, typeSteps, settled, withScreenshot, expectRun,
       expectCommandNotes} = require('./page_checks.js');

// One step of a keyboard, as Chromium's protocol replays it:
//   key:     a key "being composed" (keyCode 229) whose text is inserted
//   erase:   Backspace as the keyboard sends it: a 229 key, then an erase of
//            that many characters (deleteContentBackward), no Backspace key
//   eraseWord: the same for a word (deleteWordBackward)
//   compose: the composition's text now, the caret at its end; `over`
//            reopens one over the field's characters [start, end)
//   commit:  the composition ends with this text (a line break in it is
//            Enter committed with it)
//   insert:  text with no key and no composition (a suggestion, dictation)
//   replace: the field's characters [start, end) replaced as autocorrect
//            replaces them, `by` the given text (insertReplacementText)
//   select:  the field's characters [start, end) selected by the keyboard
//            (Android's autocorrect selects the word it erases)
//   caret:   the caret moved there without an edit (a space bar slid, or
//            a trackpad)
//   paste:   text pasted from the clipboard (insertFromPaste)
//   enter:   the Enter key, as a keyboard sends it after its composition
function replayer(page, session) {
  const keyDown = (commands) => session.send('Input.dispatchKeyEvent', {
    type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified', ...(commands && {commands})});
  const keyUp = () => session.send('Input.dispatchKeyEvent', {type: 'keyUp', windowsVirtualKeyCode: 229,
                                                              key: 'Unidentified'});
  const inField = (fn, ...args) => page.evaluate(fn, ...args);
  const steps = {
    key: async (text) => {
      await keyDown();
      await session.send('Input.insertText', {text});
      await keyUp();
    },
    erase: async (count) => {
      await keyDown();
      await inField((n) => { for (let i = 0; i < n; ++i) document.execCommand('delete'); }, count);
      await keyUp();
    },
    eraseWord: async () => {
      await keyDown(['DeleteWordBackward']);
      await keyUp();
    },
    compose: ({text, over}) => session.send('Input.imeSetComposition', {
      text, selectionStart: text.length, selectionEnd: text.length,
      ...(over && {replacementStart: over[0], replacementEnd: over[1]})}),
    commit: (text) => session.send('Input.insertText', {text}),
    insert: (text) => session.send('Input.insertText', {text}),
    // No command of the protocol makes this input type: the field is
    // changed as the engine changes it, and the event it sends follows.
    replace: ({range: [start, end], by}) => inField((s, e, text) => {
      const field = window.tarihPage.terminal.textarea;
      field.setRangeText(text, s, e, 'end');
      field.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', bubbles: true}));
    }, start, end, by),
    select: ([start, end]) => inField((s, e) => window.tarihPage.terminal.textarea.setSelectionRange(s, e),
                                      start, end),
    caret: (at) => inField((a) => window.tarihPage.terminal.textarea.setSelectionRange(a, a), at),
    paste: async (text) => {
      await inField((t) => navigator.clipboard.writeText(t), text);
      await keyDown(['Paste']);
      await keyUp();
    },
    enter: () => page.puppeteer.keyboard.press('Enter'),
  };
  return async (list) => {
    for (const step of list) {
      const [kind, value] = Object.entries(step)[0];
      await steps[kind](value);
      await settled(page);
    }
  };
}

const refusal = /^Bu düzeltme alınmadı: satır yalnızca sonundan düzeltilir\./;

// Each row: where in the dialogue its line is typed (at the month's
// question, or at the pause), its source, the steps that type the line and
// those that end it, the line that the screen and the field then show,
// and what the program made of it: the sign for the month, with day 25,
// or the command that the pause was given. `refused`: the page told that
// it did not take an edit, 'shown' when the note still stands.
const rows = [
  {name: 'SwiftKeyBackspace', at: 'month', source: 'jquery.terminal #296, and issue 27\'s replay',
   steps: [{key: '1'}, {key: '3'}, {erase: 1}], end: [{enter: true}], line: '1', sign: 'Kova'},
  {name: 'GboardBackspaceIntoAWord', at: 'pause', source: 'microsoft/vscode #107602, xterm.js #4173',
   steps: [{compose: {text: 'd'}}, {compose: {text: 'di'}}, {compose: {text: 'dit'}}, {commit: 'dit'},
           {key: ' '}, {erase: 1}, {compose: {text: 'di', over: [0, 3]}}, {compose: {text: 'dir'}}],
   end: [{commit: 'dir\n'}], line: 'dir', command: 'dir'},
  {name: 'DoubleSpacePeriod', at: 'pause', source: 'codemirror/dev #685',
   steps: [{key: 'o'}, {key: 'k'}, {key: ' '}, {erase: 1}, {insert: '. '}], end: [{enter: true}],
   line: 'ok. ', command: 'ok.'},
  {name: 'AutocorrectReplacesTheWord', at: 'pause', source: 'issue 27 (insertReplacementText); gmuxapp/gmux #133',
   steps: [{key: 't'}, {key: 'e'}, {key: 'h'}, {replace: {range: [0, 3], by: 'the'}}], end: [{enter: true}],
   line: 'the', command: 'the'},
  {name: 'AndroidAutocorrectErasesThenTypes', at: 'pause', source: 'gmuxapp/gmux #133',
   steps: [{key: 'y'}, {key: 's'}, {key: 'e'}, {key: ' '}, {select: [0, 4]}, {erase: 1}, {insert: 'yes '}],
   end: [{enter: true}], line: 'yes ', command: 'yes'},
  {name: 'DictationReplacesItsGuess', at: 'month', source: 'issue 27 (dictation refining its guess)',
   steps: [{insert: 'twelve'}, {replace: {range: [0, 6], by: '12'}}], end: [{enter: true}],
   line: '12', sign: 'Oglak'},
  {name: 'WordErasedWhole', at: 'pause', source: 'codemirror/dev #682 (SwiftKey erases word by word)',
   steps: [{key: 'l'}, {key: 's'}, {key: ' '}, {key: 'x'}, {key: 'y'}, {eraseWord: true}, {key: '-'},
           {key: 'a'}], end: [{enter: true}], line: 'ls -a', command: 'ls -a'},
  {name: 'PastedThenErased', at: 'month', source: 'issue 27 (insertFromPaste)',
   steps: [{paste: '25'}, {erase: 1}, {erase: 1}, {key: '3'}], end: [{enter: true}], line: '3', sign: 'Koc'},
  {name: 'WordInTheMiddleRefused', at: 'pause', source: 'issue 27; gmuxapp/gmux #215 (the caret moved by a trackpad)',
   steps: [{key: 'a'}, {key: 'b'}, {key: ' '}, {key: 'c'}, {key: 'd'}, {caret: 2},
           {compose: {text: 'xy', over: [0, 2]}}],
   end: [{enter: true}], line: 'ab cd', command: 'ab cd', refused: 'shown'},
  {name: 'RefusedThenTyped', at: 'pause', source: 'issue 27: after a refusal the field is the line again',
   steps: [{key: 'a'}, {key: 'b'}, {key: ' '}, {key: 'c'}, {key: 'd'}, {caret: 2},
           {compose: {text: 'xy', over: [0, 2]}}, {key: '\u015f'}, {key: 'e'}, {caret: 1},
           {erase: 1}, {key: 'f'}],
   end: [{enter: true}], line: 'ab cdef', command: 'ab cdef', refused: 'told', refusals: 2},
  {name: 'LetterOutsideAsciiLeftOut', at: 'pause', source: 'issue 27: the line holds what the keyboard shows',
   steps: [{key: 'l'}, {key: 's'}, {key: ' '}, {compose: {text: '\u015f'}}, {commit: '\u015f'}],
   end: [{enter: true}], line: 'ls ', command: 'ls'},
];

function phoneRow(row, wholeRun) {
  const at = {month: 0, pause: 2}[row.at];
  const lines = wholeRun.lines.slice();
  if (row.at === 'month') {
    lines[9] = row.line;
    lines[12] = `Burcunuz ${row.sign}.`;
  } else {
    lines[14] = row.line;
  }
  return {name: `PhoneKeyboard${row.name}`, engines: ['chromium'], run: async (context) => {
    const page = await openPage(context, context.served.url, phone);
    await page.puppeteer.browserContext().overridePermissions(context.served.origin,
                                                             ['clipboard-read', 'clipboard-sanitized-write']);
    const session = await page.puppeteer.createCDPSession();
    const replay = replayer(page, session);
    await typeSteps(page, wholeRun.steps.slice(0, at));
    await browser.waitForScreen(page, wholeRun.steps[at].shown, 0, timeout);
    await withScreenshot(page, `PhoneKeyboard${row.name}`, async () => {
      // Each message of the screen reader's live region that tells of a
      // refusal.
      await page.evaluate(() => {
        window.refusalsSaid = 0;
        new MutationObserver((records) => {
          for (const record of records) {
            for (const node of record.addedNodes) {
              window.refusalsSaid += /Bu düzeltme alınmadı/.test(node.textContent) ? 1 : 0;
            }
          }
        }).observe(document.getElementById('reader'), {childList: true});
      });
      await replay(row.steps);
      const shown = await page.evaluate(() => {
        const terminal = window.tarihPage.terminal;
        const buffer = terminal.buffer.active;
        const note = document.getElementById('input-note');
        return {row: buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true).trimEnd(),
                field: terminal.textarea.value, note: note ? note.textContent : '',
                noteShown: Boolean(note && note.checkVisibility())};
      });
      assert.equal(shown.row, row.line.trimEnd(), 'the line on the screen');
      assert.equal(shown.field, row.line, 'the field holds the line');
      if (row.refused) {
        assert.match(shown.note, refusal, 'the page tells that it did not take the edit');
      } else {
        assert.equal(shown.note, '', 'the page tells that it did not take an edit');
      }
      assert.equal(shown.noteShown, row.refused === 'shown', 'the note stands');
      // A screen reader hears each refusal from the page's one live region.
      const refusals = row.refusals ?? (row.refused ? 1 : 0);
      if (refusals > 0) {
        await page.waitFor((n) => window.refusalsSaid >= n, timeout, refusals);
      }
      assert.equal(await page.evaluate(() => window.refusalsSaid), refusals, 'refusals said');
      await replay(row.end);
    });
    await typeSteps(page, wholeRun.steps.slice(at + 1));
    await expectRun(page, `PhoneKeyboard${row.name}`, lines, 0);
    await expectCommandNotes(page, row.command ?? null);
  }};
}

// Run in the page: the text inserted where the focus is by the editing
// commands, each line break as an inserted paragraph.
function insertParagraphs(text) {
  text.split('\n').forEach((part, i) => {
    if (i > 0) {
      document.execCommand('insertParagraph');
    }
    if (part) {
      document.execCommand('insertText', false, part);
    }
  });
}

function phoneKeyboardCases(cases) {
  const wholeRun = cases.find((c) => c.name === 'WholeRun');
  const pauseAt = wholeRun.steps.length - 1;
  return [
    ...rows.map((row) => phoneRow(row, wholeRun)),
    // The note of an edit not taken stands where it is seen, whole and under
    // nothing, wherever the cursor's row is: below the row, or above it
    // where the terminal's box, the screen or the page's foot (the key row
    // and the status, kept in view) would cover it. Each rejected month
    // brings the row two lower.
    {name: 'RefusalNoteSeenOnEveryRow', engines: ['chromium'], run: async (context) => {
      const page = await openPage(context, context.served.url, phone);
      const session = await page.puppeteer.createCDPSession();
      const replay = replayer(page, session);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await withScreenshot(page, 'RefusalNoteSeenOnEveryRow', async () => {
        for (let rejected = 0; rejected < 7; ++rejected) {
          await replay([{key: '1'}, {key: '2'}, {caret: 1}, {compose: {text: 'x', over: [0, 1]}}]);
          const seen = await page.evaluate(() => {
            const note = document.getElementById('input-note');
            const box = note.getBoundingClientRect();
            const view = window.visualViewport;
            const foot = document.getElementById('foot').getBoundingClientRect();
            const covered = [[0.5, 0.5], [0.05, 0.95], [0.95, 0.95], [0.05, 0.05], [0.95, 0.05]]
                .some(([x, y]) => !note.contains(document.elementFromPoint(box.left + x * box.width,
                                                                           box.top + y * box.height)));
            return {shown: note.checkVisibility(), covered, note: [box.top, box.bottom],
                    view: [view.offsetTop, view.offsetTop + view.height], foot: foot.top};
          });
          const where = `at the row after ${rejected} months rejected: the note at ${seen.note}, ` +
                        `the screen shows ${seen.view}, the foot from ${seen.foot}`;
          assert.ok(seen.shown, `${where}: the note stands`);
          assert.ok(seen.note[0] >= seen.view[0] - 1 && seen.note[1] <= seen.foot + 1, `${where}: in view`);
          assert.equal(seen.covered, false, `${where}: something stands over the note`);
          await page.pressKeys('\x15');
          await page.pressKeys('13\r');
          await browser.waitForScreen(page, 'Yanlis ay girdiniz. Tekrar deneyiniz.\n', rejected, timeout);
        }
      });
    }},
    // The terminal empties the field when it loses the focus (as when its
    // window does, while the field stays the page's focus), and puts its
    // selection there for a context menu: text inserted next, with no key,
    // and the keys typed next still go after the line, in every engine.
    {name: 'FieldTakenByTheTerminal', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await typeSteps(page, wholeRun.steps.slice(0, pauseAt));
      await browser.waitForScreen(page, wholeRun.steps[pauseAt].shown, 0, timeout);
      await page.pressKeys('ab');
      await page.evaluate(() => window.tarihPage.terminal.textarea.dispatchEvent(new FocusEvent('blur')));
      await page.insertText('c');
      await page.evaluate(() => {
        const screen = window.tarihPage.terminal.element.querySelector('.xterm-screen');
        screen.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, button: 2, clientX: 10, clientY: 10}));
      });
      await page.pressKeys('d');
      let line = 'abcd';
      if (page.puppeteer) {
        // Chromium, whose clipboard a test can fill: a paste from the
        // context menu (a long press on a phone) goes after the line too.
        await page.puppeteer.browserContext().overridePermissions(context.served.origin,
                                                                 ['clipboard-read', 'clipboard-sanitized-write']);
        await page.evaluate(() => {
          const screen = window.tarihPage.terminal.element.querySelector('.xterm-screen');
          screen.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, button: 2, clientX: 10, clientY: 10}));
        });
        await replayer(page, await page.puppeteer.createCDPSession())([{paste: 'ef'}]);
        line += 'ef';
      }
      await page.pressKeys('\r');
      const lines = wholeRun.lines.slice();
      lines[14] = line;
      await expectRun(page, 'FieldTakenByTheTerminal', lines, 0);
      await expectCommandNotes(page, line);
    }},
    // A run stopped with a line half typed, and a new one started while the
    // field keeps the focus (a tap on a phone need not move it): the new
    // run's line starts empty, and takes the first key.
    {name: 'NewRunAfterAHalfTypedLine', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.pressKeys('12\x03');
      await browser.waitForEnd(page, timeout);
      await page.evaluate(() => {
        window.tarihPage.start();
        window.tarihPage.terminal.focus();
      });
      await typeSteps(page, wholeRun.steps);
      await expectRun(page, 'NewRunAfterAHalfTypedLine', wholeRun.lines, wholeRun.exitCode);
    }},
    // A key typed over a selection of the terminal drops the selection, as
    // the terminal's own keys do: Ctrl-C then stops the program.
    {name: 'TypingDropsTheSelection', run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await browser.waitForScreen(page, wholeRun.steps[0].shown, 0, timeout);
      await page.evaluate(() => window.tarihPage.terminal.select(0, 0, 10));
      await page.pressKeys('3');
      await settled(page);
      assert.equal(await page.evaluate(() => window.tarihPage.terminal.hasSelection()), false);
      await page.pressKeys('\x03');
      const lines = wholeRun.lines.slice(0, 9);
      lines.push('3^C');
      await expectRun(page, 'TypingDropsTheSelection', lines, 130);
    }},
    // Enter as an inserted paragraph ends the line, once, in the engines
    // that insert one in a text field (Firefox inserts a line break).
    {name: 'InsertedParagraphs', engines: ['chromium', 'webkit'], run: async (context) => {
      const page = await openPage(context, context.served.url, desktop);
      await page.waitFor(() => Boolean(window.tarihPage), timeout);
      await page.evaluate(() => {
        window.inputTypes = [];
        window.tarihPage.terminal.textarea.addEventListener('input', (event) => {
          window.inputTypes.push(event.inputType);
        });
      });
      await typeSteps(page, wholeRun.steps.map((step) => ({...step, keys: step.keys.replaceAll('\r', '\n')})),
                      (keys) => page.evaluate(insertParagraphs, keys));
      await expectRun(page, 'InsertedParagraphs', wholeRun.lines, wholeRun.exitCode);
      const paragraphs = (await page.evaluate(() => window.inputTypes)).filter((t) => t === 'insertParagraph');
      assert.equal(paragraphs.length, 3, 'the engine inserted paragraphs');
    }},
  ];
}

module.exports = {phoneKeyboardCases, replayer};
