// The terminal's size on the page: it keeps its 80 columns on any screen,
// and its font is sized to the box it stands in, again whenever the box
// changes (a window resized, a phone turned). A box too narrow for all 80
// columns at a readable size shows the banner's 52, and scrolls sideways;
// then the view follows the cursor, back to the start of a row when a line
// ends.
//
//   fitTerminal(terminal, box, columns)
(function (global) {
  'use strict';

  // page.css holds the terminal's height from the first paint with the
  // same sizes.
  const smallest = 10;
  const largest = 16;
  const readable = 12;
  const bannerColumns = 52;

  function fitTerminal(terminal, box, columns) {
    const element = terminal.element;

    function widthAt(size) {
      if (terminal.options.fontSize !== size) {
        terminal.options.fontSize = size;
      }
      return element.getBoundingClientRect().width;
    }

    function inside() {
      const style = getComputedStyle(box);
      return box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    }

    function fit() {
      const available = inside();
      if (available <= 0) {
        return;
      }
      // The terminal's width grows with its font, nearly in proportion;
      // what does not (its scroll bar) is taken back a size at a time.
      const now = terminal.options.fontSize;
      const perSize = widthAt(now) / now;
      let size = Math.min(largest, Math.floor(available / perSize));
      while (size >= readable && widthAt(size) > available) {
        --size;
      }
      if (size < readable) {
        const shown = bannerColumns / columns;
        size = Math.max(smallest, Math.min(readable, Math.floor(available / (perSize * shown))));
        while (size > smallest && widthAt(size) * shown > available) {
          --size;
        }
      }
      widthAt(size);
      follow();
    }

    // The cursor's cell stays in view; at the start of a row the view goes
    // back to the row's start.
    function follow() {
      const cell = element.getBoundingClientRect().width / columns;
      const left = terminal.buffer.active.cursorX * cell;
      const view = inside();
      if (left < box.scrollLeft) {
        box.scrollLeft = Math.max(0, left - 4 * cell);
      } else if (left + cell > box.scrollLeft + view) {
        box.scrollLeft = left + cell - view;
      }
    }

    new ResizeObserver(fit).observe(box);
    terminal.onCursorMove(follow);
    fit();
  }

  global.fitTerminal = fitTerminal;
})(globalThis);
