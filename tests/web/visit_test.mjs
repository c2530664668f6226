// The game page's first visit over http, in Debian's chromium driven by
// playwright-core: what the first visit downloads (START's and the duel
// window's files at once, a piece of music only once it is played, the
// onlookers' page only once it is opened), and what plays offline after it:
// everything heard, and a piece never heard is silent without a failure.
// A new version of the site keeps the pieces already heard.
//
//   node visit_test.mjs --page DIR --out DIR [--chromium EXE]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { check, finish, launchBrowser, parseArgs, report, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --out DIR [--chromium EXE]', ['page', 'out'], ['page', 'out']);
const music = (f) => /^sound\/.+\.mid\.js$/.test(f);
const onlookers = new Set(['index.html', 'page.js', 'style.css', 'judge.js']);

// ---- a plain static server that counts what it sends ----------------------------------------
const served = [];  // { file, bytes }
let newVersion = false;  // serves the service worker as a later version of the site would
const server = http.createServer((req, res) => {
  const file = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\//, '');
  const p = path.join(args.page, file);
  if (!p.startsWith(args.page + path.sep) || !fs.existsSync(p) || fs.statSync(p).isDirectory()) { res.writeHead(404); res.end(); return; }
  const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' }[path.extname(p)] || 'application/octet-stream';
  let body = fs.readFileSync(p);
  if (newVersion && file === 'service-worker.js') body = Buffer.from(body.toString().replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
  served.push({ file, bytes: body.length });
  res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
  res.end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await launchBrowser(args, { autoplay: true });
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  watchErrors(page);
  const ready = () => page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && window.kolmarPending() === 0, null, { timeout: 30000 });
  // The piece playing once the page may sound (a click is the player's first gesture).
  const playing = async () => {
    await page.mouse.click(2, 2);
    return page.waitForFunction(() => window.KolmarSound.debug.music && window.KolmarSound.debug.music.name, null, { timeout: 15000 })
      .then((h) => h.jsonValue()).catch(() => null);
  };
  const kept = () => page.evaluate(async () => {
    const c = await caches.open('kolmar5-kept');
    return (await c.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, '').replace(/\?.*/, '')).sort();
  });

  // ---- the first visit ------------------------------------------------------------------------
  await page.goto(base + 'play.html');
  await ready();
  const startPiece = await playing();
  check(!!startPiece, 'START plays its music on the first visit', startPiece);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Installed, in charge of the page, START's piece kept.
  await page.waitForFunction(async () => navigator.serviceWorker.controller !== null
    && (await (await caches.open('kolmar5-kept')).keys()).length > 0, null, { timeout: 30000 }).catch(() => {});
  const site = fs.readdirSync(args.page, { recursive: true }).filter((f) => fs.statSync(path.join(args.page, f)).isFile());
  const siteBytes = site.reduce((n, f) => n + fs.statSync(path.join(args.page, f)).size, 0);
  const fetched = new Map();
  for (const s of served) fetched.set(s.file, s.bytes);
  const bytes = [...fetched.values()].reduce((n, b) => n + b, 0);
  const pieces = [...fetched.keys()].filter(music);
  check(pieces.length === 1 && pieces[0] === `sound/${startPiece}.js`, 'the first visit fetches the music of START alone', pieces.join(' '));
  check(![...fetched.keys()].some((f) => onlookers.has(f)), "the first visit does not fetch the onlookers' page",
    [...fetched.keys()].filter((f) => onlookers.has(f)).join(' '));
  const missing = site.filter((f) => !music(f) && !onlookers.has(f) && f !== 'service-worker.js' && !fetched.has(f));
  check(missing.length === 0, "the first visit fetches every file of START and of the duel window", missing.join(' '));
  check((await kept()).join() === `sound/${startPiece}.js`, 'the music heard is kept', (await kept()).join());
  const sent = served.reduce((n, x) => n + x.bytes, 0);
  report.push(`first visit: ${fetched.size} of ${site.length} files, ${(bytes / 1e6).toFixed(2)} of ${(siteBytes / 1e6).toFixed(2)} MB`
    + ` (music: ${pieces.length} piece of ${site.filter(music).length}); ${served.length} requests, ${(sent / 1e6).toFixed(2)} MB sent`
    + ' (the page\'s own load, then the worker\'s past the HTTP cache)');

  // ---- offline: what was heard plays, what was not is silent -----------------------------------
  await context.setOffline(true);
  await page.reload();
  await ready();
  check(await playing() === startPiece, 'offline, START plays the music heard before');
  // Another piece, as the duel window asks for its own: never heard, so silent.
  const other = site.filter(music).map((f) => f.slice('sound/'.length, -'.js'.length)).find((n) => n !== startPiece);
  await page.evaluate((n) => window.KolmarSound.playMusic(n), other);
  // Its script has come and gone (not left waiting), and handed over no piece.
  const gone = await page.waitForFunction(() => !document.querySelector('script[src*="sound/"]'), null, { timeout: 10000 }).then(() => true, () => false);
  await page.waitForTimeout(500);
  check(gone && await page.evaluate(() => window.KolmarSound.debug.music) === null, `offline, a piece never heard (${other}) is silent, without a failure`);
  await page.evaluate((n) => window.KolmarSound.playMusic(n), startPiece);
  check(await playing() === startPiece, 'and the one heard plays again');
  await context.setOffline(false);

  // ---- a new version of the site keeps what was heard -----------------------------------------
  newVersion = true;
  served.length = 0;
  await page.goto(base + 'play.html');
  await ready();
  if (process.env.KOLMAR_TEST_VERBOSE) console.log('before', await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); return [r.installing, r.waiting, r.active].map((w) => w && w.state).join(); }));
  await page.evaluate(async () => { await (await navigator.serviceWorker.getRegistration()).update(); });
  for (let t = 0; t < 300; t += 1) {
    const keys = await page.evaluate(() => caches.keys());
    if (process.env.KOLMAR_TEST_VERBOSE) console.log(keys.join(), await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); return [r.installing, r.waiting, r.active].map((w) => w && w.state).join(); }));
    if (keys.some((k) => k.endsWith('-next')) && keys.filter((k) => k !== 'kolmar5-kept').length === 1) break;
    await page.waitForTimeout(100);
  }
  check((await page.evaluate(() => caches.keys())).filter((k) => k !== 'kolmar5-kept').every((k) => k.endsWith('-next')),
    'a new version replaces the old files', (await page.evaluate(() => caches.keys())).join());
  check((await kept()).includes(`sound/${startPiece}.js`), 'and keeps the music heard', (await kept()).join());
  check(!served.some((s) => music(s.file)), 'without fetching it again', served.filter((s) => music(s.file)).map((s) => s.file).join());
  await context.close();
} catch (e) {
  check(false, 'the test runs to its end', e.stack);
} finally {
  await browser.close();
  server.close();
}
finish({ reportFile: path.join(args.out, 'report.txt') });
