#!/usr/bin/env node
// Runs the page's form of the program (site/tarih_sorgu.js) under Node.js,
// with this process's terminal standing in for the page's, so that the
// program-level tests at a pseudo-terminal test the page's form too:
//
//   node terminal_driver.js <site>/tarih_sorgu.js
//
// Typed lines come from standard input as the terminal hands them over in
// canonical mode: each without its LF, and a read that gives nothing (the
// end-of-input key at the start of a line) is the end of input. The
// program's writes to its output go to standard output, those to its error
// stream to standard error. Ctrl-C (SIGINT) is the page's interrupt: the
// run ends with 130, and this process then ends by SIGINT, as the native
// program does. Otherwise the exit code is the run's. A command that the
// page names as not run is appended, as its bytes, to the file that
// TARIH_COMMANDS_NOT_RUN names, when it names one.
'use strict';
const fs = require('fs');
const path = require('path');

const script = path.resolve(process.argv[2]);
let program = null;

// One typed line: reads until its LF, or until a read gives nothing.
function readLine() {
  return new Promise((resolve, reject) => {
    const pieces = [];
    const readPiece = () => {
      const piece = Buffer.alloc(4096);
      fs.read(0, piece, 0, piece.length, null, (error, n) => {
        if (error) {
          reject(error);
        } else if (n === 0) {
          resolve(pieces.length === 0 ? null : Buffer.concat(pieces));
        } else if (piece[n - 1] === 10) {
          pieces.push(piece.subarray(0, n - 1));
          resolve(Buffer.concat(pieces));
        } else {
          pieces.push(piece.subarray(0, n));
          readPiece();
        }
      });
    };
    readPiece();
  });
}

const commandsNotRun = process.env.TARIH_COMMANDS_NOT_RUN;

const terminal = {
  write(bytes, stream) { fs.writeSync(stream === 2 ? 2 : 1, bytes); },
  readLine,
  commandNotRun(bytes) {
    if (commandsNotRun) {
      fs.appendFileSync(commandsNotRun, Buffer.from(bytes));
    }
  },
};

process.on('SIGINT', () => program && program.interrupt());

const createTarihSorgu = require(script);
createTarihSorgu({terminal, wasmBinary: fs.readFileSync(script.replace(/\.js$/, '.wasm'))})
    .then((instance) => {
      program = instance;
      return program.start();
    })
    .then((code) => {
      if (code === 130) {
        process.removeAllListeners('SIGINT');
        process.kill(process.pid, 'SIGINT');
      } else {
        process.exit(code);
      }
    }, (error) => {
      fs.writeSync(2, 'the run failed: ' + error + '\n');
      process.exit(99);
    });
