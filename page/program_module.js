// The program's module, fetched and compiled once for the page: every run
// is a fresh instance of the same compiled module, so that a new run needs
// no network. The page in one file carries the module in itself
// (tarihSorguWasm); the site's page fetches tarih_sorgu.wasm beside it. A
// fetch or a compilation that fails is not kept: the next run tries again.
//
//   const program = await createProgramInstance(options)
//       what createTarihSorgu(options) gives (tarih_sorgu.js), made from the
//       module compiled before; rejects when the module cannot be had
(function (global) {
  'use strict';

  const file = 'tarih_sorgu.wasm';
  let compiled = null;

  async function fetchAndCompile() {
    const response = await fetch(file, {credentials: 'same-origin'});
    if (!response.ok) {
      throw new Error(`${file}: ${response.status} ${response.statusText}`);
    }
    // A server that names another type gets the slower way, as a browser
    // compiles it, with a word in the console.
    if (typeof WebAssembly.compileStreaming === 'function' &&
        /^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
      return WebAssembly.compileStreaming(response);
    }
    console.warn(`${file} is not served as application/wasm: it is compiled once all of it has come`);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  function programModule() {
    if (!compiled) {
      compiled = (global.tarihSorguWasm ? WebAssembly.compile(global.tarihSorguWasm())
                                        : fetchAndCompile())
          .catch((error) => {
            compiled = null;
            throw error;
          });
    }
    return compiled;
  }

  async function createProgramInstance(options) {
    const module = await programModule();
    // The module's own start waits for the instance; an instance that
    // cannot be made fails the start here.
    let notMade;
    const failure = new Promise((resolve, reject) => { notMade = reject; });
    return Promise.race([failure, createTarihSorgu({
      ...options,
      instantiateWasm(imports, made) {
        WebAssembly.instantiate(module, imports).then((instance) => made(instance, module), notMade);
        return {};
      },
    })]);
  }

  global.createProgramInstance = createProgramInstance;
})(window);
