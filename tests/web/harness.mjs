// What every browser test of the pages shares: its arguments, its checks and
// their outcome, the count of a page's script and console errors, and the
// browser (Debian's chromium, headless, driven by playwright-core).

import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

let failures = 0;
export const report = [];  // lines printed as `report  ...` at the end

// `--name value` pairs; a missing one of `need` ends the test with the usage
// line. `dirs` are made absolute; the output folder --out is made.
export function parseArgs(usage, need, dirs = []) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  for (const n of need) {
    if (!args[n]) {
      console.error(`usage: node ${path.basename(process.argv[1])} ${usage} (missing --${n})`);
      process.exit(2);
    }
  }
  for (const k of dirs) args[k] = path.resolve(args[k]);
  if (args.out) fs.mkdirSync(args.out, { recursive: true });
  return args;
}

export function check(ok, what, detail) {
  const shown = detail !== undefined && detail !== null && detail !== '';
  console.log(ok ? `ok      ${what}` : `FAILED  ${what}${shown ? `\n        ${detail}` : ''}`);
  if (!ok) failures += 1;
  return ok;
}

export const failed = () => failures;

// A page's script errors and console errors: each a failed check as it comes
// (named after `label`), or kept in `into` for a test that checks them at its
// end. `aside(message)` true keeps a console error out of both, for a test
// that looks at such messages itself.
export function watchErrors(page, { label = '', into = null, aside = () => false } = {}) {
  const named = (what) => (label ? `${label}: ${what}` : what);
  const fail = (what, text) => (into ? into.push(text) : check(false, named(what), text));
  page.on('pageerror', (e) => fail('no script error', String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' && !aside(m)) fail('no error in the console', m.text());
  });
}

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const p = path.join(dir || '.', name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch { /* not here */ }
  }
  throw new Error(`${name} is not on PATH; give its path with --chromium`);
}

// Chromium refuses its sandbox to root (CI runs as root); any other user
// keeps it. `autoplay` lets a page sound before the player's first gesture.
export function launchBrowser(args, { autoplay = false } = {}) {
  const root = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: args.chromium || onPath('chromium'),
    headless: true,
    chromiumSandbox: !root,
    args: [...(root ? ['--no-sandbox'] : []), ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : [])],
  });
}

// Prints the report (and writes it to `reportFile`), the outcome with `note`
// after it, and exits: 1 when a check failed.
export function finish({ reportFile, note } = {}) {
  for (const r of report) console.log(`report  ${r}`);
  if (reportFile) fs.writeFileSync(reportFile, report.join('\n') + '\n');
  const outcome = failures ? `${failures} FAILED` : 'all passed';
  console.log(note ? `${outcome}; ${note}` : outcome);
  process.exit(failures ? 1 : 0);
}
