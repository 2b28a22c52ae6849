// The desktop that every WebKit case of a test run shares: one X display
// (WebKitGTK has no headless mode, and a display per case, started side by
// side, can end up sharing one number) and a session bus of the run's own,
// with XDG_RUNTIME_DIR in the run's folder, so that the accessibility bus,
// the portals and the document portal's mount that the browsers call up
// stay the run's and end with it (desktop_session.js). Started and stopped
// by ctest's fixture entries; the cases read the run's environment from
// the file. Every process of the run carries TARIH_WEB_RUN=<its folder>:
// the stop fails when any of them, or a mount in the folder, outlives the
// display and the bus, and ends them.
//
//   node xvfb.js start <file>   starts Xvfb on a free display and the bus, writes the run to <file>
//   node xvfb.js stop <file>    stops the run that <file> names, checks that it left nothing, removes <file>
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {sleep, markedProcesses, signal, mountsUnder, Processes, startDisplay, startSessionBus} =
  require('./desktop_session.js');

const endTimeout = 5000;

async function start(file) {
  await stop(file, {quiet: true});
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarih_webkit-'));
  const runtime = path.join(folder, 'run');
  fs.mkdirSync(runtime, {mode: 0o700});
  const environment = {XDG_RUNTIME_DIR: runtime, TARIH_WEB_RUN: folder};
  const env = {...process.env, ...environment};
  const processes = new Processes(`TARIH_WEB_RUN=${folder}`);
  try {
    environment.DISPLAY = env.DISPLAY =
      await startDisplay(processes, process.env.TARIH_XVFB || 'Xvfb', env, '1600x1200');
    environment.DBUS_SESSION_BUS_ADDRESS = await startSessionBus(
      processes, process.env.TARIH_DBUS_DAEMON || 'dbus-daemon', env, path.join(runtime, 'bus'));
  } catch (error) {
    await processes.close();
    fs.rmSync(folder, {recursive: true, force: true});
    console.error(error.message);
    process.exit(1);
  }
  fs.writeFileSync(file, JSON.stringify({display: environment.DISPLAY, folder, environment,
                                         groups: processes.children.map((child) => child.pid)}));
  processes.release();
  console.log(`Xvfb on ${environment.DISPLAY}, the session bus at ${environment.DBUS_SESSION_BUS_ADDRESS}`);
}

// The run's processes and its folder's mounts, each described with the
// case whose browser started it, if one did.
function leftovers(marker, folder) {
  const read = (pid, what) => {
    try {
      return fs.readFileSync(`/proc/${pid}/${what}`, 'latin1').split('\0');
    } catch {
      return [];
    }
  };
  const pids = markedProcesses(marker);
  const mounts = mountsUnder(folder);
  const processes = pids.map((pid) => {
    const of = read(pid, 'environ').find((entry) => entry.startsWith('TARIH_WEB_CASE='));
    return `process ${pid}: ${read(pid, 'cmdline').join(' ').trim()}${of ? ` (${of})` : ''}`;
  });
  return {pids, mounts, texts: [...processes, ...mounts.map((point) => `mount: ${point}`)]};
}

async function untilNothingLeft(marker, folder, timeout) {
  const end = Date.now() + timeout;
  let left = leftovers(marker, folder);
  while (left.texts.length > 0 && Date.now() < end) {
    await sleep(100);
    left = leftovers(marker, folder);
  }
  return left;
}

// Ends the run's display and bus, whose services end with the bus; what
// is left after that is a leak: it is reported (unless `quiet`), killed
// and unmounted. False when something was left.
async function stop(file, {quiet = false} = {}) {
  let run;
  try {
    run = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return true;
  }
  if (!run.folder) {
    fs.rmSync(file, {force: true});
    return true;
  }
  const marker = `TARIH_WEB_RUN=${run.folder}`;
  // Only the run's own groups: a number left in a stale file may be
  // another process's by now.
  const own = new Set(markedProcesses(marker));
  signal((run.groups ?? []).filter((pid) => own.has(pid)).map((pid) => -pid), 'SIGTERM');
  const left = await untilNothingLeft(marker, run.folder, endTimeout);
  if (left.texts.length > 0 && !quiet) {
    console.error(`The WebKit run left behind:\n  ${left.texts.join('\n  ')}`);
  }
  // SIGTERM first, so that a document portal unmounts its folder.
  signal(left.pids, 'SIGTERM');
  signal((await untilNothingLeft(marker, run.folder, 2000)).pids, 'SIGKILL');
  for (const point of mountsUnder(run.folder)) {
    try {
      execFileSync('umount', ['--lazy', point], {timeout: endTimeout, stdio: 'inherit'});
    } catch (error) {
      console.error(`${point} stays mounted: ${error.message}`);
    }
  }
  const still = await untilNothingLeft(marker, run.folder, endTimeout);
  if (still.texts.length > 0) {
    console.error(`Not ended:\n  ${still.texts.join('\n  ')}`);
  } else {
    fs.rmSync(run.folder, {recursive: true, force: true});
  }
  fs.rmSync(file, {force: true});
  return left.texts.length === 0;
}

const [what, file] = process.argv.slice(2);
if (!file || (what !== 'start' && what !== 'stop')) {
  console.error('usage: node xvfb.js start|stop <file>');
  process.exit(2);
}
if (what === 'start') {
  start(file);
} else {
  stop(file).then((clean) => { process.exitCode = clean ? 0 : 1; });
}
