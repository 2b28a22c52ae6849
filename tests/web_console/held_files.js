// A server in front of the site's that can hold a file back, as a slow
// network does: requests for it wait until release(), and the rest pass
// through as they are, in every engine alike.
//
//   const front = await holdFiles(origin, /\.wasm$/);
//   front.origin        where the page is opened
//   await front.held()  resolves once a request for a held file waits
//   front.release()     lets the waiting requests, and later ones, through
//   front.close()
'use strict';

const http = require('node:http');

async function holdFiles(origin, pattern) {
  let released = false;
  const waiting = [];
  let onHeld = null;
  let heldOnce = false;

  function pass(request, response) {
    const upstream = http.request(`${origin}${request.url}`,
                                  {method: request.method, headers: request.headers}, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  }

  const server = http.createServer((request, response) => {
    if (released || !pattern.test(new URL(request.url, 'http://here').pathname)) {
      pass(request, response);
      return;
    }
    waiting.push(() => pass(request, response));
    heldOnce = true;
    if (onHeld) {
      onHeld();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    held: () => new Promise((resolve) => {
      if (heldOnce) {
        resolve();
      } else {
        onHeld = resolve;
      }
    }),
    release() {
      released = true;
      for (const go of waiting.splice(0)) {
        go();
      }
    },
    close: () => {
      server.closeAllConnections();
      server.close();
    },
  };
}

module.exports = {holdFiles};
