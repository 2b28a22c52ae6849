// The host of the program under Node.js: its standard streams are the
// process's own descriptors 0, 1 and 2 (a file, a pipe or a terminal, as for
// the native program), read and written with the synchronous calls of
// Node's fs module, and the pause's command runs through the system's
// interpreter. The host hands over what each call gave, and a failed call's
// error code as Node.js names it (host.h); what that means for the program,
// the backend decides.

mergeInto(LibraryManager.library, {
  // The library's values are taken as they stand when the program is
  // built; what the running system is, the postset asks at the start.
  $TarihNode__postset: "TarihNode.fs = require('fs'); " +
      "TarihNode.onWindows = process.platform === 'win32'; TarihNode.takeEnvironment();",
  $TarihNode__deps: ['$ENV'],
  $TarihNode: {
    fs: null,
    failure: '',      // the error code of the last call that failed
    sleeper: null,
    onWindows: false,

    // The file type bits of a mode, as every system that Node.js runs on
    // gives them in a stat (S_IFMT and its types; Node's own isFIFO() says
    // no for any pipe on Windows).
    typeMask: 0o170000,
    characterDevice: 0o020000,
    fifo: 0o010000,
    socket: 0o140000,
    regularFile: 0o100000,

    // The program's environment is the process's, not the run-time's own
    // stand-in values.
    takeEnvironment: function() {
      for (var name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) {
        ENV[name] = undefined;
      }
      Object.assign(ENV, process.env);
    },

    // What the call gives, or -1 with its error code kept.
    attempt: function(call) {
      try {
        return call();
      } catch (e) {
        TarihNode.failure = TarihNode.nameOf(e);
        return -1;
      }
    },

    // The error's name as the system gives it. Node names some errors of a
    // POSIX system UNKNOWN (Linux's EDQUOT and ENOLCK among them), where
    // its number, the system's errno negated, still names them.
    nameOf: function(e) {
      if (typeof e.code === 'string' && e.code !== 'UNKNOWN') {
        return e.code;
      }
      if (process.platform !== 'win32' && typeof e.errno === 'number') {
        var numbers = require('os').constants.errno;
        for (var name in numbers) {
          if (numbers[name] === -e.errno) {
            return name;
          }
        }
      }
      return 'UNKNOWN';
    },

    stat: function(descriptor) {
      try {
        return TarihNode.fs.fstatSync(descriptor);
      } catch (e) {
        return null;
      }
    },

    // Under wine a file that a Linux parent opened as a standard stream has
    // no name that wine can give, and Node's fstat of it fails; Node still
    // knows it for a file, and makes the process's stream for it a file's
    // stream. Asked only when fstat failed on Windows, where such a stream
    // is neither a pipe nor a console.
    isFileStream: function(descriptor) {
      try {
        // Only the one stream is made: Node's stream for a pipe may fail
        // to be made under wine.
        if (descriptor === 0) {
          return process.stdin instanceof TarihNode.fs.ReadStream;
        }
        var stream = descriptor === 1 ? process.stdout : process.stderr;
        return stream.constructor.name === 'SyncWriteStream';
      } catch (e) {
        return false;
      }
    },

    // The descriptor's file type, or null when it cannot be told.
    typeOf: function(descriptor) {
      var info = TarihNode.stat(descriptor);
      if (info) {
        return info.mode & TarihNode.typeMask;
      }
      if (TarihNode.onWindows && TarihNode.isFileStream(descriptor)) {
        return TarihNode.regularFile;
      }
      return null;
    },

    isFile: function(path) {
      try {
        return TarihNode.fs.statSync(path).isFile();
      } catch (e) {
        return false;
      }
    },

    isExecutableFile: function(path) {
      try {
        return TarihNode.isFile(path) &&
               (TarihNode.fs.accessSync(path, TarihNode.fs.constants.X_OK), true);
      } catch (e) {
        return false;
      }
    },

    // On a POSIX system: COMSPEC when it names an executable file, else sh
    // from the directories of PATH, in order; without a PATH from
    // /bin:/usr/bin, the default path of the Linux C library (confstr's
    // _CS_PATH, where the native program looks). An empty entry names no
    // directory: the current directory is not searched unless PATH names it.
    findShell: function() {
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

    // On Windows: COMSPEC when a file of that name is there, else cmd.exe
    // from the directories of PATH, in order (an entry in quotation marks
    // without them), and then from the system directory, as the .exe looks.
    // Not from the current directory: a cmd.exe that someone left where the
    // program is started must not run in the system's place. Node.js runs
    // on the NT family alone, where the interpreter is cmd.exe. The command
    // line is "<COMSPEC or cmd.exe> /c <text>", the text as it is.
    findCmd: function() {
      var comspec = process.env.COMSPEC;
      if (comspec && TarihNode.isFile(comspec)) {
        return {file: comspec, name: comspec};
      }
      var directories = (process.env.PATH || '').split(';').map(function(entry) {
        return entry.length >= 2 && entry[0] === '"' && entry[entry.length - 1] === '"' ?
            entry.slice(1, -1) : entry;
      });
      var root = process.env.SystemRoot || process.env.windir;
      if (root) {
        directories.push(root + '\\System32');
      }
      for (var directory of directories) {
        if (directory === '') {
          continue;
        }
        var separated = /[\\/]$/.test(directory);
        var file = directory + (separated ? '' : '\\') + 'cmd.exe';
        if (TarihNode.isFile(file)) {
          return {file: file, name: 'cmd.exe'};
        }
      }
      return null;
    },

    // The interpreter's run: its status, or -1 when it did not start or
    // did not end by itself.
    spawn: function(file, args, options) {
      try {
        var result = require('child_process').spawnSync(file, args, Object.assign({
          stdio: 'inherit',
          env: process.env,
        }, options));
        return result.error || result.status === null ? -1 : result.status;
      } catch (e) {
        return -1;
      }
    },
  },

  tarih_host_failure__deps: ['$TarihNode'],
  tarih_host_failure: function(area, capacity) {
    stringToUTF8(TarihNode.failure, area, capacity);
  },

  tarih_host_on_windows__deps: ['$TarihNode'],
  tarih_host_on_windows: function() {
    return TarihNode.onWindows ? 1 : 0;
  },

  tarih_host_is_character_device__deps: ['$TarihNode'],
  tarih_host_is_character_device: function(stream) {
    var type = TarihNode.typeOf(stream);
    return type === null ? -1 : type === TarihNode.characterDevice ? 1 : 0;
  },

  tarih_host_is_terminal: function(stream) {
    return require('tty').isatty(stream) ? 1 : 0;
  },

  tarih_host_is_stream__deps: ['$TarihNode'],
  tarih_host_is_stream: function(stream) {
    var type = TarihNode.typeOf(stream);
    return type === null ? -1 : type === TarihNode.fifo || type === TarihNode.socket ? 1 : 0;
  },

  tarih_host_is_open__deps: ['$TarihNode'],
  tarih_host_is_open: function(stream) {
    return TarihNode.stat(stream) ? 1 : 0;
  },

  tarih_host_write__deps: ['$TarihNode'],
  tarih_host_write: function(stream, bytes, count) {
    return TarihNode.attempt(function() {
      return TarihNode.fs.writeSync(stream, HEAPU8, bytes, count);
    });
  },

  tarih_host_read__deps: ['$TarihNode'],
  tarih_host_read: function(area, capacity) {
    return TarihNode.attempt(function() {
      return TarihNode.fs.readSync(0, HEAPU8, area, capacity, null);
    });
  },

  // Node.js has no synchronous sleep but this wait on memory of its own.
  tarih_host_sleep__deps: ['$TarihNode'],
  tarih_host_sleep: function(milliseconds) {
    if (!TarihNode.sleeper) {
      TarihNode.sleeper = new Int32Array(new SharedArrayBuffer(4));
    }
    Atomics.wait(TarihNode.sleeper, 0, 0, milliseconds);
  },

  // On a POSIX system the interpreter runs as sh -c -- text: "--" ends its
  // options, so the text is always the command, also when it begins with -
  // or +. It gets the program's standard streams and environment, and is
  // waited for. While it runs, the program ignores SIGINT and SIGQUIT, so
  // that Ctrl-C goes to the command alone; the command gets both at their
  // default actions (Node starts it so). On Windows the program leaves
  // Ctrl-C and Ctrl-Break to the command from then on to its end, as the
  // .exe does: the console sends the key to every process on it, and the
  // program's share may come after the command has ended. A command that is
  // not UTF-8 cannot pass through Node's arguments as the same bytes, and
  // one with a NUL byte cannot pass at all: such a command is not run.
  tarih_host_run_command__deps: ['$TarihNode'],
  tarih_host_run_command: function(text, length) {
    var bytes = Buffer.from(HEAPU8.subarray(text, text + length));
    var command = bytes.toString('utf8');
    if (!Buffer.from(command, 'utf8').equals(bytes) || bytes.includes(0)) {
      return -1;
    }
    var ignore = function() {};
    if (TarihNode.onWindows) {
      var cmd = TarihNode.findCmd();
      if (cmd === null) {
        return -1;
      }
      process.on('SIGINT', ignore);
      process.on('SIGBREAK', ignore);
      return TarihNode.spawn(cmd.file, ['/c', command],
                             {argv0: cmd.name, windowsVerbatimArguments: true});
    }
    var shell = TarihNode.findShell();
    if (shell === null) {
      return -1;
    }
    process.on('SIGINT', ignore);
    process.on('SIGQUIT', ignore);
    try {
      return TarihNode.spawn(shell, ['-c', '--', command], {});
    } finally {
      process.removeListener('SIGINT', ignore);
      process.removeListener('SIGQUIT', ignore);
    }
  },

  // The exit code as it is: the system shows what it shows of it, as for a
  // native program (on Linux its low byte, so -1 as 255).
  tarih_host_exit: function(code) {
    process.exit(code);
  },
});
