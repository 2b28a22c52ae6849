// Writes the site's service worker: page/service_worker.js with this
// build's version and the list of the site's files put in it. The version
// is the project's, and a digest of the worker's own code and of every
// listed file's name and bytes, so that a build that changes any of them
// gives a worker of other bytes, which a browser takes as a new version,
// and a cache of another name.
//
//   node site_worker.js <site folder> <worker's source> <worker to write>
//                       <project version> <file>...
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, source, output, projectVersion, ...files] = process.argv.slice(2);
if (!site || !source || !output || !projectVersion || files.length === 0) {
  console.error('usage: node site_worker.js <site folder> <worker\'s source> <worker to write> ' +
                '<project version> <file>...');
  process.exit(2);
}

const text = fs.readFileSync(source, 'utf8');
const digest = crypto.createHash('sha256').update(text).update('\0');
for (const file of files) {
  digest.update(`${file}\0`).update(fs.readFileSync(path.join(site, file))).update('\0');
}
const version = `${projectVersion}-${digest.digest('hex').slice(0, 16)}`;

const placeholder = "const site = {version: '', files: []};";
if (text.split(placeholder).length !== 2) {
  throw new Error(`${source} must hold the line ${placeholder} once`);
}
fs.writeFileSync(output, text.replace(placeholder,
                                      `const site = ${JSON.stringify({version, files}, null, 2)};`));
