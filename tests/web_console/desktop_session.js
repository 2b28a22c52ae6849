// The pieces of a private desktop session that the engines needing one
// share: an X display (Xvfb), a session bus of its own, and the processes
// of the session, found by a marker ("NAME=value") in their environment.
// A bus autolaunched for a browser, the accessibility bus and the portals
// that it starts, and the portals' fuse mount outlive the browser; a bus of
// the session's own, with XDG_RUNTIME_DIR in the session's folder, keeps
// them all there and takes them with it when it ends.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');

const startTimeout = 30000;

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// Waits until `ready()` is true, checking every 100 ms, at most `timeout`.
async function until(ready, timeout, what) {
  const end = Date.now() + timeout;
  while (!(await ready())) {
    if (Date.now() > end) {
      throw new Error(`${what} within ${timeout / 1000} s`);
    }
    await sleep(100);
  }
}

// Every process but this one whose environment holds the marker: those
// that left their process group too (a forking bus, speech-dispatcher,
// fusermount).
function markedProcesses(marker) {
  const entry = Buffer.from(`${marker}\0`);
  const pids = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || Number(name) === process.pid) {
      continue;
    }
    try {
      const environment = fs.readFileSync(`/proc/${name}/environ`);
      if (environment.subarray(0, entry.length).equals(entry) ||
          environment.includes(Buffer.concat([Buffer.from('\0'), entry]))) {
        pids.push(Number(name));
      }
    } catch {
      // gone, or not ours to read
    }
  }
  return pids;
}

function signal(pids, name) {
  for (const pid of pids) {
    try {
      process.kill(pid, name);
    } catch {
      // ended already
    }
  }
}

// The mount points at or below the folder: the document portal's.
function mountsUnder(folder) {
  return fs.readFileSync('/proc/self/mountinfo', 'utf8').split('\n').map((line) => line.split(' ')[4])
    .filter(Boolean)
    .map((point) => point.replace(/\\([0-7]{3})/g, (_, code) => String.fromCharCode(parseInt(code, 8))))
    .filter((point) => point === folder || point.startsWith(`${folder}/`));
}

// The session's processes, each in a process group of its own, all with
// the marker in their environment; killed when this process exits, unless
// released to outlive it.
class Processes {
  constructor(marker) {
    this.marker = marker;
    this.children = [];
    this.endAll = () => this.end('SIGKILL');
    process.on('exit', this.endAll);
  }

  start(program, args, env, stdio = 'ignore') {
    const child = spawn(program, args, {env, detached: true, stdio});
    child.on('error', (error) => { child.failed = error; });
    this.children.push(child);
    return child;
  }

  members() {
    return markedProcesses(this.marker);
  }

  end(name) {
    signal(this.children.map((child) => -child.pid), name);
    signal(this.members(), name);
  }

  // SIGTERM first, so that the buses remove their sockets; then SIGKILL
  // for what is left.
  async close() {
    this.end('SIGTERM');
    const end = Date.now() + 2000;
    while (this.members().length > 0 && Date.now() < end) {
      await sleep(100);
    }
    this.end('SIGKILL');
    process.off('exit', this.endAll);
  }

  // Leaves the processes running after this one, which no longer waits
  // for them.
  release() {
    process.off('exit', this.endAll);
    for (const child of this.children) {
      child.unref();
    }
  }
}

// Reads a line that a starting server writes on its descriptor 3, at most
// `startTimeout`.
async function firstLine(server, what) {
  let text = '';
  server.stdio[3].on('data', (data) => { text += data; });
  await until(() => text.includes('\n') || server.failed || server.exitCode !== null, startTimeout,
              `${what} wrote nothing`);
  server.stdio[3].destroy();
  if (!text.includes('\n')) {
    throw new Error(`${what} did not start: ${server.failed ?? `it ended with ${server.exitCode}`}`);
  }
  return text.trim();
}

// An X display of the session's (Processes): Xvfb picks a free one and
// writes its number on descriptor 3. The display's name, ":N".
async function startDisplay(processes, program, env, size) {
  const server = processes.start(program, ['-displayfd', '3', '-screen', '0', `${size}x24`, '-nolisten', 'tcp'],
                       env, ['ignore', 'ignore', 'ignore', 'pipe']);
  return `:${await firstLine(server, 'Xvfb')}`;
}

// A session bus of the session's, listening on `socket`, which writes its address on
// descriptor 3 once it listens. What it starts on demand (the
// accessibility bus, the portals) has its environment: `env` should name
// the session's display and its XDG_RUNTIME_DIR. The bus's address.
async function startSessionBus(processes, program, env, socket) {
  const bus = processes.start(program, ['--session', '--nofork', '--nosyslog', `--address=unix:path=${socket}`,
                              '--print-address=3'],
                    env, ['ignore', 'ignore', 'ignore', 'pipe']);
  return firstLine(bus, 'The session bus');
}

module.exports = {sleep, until, markedProcesses, signal, mountsUnder, Processes, startDisplay,
                  startSessionBus};
