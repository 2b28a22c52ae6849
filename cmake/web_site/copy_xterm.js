// Copies xterm.js's script, style sheet and licence from its npm package
// into the site, without the comment that names its source map: the site does not
// carry the map, and a browser's tools would ask for it.
//
//   node copy_xterm.js <the package's folder> <site folder>
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [xterm, site] = process.argv.slice(2);
fs.mkdirSync(site, {recursive: true});
for (const [from, to] of [['lib/xterm.js', 'xterm.js'], ['css/xterm.css', 'xterm.css']]) {
  const text = fs.readFileSync(path.join(xterm, from), 'utf8')
      .replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');
  fs.writeFileSync(path.join(site, to), text);
}
fs.copyFileSync(path.join(xterm, 'LICENSE'), path.join(site, 'xterm.LICENSE.txt'));
