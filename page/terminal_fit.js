// The terminal's size on the page: it keeps its 80 columns on any screen,
// and its font is sized to the box it stands in, again whenever the box
// changes (a window resized, a phone turned). A box too narrow for all 80
// columns at a readable size shows the banner's 52, and scrolls sideways;
// then the view follows the cursor, back to the start of a row when a line
// ends. The page follows the cursor's row too, so that it stays in what
// the screen shows, above an on-screen keyboard and above the foot (the key
// row and the status line), which page.css keeps in view at the bottom,
// above the keyboard whose height this gives it as --keyboard.
//
//   const view = fitTerminal(terminal, box, columns, foot)
//   view.reveal(element)   the page scrolled so that the element is seen,
//                          above an on-screen keyboard
//   view.seenBottom()      where what the screen shows of the page ends,
//                          above an on-screen keyboard and the foot
(function (global) {
  'use strict';

  // page.css holds the terminal's height from the first paint with the
  // same sizes.
  const smallest = 10;
  const largest = 16;
  const readable = 12;
  const bannerColumns = 52;

  function fitTerminal(terminal, box, columns, foot) {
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
      followRow();
    }

    // The cursor's row stays above the foot, and so above the keyboard,
    // unless the terminal's own view is scrolled back from it.
    function followRow() {
      const buffer = terminal.buffer.active;
      const row = buffer.baseY + buffer.cursorY - buffer.viewportY;
      if (row < 0 || row >= terminal.rows) {
        return;
      }
      const rows = element.getBoundingClientRect();
      const height = rows.height / terminal.rows;
      const top = rows.top + row * height;
      show(top, top + height, foot.getBoundingClientRect().top);
    }

    new ResizeObserver(fit).observe(box);
    terminal.onCursorMove(follow);
    const screen = global.visualViewport;
    if (screen) {
      screen.addEventListener('resize', () => {
        keyboardChanged();
        followRow();
      });
      screen.addEventListener('scroll', keyboardChanged);
    }
    keyboardChanged();
    fit();
    return {
      reveal: (shown) => {
        const place = shown.getBoundingClientRect();
        show(place.top, place.bottom, Infinity);
      },
      seenBottom: () => {
        const view = seen();
        return Math.min(view ? view.bottom : global.innerHeight, foot.getBoundingClientRect().top);
      },
    };
  }

  // What the screen shows of the page: the visual viewport, which leaves
  // out an on-screen keyboard at the bottom, in the page's coordinates of
  // the moment (those of getBoundingClientRect). A page zoomed in by the
  // user is the user's to move: null.
  function seen() {
    const screen = global.visualViewport;
    if (!screen) {
      return {top: 0, bottom: global.innerHeight};
    }
    if (Math.abs(screen.scale - 1) > 0.01) {
      return null;
    }
    return {top: screen.offsetTop, bottom: screen.offsetTop + screen.height};
  }

  // The page scrolled, as little as it takes, so that what stands from
  // top to bottom is seen, and above `limit`.
  function show(top, bottom, limit) {
    const view = seen();
    if (!view) {
      return;
    }
    const end = Math.min(view.bottom, limit);
    if (bottom > end) {
      global.scrollBy(0, Math.min(bottom - end, top - view.top));
    } else if (top < view.top) {
      global.scrollBy(0, top - view.top);
    }
  }

  // How much of the page's foot an on-screen keyboard covers, in
  // --keyboard for page.css, which keeps the foot above it and lets the
  // page scroll that much further.
  let keyboard = 0;
  function keyboardChanged() {
    const view = seen();
    const covered = view ? Math.max(0, Math.round(global.innerHeight - view.bottom)) : keyboard;
    if (covered !== keyboard) {
      keyboard = covered;
      document.documentElement.style.setProperty('--keyboard', `${covered}px`);
    }
  }

  global.fitTerminal = fitTerminal;
})(globalThis);
