// Makes the self-contained page from the site: index.html with every style
// sheet and script put inside it, and the program's module embedded as
// base64, so that the one file works opened from disk, with no server.
// Its content policy allows exactly these scripts, by their hashes. What
// only a served site can be, an app (its manifest, its touch icon, the
// tags of an app on a phone's home screen and the script that registers
// its worker), is left out. Every file that index.html names must be one
// of the site's files that the build lists, the list its worker keeps.
//
//   node single_page.js <site folder> <page to write> <site's file>...
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, output, ...listed] = process.argv.slice(2);
if (!site || !output || listed.length === 0) {
  console.error('usage: node single_page.js <site folder> <page to write> <site\'s file>...');
  process.exit(2);
}

function expectListed(name) {
  if (!listed.includes(name)) {
    throw new Error(`index.html names ${name}, which is not among the site's files`);
  }
}

const read = (name) => {
  expectListed(name);
  return fs.readFileSync(path.join(site, name), 'utf8');
};

const servedOnly = [
  /<link rel="(?:manifest|apple-touch-icon)" href="(?<file>[^"]+)">\n/g,
  /<meta name="(?:mobile-web-app-capable|apple-mobile-web-app-[a-z-]+)" content="[^"]*">\n/g,
  /<script defer src="(?<file>web_app\.js)"><\/script>\n/g,
];

// A file's text as the content of an element: a source map named at its
// end would be another file, and "</" could end the element early.
function inlined(text, element) {
  return text.replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n')
      .replace(/\/\*# sourceMappingURL=\S+ \*\/\s*$/, '\n')
      .replaceAll(`</${element}`, `<\\/${element}`);
}

const scripts = [];
function script(text) {
  scripts.push(`'sha256-${crypto.createHash('sha256').update(text).digest('base64')}'`);
  return `<script>${text}</script>`;
}

expectListed('tarih_sorgu.wasm');
const wasm = fs.readFileSync(path.join(site, 'tarih_sorgu.wasm')).toString('base64');
const embedding = `window.tarihSorguWasm = function () {
  const text = atob('${wasm}');
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};`;

let page = read('index.html');
for (const pattern of servedOnly) {
  for (const tag of page.matchAll(pattern)) {
    if (tag.groups) {
      expectListed(tag.groups.file);
    }
  }
  page = page.replace(pattern, '');
}
page = page.replace(/<link rel="stylesheet" href="([^"]+)">/g,
                    (_, name) => `<style>${inlined(read(name), 'style')}</style>`);
page = page.replace(/<script(?: defer)? src="([^"]+)"><\/script>/g, (_, name) => {
  const inline = script(inlined(read(name), 'script'));
  return name === 'tarih_sorgu.js' ? `${script(embedding)}\n${inline}` : inline;
});
// Nothing to fetch, not even from its own folder.
const policy = `default-src 'none'; script-src ${scripts.join(' ')} 'wasm-unsafe-eval'; ` +
               `style-src 'unsafe-inline'; img-src data:`;
page = page.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
                    `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
if (/<(script|link)[^>]+(src|href)="(?!data:)/.test(page)) {
  throw new Error('the page still names a file of the site');
}
// xterm.js's licence goes with its code.
const licence = read('xterm.LICENSE.txt').replaceAll('--', '- -').trim();
page = page.replace('<head>', `<head>\n<!-- xterm.js, inside this page:\n${licence}\n-->`);
fs.writeFileSync(output, page);
