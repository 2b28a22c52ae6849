// The page's Lighthouse scores in Lighthouse's default mobile conditions
// (a phone's screen, simulated slow 4G and a 4x slower processor), from its
// command line with the chromium that CHROME_PATH names. Accessibility,
// best practices and SEO are deterministic audits and must each be 100;
// performance is timed, and on a shared machine it is a figure, not a gate.
// The layout shift, measured rather than timed, must be 0: the terminal's
// box has its size from the first paint. Used by measure.js.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {median} = require('./median.js');

const categories = [
  {id: 'performance', title: 'performance', gate: false},
  {id: 'accessibility', title: 'accessibility', gate: true},
  {id: 'best-practices', title: 'best practices', gate: true},
  {id: 'seo', title: 'SEO', gate: true},
];
const target = 100;
const runTimeout = 120000; // ms, one audit with its browser

const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;

// The browser's flags: headless, and nothing that reaches out to the
// network on its own. Its sandbox needs a user other than root.
function chromeFlags() {
  const flags = ['--headless', '--disable-background-networking', '--disable-component-update',
                 '--no-first-run', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags.join(' ');
}

// One audit of the page: Lighthouse's report as an object. The browser is
// a process group of its own, which Lighthouse ends on SIGTERM (and on the
// SIGINT of a Ctrl-C, which reaches it in the bench's group); SIGKILL
// would leave the browser running.
function auditOnce(cli, url) {
  const args = [cli, url, '--quiet', '--no-enable-error-reporting', '--output=json', '--output-path=stdout',
                `--only-categories=${categories.map((c) => c.id).join(',')}`, `--chrome-flags=${chromeFlags()}`];
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(process.execPath, args, {stdio: ['ignore', 'pipe', 'pipe']});
    const report = [];
    let errors = '';
    child.stdout.on('data', (chunk) => { report.push(chunk); });
    child.stderr.on('data', (chunk) => { errors += chunk; });
    const timer = setTimeout(() => {
      errors += `\n(stopped after ${runTimeout / 1000} s)`;
      child.kill('SIGTERM');
    }, runTimeout);
    child.on('error', reject);
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      if (code !== 0) {
        reject(new Error(`lighthouse ended with ${code ?? signal}:\n${errors.trim()}`));
        return;
      }
      try {
        resolve(JSON.parse(Buffer.concat(report).toString('utf8')));
      } catch (error) {
        reject(error);
      }
    });
  });
}

// The audits of a category that did not get full marks, for a score below
// target.
function shortfalls(report, category) {
  return report.categories[category].auditRefs
      .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
      .map((ref) => report.audits[ref.id]);
}

// Runs the audit `runs` times; prints each category's score (the median
// of the runs for performance, the lowest for the others), first
// contentful paint and time to interactive. Returns whether every gate met.
async function lighthouseFigures(packages, url, runs) {
  if (!process.env.CHROME_PATH) throw new Error('CHROME_PATH does not name a chromium');
  const manifest = JSON.parse(fs.readFileSync(path.join(packages, 'node_modules/lighthouse/package.json'), 'utf8'));
  const cli = path.join(packages, 'node_modules/lighthouse', manifest.bin.lighthouse);
  const reports = [];
  for (let run = 0; run < runs; ++run) reports.push(await auditOnce(cli, url));
  const settings = reports[0].configSettings;
  const throttling = settings.throttling;
  console.log(`Lighthouse ${manifest.version}, ${runs} run${runs === 1 ? '' : 's'}, ${settings.formFactor}: ` +
              `a ${settings.screenEmulation.width}x${settings.screenEmulation.height} screen; throttling ${settings.throttlingMethod}: ` +
              `${(throttling.throughputKbps / 1000).toFixed(1)} Mbit/s, ${throttling.rttMs} ms round trips, processor ${throttling.cpuSlowdownMultiplier}x slower:`);
  let ok = true;
  for (const category of categories) {
    const scores = reports.map((report) => report.categories[category.id].score);
    if (scores.some((score) => score === null)) {
      const failure = reports.find((report) => report.runtimeError)?.runtimeError;
      console.log(`  ${category.title.padEnd(15)} no score${failure ? `: ${failure.code} ${failure.message}` : ''}`);
      ok = false;
      continue;
    }
    const percent = scores.map((score) => Math.round(score * 100));
    const range = runs > 1 ? ` (${Math.min(...percent)} to ${Math.max(...percent)})` : '';
    if (!category.gate) {
      console.log(`  ${category.title.padEnd(15)} ${String(median(percent)).padStart(3)}${range}; target ${target}, timed on a shared machine: a figure`);
      // What keeps it below the target, from the first run: each metric
      // that scored under full marks, with its value.
      const below = shortfalls(reports[0], category.id)
          .map((audit) => `${audit.id} ${audit.displayValue} (${Math.round(audit.score * 100)})`);
      if (below.length > 0) console.log(`    below full marks: ${below.join(', ')}`);
      continue;
    }
    const lowest = Math.min(...percent);
    const met = lowest >= target;
    console.log(`  ${category.title.padEnd(15)} ${String(lowest).padStart(3)}${runs > 1 ? ', the lowest of the runs' : ''}; target ${target}: ${met ? 'met' : 'NOT MET'}`);
    if (!met) {
      const missed = new Set(reports.flatMap((report) => shortfalls(report, category.id)
                                                 .map((audit) => `${audit.id} (${audit.title})`)));
      console.log(`    not passed: ${[...missed].join(', ')}`);
    }
    ok = met && ok;
  }
  const metric = (id) => median(reports.map((report) => report.audits[id].numericValue));
  console.log(`  first contentful paint ${seconds(metric('first-contentful-paint'))}, ` +
              `time to interactive ${seconds(metric('interactive'))}${runs > 1 ? ' (medians)' : ''}`);
  const shift = Math.max(...reports.map((report) => report.audits['cumulative-layout-shift'].numericValue));
  console.log(`  layout shift ${shift.toFixed(3)}${runs > 1 ? ', the largest of the runs' : ''}; ` +
              `target 0: ${shift === 0 ? 'met' : 'NOT MET'}`);
  ok = shift === 0 && ok;
  // The figures hold for a site served compressed: no text file came
  // without a Content-Encoding where gzip would have saved a tenth.
  const uncompressed = new Set(reports.flatMap((report) => report.audits['uses-text-compression'].details?.items ?? [])
                                   .map((item) => path.basename(new URL(item.url).pathname)));
  const transfer = median(reports.map((report) => report.audits['total-byte-weight'].numericValue));
  console.log(`  the site came compressed, ${(transfer / 1024).toFixed(0)} KiB in all: ` +
              `${uncompressed.size === 0 ? 'met' : `NOT MET (uncompressed: ${[...uncompressed].join(', ')})`}`);
  return ok && uncompressed.size === 0;
}

module.exports = {lighthouseFigures};
