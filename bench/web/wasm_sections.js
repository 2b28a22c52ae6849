// What a WebAssembly module is made of: its sections' sizes and, when it
// carries a name section, the size of each function's body.
'use strict';

const sectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global',
                      'export', 'start', 'element', 'code', 'data', 'data count'];

function reader(bytes, at = 0) {
  return {
    at,
    byte() { return bytes[this.at++]; },
    uleb() {
      let value = 0;
      let shift = 0;
      for (;;) {
        const b = bytes[this.at++];
        value += (b & 0x7f) * 2 ** shift;
        shift += 7;
        if ((b & 0x80) === 0) return value;
      }
    },
    name() {
      const length = this.uleb();
      const text = Buffer.from(bytes.subarray(this.at, this.at + length)).toString('utf8');
      this.at += length;
      return text;
    },
    limits() {
      const flags = this.uleb();
      this.uleb();
      if (flags & 1) this.uleb();
    },
  };
}

function sections(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100) {
    throw new Error('not a WebAssembly module');
  }
  const list = [];
  const r = reader(bytes, 8);
  while (r.at < bytes.length) {
    const id = r.byte();
    const size = r.uleb();
    const start = r.at;
    const section = {id, kind: sectionNames[id] ?? `unknown ${id}`, size, start};
    if (id === 0) {
      section.name = reader(bytes, start).name();
    }
    list.push(section);
    r.at = start + size;
  }
  return list;
}

function importedFunctions(bytes, list) {
  const section = list.find((s) => s.id === 2);
  if (!section) return 0;
  const r = reader(bytes, section.start);
  let functions = 0;
  for (let count = r.uleb(); count > 0; --count) {
    r.name();
    r.name();
    const kind = r.byte();
    if (kind === 0) { r.uleb(); ++functions; }
    else if (kind === 1) { r.byte(); r.limits(); }
    else if (kind === 2) { r.limits(); }
    else if (kind === 3) { r.byte(); r.byte(); }
  }
  return functions;
}

function functionNames(bytes, list) {
  const names = new Map();
  const section = list.find((s) => s.id === 0 && s.name === 'name');
  if (!section) return names;
  const r = reader(bytes, section.start);
  r.name();
  while (r.at < section.start + section.size) {
    const id = r.byte();
    const size = r.uleb();
    const end = r.at + size;
    if (id === 1) {
      for (let count = r.uleb(); count > 0; --count) {
        const index = r.uleb();
        names.set(index, r.name());
      }
    }
    r.at = end;
  }
  return names;
}

// Each function's body size, with its name where the module has one.
function functionSizes(bytes) {
  const list = sections(bytes);
  const code = list.find((s) => s.id === 10);
  const first = importedFunctions(bytes, list);
  const names = functionNames(bytes, list);
  const functions = [];
  const r = reader(bytes, code.start);
  for (let count = r.uleb(), i = 0; i < count; ++i) {
    const size = r.uleb();
    functions.push({index: first + i, name: names.get(first + i) ?? `function ${first + i}`, size});
    r.at += size;
  }
  return functions;
}

module.exports = {sections, functionSizes};
