// One X display for every WebKit case of a test run: WebKitGTK has no
// headless mode, and a display per case, started side by side, can end up
// sharing one number. Started and stopped by ctest's fixture entries; the
// cases read the display's name from the file.
//
//   node xvfb.js start <file>   starts Xvfb on a free display, writes ":N" to <file>
//   node xvfb.js stop <file>    stops the Xvfb that <file> names, and removes it
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');

const startTimeout = 20000;

function start(file) {
  stop(file);
  // Xvfb picks the display itself and writes its number on descriptor 3.
  const server = spawn(process.env.TARIH_XVFB || 'Xvfb',
                       ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                       {detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const failed = (why) => {
    server.kill();
    console.error(`Xvfb did not start: ${why}`);
    process.exit(1);
  };
  const timer = setTimeout(() => failed('no display after 20 s'), startTimeout);
  server.on('error', (error) => failed(error.message));
  server.on('exit', (code) => failed(`it ended with ${code}`));
  let text = '';
  server.stdio[3].on('data', (data) => {
    text += data;
    if (!text.includes('\n')) {
      return;
    }
    clearTimeout(timer);
    fs.writeFileSync(file, JSON.stringify({display: `:${text.trim()}`, pid: server.pid}));
    server.removeAllListeners('exit');
    server.stdio[3].destroy();
    server.unref();
    console.log(`Xvfb on :${text.trim()}`);
  });
}

function stop(file) {
  let started;
  try {
    started = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return;
  }
  try {
    // Only the server it started: a number left in a stale file may be
    // another process's by now.
    if (fs.readFileSync(`/proc/${started.pid}/cmdline`, 'latin1').includes('Xvfb')) {
      process.kill(started.pid, 'SIGTERM');
    }
  } catch {
    // gone already
  }
  fs.rmSync(file, {force: true});
}

const [what, file] = process.argv.slice(2);
if (!file || (what !== 'start' && what !== 'stop')) {
  console.error('usage: node xvfb.js start|stop <file>');
  process.exit(2);
}
(what === 'start' ? start : stop)(file);
