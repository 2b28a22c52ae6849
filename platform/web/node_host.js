// The host of the program under Node.js: its standard streams are the
// process's own descriptors 0, 1 and 2 (a file, a pipe or a terminal, as for
// the native program), read and written with the synchronous calls of
// Node's fs module, and the pause's command runs as on Linux.
//
// A parent may leave a descriptor non-blocking: a request that would have
// to wait then fails with EAGAIN. Node has no synchronous poll, so the same
// request is made again after a short sleep; only the path of such a
// request does this.

mergeInto(LibraryManager.library, {
  $TarihNode__postset: "TarihNode.fs = require('fs'); TarihNode.takeEnvironment();",
  $TarihNode__deps: ['$ENV'],
  $TarihNode: {
    fs: null,
    line: null,       // what is left of the typed line kept, a Buffer
    endOwed: false,   // a line ended by the end-of-input key came last
    sleeper: null,

    // The program's environment is the process's, not the run-time's own
    // stand-in values.
    takeEnvironment: function() {
      for (var name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) {
        ENV[name] = undefined;
      }
      Object.assign(ENV, process.env);
    },

    // Waits a little before a request that found its descriptor not ready
    // is made again: up to 10 ms, longer after each one.
    pause: function(attempt) {
      if (!TarihNode.sleeper) {
        TarihNode.sleeper = new Int32Array(new SharedArrayBuffer(4));
      }
      Atomics.wait(TarihNode.sleeper, 0, 0, Math.min(1 + attempt, 10));
    },

    // The call, made again for as long as it fails with EAGAIN.
    retrying: function(call) {
      for (var attempt = 0;; ++attempt) {
        try {
          return call();
        } catch (e) {
          if (e.code !== 'EAGAIN' && e.code !== 'EWOULDBLOCK' && e.code !== 'EINTR') {
            throw e;
          }
          TarihNode.pause(attempt);
        }
      }
    },

    stat: function(descriptor) {
      try {
        return TarihNode.fs.fstatSync(descriptor);
      } catch (e) {
        return null;
      }
    },

    // EBADF comes for a closed descriptor, and for one that is open but not
    // for writing: that one refuses the program access, as a read-only file
    // does.
    writeFailureOf: function(e, descriptor) {
      switch (e.code) {
        case 'ENOSPC': case 'EDQUOT': case 'EFBIG': return -2;
        case 'EACCES': case 'EPERM': return -3;
        case 'EBADF': return TarihNode.stat(descriptor) ? -3 : -1;
        case 'ENOLCK': return -4;
        default: return -1;
      }
    },

    // One read of standard input into the buffer from the offset: the bytes
    // read, 0 at the end of input (a reader of a pipe whose writer has gone
    // gets EPIPE on some systems), or -1.
    read: function(buffer, offset, length) {
      try {
        return TarihNode.retrying(function() {
          return TarihNode.fs.readSync(0, buffer, offset, length, null);
        });
      } catch (e) {
        return e.code === 'EPIPE' ? 0 : -1;
      }
    },

    isExecutableFile: function(path) {
      try {
        return TarihNode.fs.statSync(path).isFile() &&
               (TarihNode.fs.accessSync(path, TarihNode.fs.constants.X_OK), true);
      } catch (e) {
        return false;
      }
    },

    // COMSPEC when it names an executable file, else sh from the directories
    // of the search path: PATH's, or without a PATH the system's default
    // path (confstr's _CS_PATH). Empty entries are no directory.
    findInterpreter: function() {
      var comspec = process.env.COMSPEC;
      if (comspec && TarihNode.isExecutableFile(comspec)) {
        return comspec;
      }
      var path = process.env.PATH !== undefined ? process.env.PATH : '/bin:/usr/bin';
      for (var directory of path.split(':')) {
        if (directory !== '' && TarihNode.isExecutableFile(directory + '/sh')) {
          return directory + '/sh';
        }
      }
      return null;
    },
  },

  tarih_host_is_character_device__deps: ['$TarihNode'],
  tarih_host_is_character_device: function(stream) {
    var info = TarihNode.stat(stream);
    return !info || info.isCharacterDevice() ? 1 : 0;
  },

  tarih_host_is_terminal_input__deps: ['$TarihNode'],
  tarih_host_is_terminal_input: function() {
    return require('tty').isatty(0) ? 1 : 0;
  },

  tarih_host_is_stream_input__deps: ['$TarihNode'],
  tarih_host_is_stream_input: function() {
    var info = TarihNode.stat(0);
    return info && (info.isFIFO() || info.isSocket()) ? 1 : 0;
  },

  tarih_host_write__deps: ['$TarihNode'],
  tarih_host_write: function(stream, bytes, count) {
    try {
      return TarihNode.retrying(function() {
        return TarihNode.fs.writeSync(stream, HEAPU8, bytes, count);
      });
    } catch (e) {
      return TarihNode.writeFailureOf(e, stream);
    }
  },

  tarih_host_read__deps: ['$TarihNode'],
  tarih_host_read: function(area, capacity) {
    return TarihNode.read(HEAPU8, area, capacity);
  },

  // A terminal in canonical mode hands over at most one line per read, up to
  // its LF, or what is there when the end-of-input key is pressed in
  // mid-line. Reads go on until the LF; the key at the start of a line is the
  // end of input, and in mid-line (pressed twice) it ends the line, and the
  // next line is the end of input. A failed read drops the text so far.
  tarih_host_read_line__deps: ['$TarihNode'],
  tarih_host_read_line: function() {
    if (TarihNode.endOwed) {
      TarihNode.endOwed = false;
      return -1;
    }
    var pieces = [];
    var length = 0;
    for (;;) {
      var piece = Buffer.alloc(4096);
      var n = TarihNode.read(piece, 0, piece.length);
      if (n < 0) {
        return -2;
      }
      if (n === 0) {
        if (length === 0) {
          return -1;
        }
        TarihNode.endOwed = true;
        break;
      }
      pieces.push(piece.subarray(0, n));
      length += n;
      if (piece[n - 1] === 10) {
        length -= 1;
        break;
      }
    }
    TarihNode.line = Buffer.concat(pieces).subarray(0, length);
    return length;
  },

  tarih_host_take_line__deps: ['$TarihNode'],
  tarih_host_take_line: function(area, count) {
    HEAPU8.set(TarihNode.line.subarray(0, count), area);
    TarihNode.line = TarihNode.line.subarray(count);
  },

  tarih_host_drop_line__deps: ['$TarihNode'],
  tarih_host_drop_line: function() {
    TarihNode.line = null;
  },

  // The interpreter runs as sh -c -- text: "--" ends its options, so the
  // text is always the command, also when it begins with - or +. It gets the
  // program's standard streams and environment, and is waited for. While it
  // runs, the program ignores SIGINT and SIGQUIT, so that Ctrl-C goes to the
  // command alone; the command gets both at their default actions (Node
  // starts it so). A command that is not UTF-8 cannot pass through Node's
  // arguments as the same bytes, and one with a NUL byte cannot pass at all:
  // such a command is not run.
  tarih_host_run_command__deps: ['$TarihNode'],
  tarih_host_run_command: function(text, length) {
    var interpreter = TarihNode.findInterpreter();
    if (interpreter === null) {
      return -1;
    }
    var bytes = Buffer.from(HEAPU8.subarray(text, text + length));
    var command = bytes.toString('utf8');
    if (!Buffer.from(command, 'utf8').equals(bytes) || bytes.includes(0)) {
      return -1;
    }
    var ignore = function() {};
    process.on('SIGINT', ignore);
    process.on('SIGQUIT', ignore);
    try {
      var result = require('child_process').spawnSync(interpreter, ['-c', '--', command], {
        stdio: 'inherit',
        env: process.env,
      });
      return result.error || result.status === null ? -1 : result.status;
    } catch (e) {
      return -1;
    } finally {
      process.removeListener('SIGINT', ignore);
      process.removeListener('SIGQUIT', ignore);
    }
  },

  // As on Linux, the exit status is the code's low byte: -1 shows as 255.
  tarih_host_exit: function(code) {
    process.exit(code & 255);
  },
});
