// The onlookers' page in a real browser: Debian's chromium, headless, driven
// by playwright-core, loads the page from file://. A table of chat logs
// (written by kolmar-sim, then spoilt the ways real logs are) goes through
// kolmar-replay --chat --json and through the page, dropped as a file; both
// must give each log's verdict. A 20 MB log and a binary file must be
// answered within their progress, the page staying responsive (the longest
// task on its main thread is reported). Screenshots at desktop and phone
// size go to the output folder.
//
//   node page_test.mjs --page DIR --replay EXE --sim EXE --out DIR [--chromium EXE]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, launchBrowser, parseArgs, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --replay EXE --sim EXE --out DIR [--chromium EXE]',
  ['page', 'replay', 'sim', 'out'], ['page', 'out']);
const began = Date.now();

// ---- the logs ----------------------------------------------------------------
function run(exe, argv) {
  try {
    return { status: 0, out: execFileSync(exe, argv, { maxBuffer: 256 << 20, stdio: ['ignore', 'pipe', 'pipe'] }) };
  } catch (e) {
    if (typeof e.status !== 'number') throw e;
    return { status: e.status, out: e.stdout };
  }
}
const sim = (...a) => run(args.sim, a).out;
const lines = (buf) => buf.toString('utf8').split('\n');
const joined = (ls) => Buffer.from(ls.join('\n'), 'utf8');
// The line of the first post of a kind, and a change to it.
function editFirst(buf, re, change) {
  const ls = lines(buf);
  const i = ls.findIndex((l) => re.test(l));
  ls[i] = change(ls[i]);
  return joined(ls);
}
// An ID's number (not the check after a set ID) plus 2^32.
const plus2to32 = (l) => l.replace(/([IＩ][DＤ]：)(-?\d+)/, (m, label, n) => label + String(BigInt(n) + 4294967296n));
// The speakers renamed (seed 4711 writes "[hh:mm] name: text").
const renamed = (buf, names) => joined(lines(buf).map((l) => l.replace(/^(\[\d\d:\d\d\] )(はなこ|Ryo): /, (m, t, n) => `${t}${names[n]}: `)));
// The last set ID one off (in whatever form its line is): the log parts on
// that line, whose number is kept with the log.
function spoilSetId(buf) {
  const ls = lines(buf);
  for (let i = ls.length - 1; i >= 0; i -= 1) {
    const m = ls[i].match(/^(.*セットID：-?\d*)(\d)((?:／照合：\d+)?\D*)$/);
    if (m) {
      ls[i] = m[1] + String((Number(m[2]) + 1) % 10) + m[3];
      const out = joined(ls);
      out.partsLine = i + 1;
      return out;
    }
  }
  return joined(ls);
}
// The check after the last set ID one off.
function spoilCheck(buf) {
  const ls = lines(buf);
  for (let i = ls.length - 1; i >= 0; i -= 1) {
    const m = ls[i].match(/^(.*セットID：-?\d+／照合：\d*)(\d)(\D*)$/);
    if (m) {
      ls[i] = m[1] + String((Number(m[2]) + 1) % 10) + m[3];
      return joined(ls);
    }
  }
  return joined(ls);
}
function randomBytes(n, seed) {
  const b = Buffer.alloc(n);
  let x = seed;
  for (let i = 0; i < n; i += 1) {
    x = (x * 1103515245 + 12345) >>> 0;
    b[i] = x >>> 24;
  }
  return b;
}
// An evening's room padded with chatter to the size asked for.
function bigRoom(bytes) {
  const room = sim('--room', '1', '--duels', '200');
  const chatter = Buffer.from('[23:59] 観戦者A: がんばれー、いい勝負だね。次はどっちが勝つかな？\n'.repeat(1000), 'utf8');
  const parts = [room];
  for (let size = room.length; size < bytes; size += chatter.length) parts.push(chatter);
  return Buffer.concat(parts);
}

const base = sim('--room', '4711');
const utf8Room = sim('--room', '5');
const cases = [
  { name: 'clean-cp932', bytes: sim('--room', '5', '--cp932'), verdict: 'clean' },
  { name: 'doctored', bytes: spoilSetId(base), verdict: 'contradiction', parts: true },
  { name: 'forty-turns', bytes: sim('--room', '1', '--turns', '40'), verdict: 'clean' },
  { name: 'bystander-byte', bytes: Buffer.concat([utf8Room, Buffer.from('[05:00] guest: \xff\n', 'latin1')]), verdict: 'clean' },
  { name: 'cut-in-a-character', bytes: Buffer.concat([base, Buffer.from('[05:00] guest: おやすみ', 'utf8')]).subarray(0, -2), verdict: 'clean' },
  { name: 'bystander-nul', bytes: Buffer.concat([base, Buffer.from('[05:00] guest: a\0b\n', 'latin1')]), verdict: 'clean' },
  { name: 'lone-cr', bytes: Buffer.from(base.toString('utf8').replaceAll('\n', '\r'), 'utf8'), verdict: 'clean' },
  { name: 'cr-among-crlf', bytes: Buffer.from(base.toString('utf8').replaceAll('\n', '\r\n').replace('\r\n', '\r'), 'utf8'), verdict: 'clean' },
  { name: 'names-brackets', bytes: renamed(base, { はなこ: 'Ryo [JP]', Ryo: '<きみ>' }), verdict: 'clean', challenger: 'きみ' },
  { name: 'names-words', bytes: renamed(base, { はなこ: '[JP] 戦士ケン', Ryo: 'BNK48' }), verdict: 'clean', challenger: 'BNK48' },
  { name: 'names-long-digits', bytes: renamed(base, { はなこ: '2024', Ryo: '検証班：とても長い名前の人'.padEnd(40, 'あ') }), verdict: 'clean',
    challenger: '検証班:とても長い名前の人'.padEnd(40, 'あ') },
  { name: 'id-plus-2-32', bytes: editFirst(base, /検証ＩＤ：/, plus2to32), verdict: 'contradiction', parts: true },
  { name: 'id-40-digits', bytes: editFirst(base, /検証ＩＤ：/, (l) => l.replace(/：.*$/, `：${'1234567890'.repeat(4)}`)), verdict: 'contradiction', parts: true },
  { name: 'id-leading-zeros', bytes: editFirst(base, /検証ＩＤ：/, (l) => l.replace('：-', '：-00').replace(/：(\d)/, '：00$1')), verdict: 'contradiction', parts: true },
  { name: 'set-id-plus-2-32', bytes: editFirst(base, /セットID：/, plus2to32), verdict: 'contradiction', parts: true },
  { name: 'refused-number', bytes: editFirst(base, /: \d{5}$/, (l) => l.replace(/\d$/, '6')), verdict: 'contradiction', parts: true },
  // Players who mistyped numbers and went back: the numbers whose checks
  // differ are told and the turns posted again take their place.
  { name: 'went-back', bytes: sim('--room', '1', '--duels', '6', '--typos', '0.3'), verdict: 'clean', duels: 6 },
  { name: 'set-id-check', bytes: spoilCheck(base), verdict: 'contradiction', parts: true },
  { name: 'binary-1mb', bytes: randomBytes(1 << 20, 7), verdict: 'unreadable', big: true },
  { name: 'room-20mb', bytes: bigRoom(20e6), verdict: 'clean', big: true },
  { name: 'room-5000-duels', bytes: sim('--room', '1', '--duels', '5000'), verdict: 'clean', big: true },
];
// The room as each chat app saves or copies it: one duel clean, the same duel
// with its last set ID one off parting on that line, an evening clean.
const apps = ['line', 'discord-export', 'discord-copy', 'weechat', 'hexchat', 'irssi', 'mirc'];
for (const app of apps) {
  const one = sim('--room', '4711', '--app', app);
  const doctored = spoilSetId(one);
  cases.push({ name: `${app}-clean`, bytes: one, verdict: 'clean', form: app },
    { name: `${app}-doctored`, bytes: doctored, verdict: 'contradiction', parts: true, line: doctored.partsLine, form: app },
    { name: `${app}-evening`, bytes: sim('--room', '30', '--duels', '6', '--app', app), verdict: 'clean', form: app, duels: 6 });
}
for (const c of cases) {
  c.file = path.join(args.out, `${c.name}.txt`);
  fs.writeFileSync(c.file, c.bytes);
  const r = run(args.replay, ['--chat', '--json', c.file]);
  c.cli = JSON.parse(r.out.toString('utf8'));
  c.status = r.status;
  const want = { clean: 0, contradiction: 1 }[c.verdict] ?? 2;
  const challenger = c.cli.duels && c.cli.duels[0] && c.cli.duels[0].players ? c.cli.duels[0].players[0].name : null;
  const parts = c.parts && c.cli.duels[0].partsAt ? c.cli.duels[0].partsAt.line : 0;
  check(c.cli.verdict === c.verdict && c.status === want && c.cli.exitStatus === want &&
    (!c.challenger || challenger === c.challenger) && (!c.parts || (parts > 0 && (!c.line || parts === c.line))) &&
    (!c.form || c.cli.log.form === c.form) && (!c.duels || c.cli.duels.length === c.duels),
  `kolmar-replay: ${c.name} is ${c.verdict}${c.line ? ` at line ${c.line}` : ''}`,
  `${c.cli.verdict} ${c.status} ${challenger} ${parts} ${c.cli.log && c.cli.log.form} ${c.cli.headline}`);
}
// The command line's refusals: each one JSON object with its verdict.
{
  const huge = path.join(args.out, 'over-the-cap.txt');
  fs.writeFileSync(huge, '');
  fs.truncateSync(huge, (64 << 20) + 1);
  for (const [what, file] of [['a folder', args.out], ['a missing file', path.join(args.out, 'none.txt')], ['a log over the cap', huge]]) {
    const r = run(args.replay, ['--chat', '--json', file]);
    let j = {};
    try { j = JSON.parse(r.out.toString('utf8')); } catch (e) { j = { parseError: String(e) }; }
    check(r.status === 2 && j.verdict === 'unreadable' && j.exitStatus === 2 && j.headline, `kolmar-replay: ${what} is refused in one JSON object`,
      r.out.toString('utf8').slice(0, 300));
  }
  cases.push({ name: 'over-the-cap', file: huge, verdict: 'unreadable', big: true, cli: null });
}

// ---- the page ----------------------------------------------------------------
const browser = await launchBrowser(args);
const pageErrors = [];
async function openPage(options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  watchErrors(page, { into: pageErrors });
  // The longest task on the main thread, from the start.
  await page.addInitScript(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longestTask = Math.max(window.longestTask, e.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(pathToFileURL(path.join(args.page, 'index.html')).href);
  await page.waitForFunction(() => window.kolmarPage && window.kolmarPage.ready, null, { timeout: 60000 });
  return page;
}

// A drop of a file on the drop area, as a user's mouse makes it: the file
// comes from a file input of the test's own, the drop is a real event.
async function drop(page, file) {
  await page.evaluate(() => {
    window.kolmarPage.progress = [];
    if (!document.getElementById('test-files')) {
      const input = document.createElement('input');
      input.type = 'file';
      input.id = 'test-files';
      input.hidden = true;
      document.body.appendChild(input);
    }
  });
  await page.setInputFiles('#test-files', file);
  const started = Date.now();
  await page.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(document.getElementById('test-files').files[0]);
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => window.kolmarPage.last !== null, null, { timeout: 180000 });
  return Date.now() - started;
}
const shown = (page) => page.evaluate(() => {
  const v = document.getElementById('verdict');
  const windows = [...document.querySelectorAll('#windows .window')].map((w) =>
    [...w.querySelectorAll('.unit')].map((u) => ({ name: u.dataset.name, card: +u.dataset.card, hp: +u.dataset.hp,
      mp: +u.dataset.mp, badStatus: +u.dataset.badStatus, goodStatus: +u.dataset.goodStatus })));
  const step = document.getElementById('step');
  return { verdict: v.dataset.verdict, partsLine: v.dataset.partsLine ? +v.dataset.partsLine : null, text: v.textContent,
    atLastStep: step.value === step.max, windows, ms: window.kolmarPage.last.ms, progress: window.kolmarPage.progress.length,
    file: document.getElementById('file-info').textContent, box: document.getElementById('log').value.length,
    picker: getComputedStyle(document.getElementById('duel-picker')).display !== 'none',
    duels: (window.kolmarPage.last.json.duels || []).length };
});
const sameUnits = (pageUnits, cliUnits) => JSON.stringify(pageUnits) === JSON.stringify(cliUnits.map((u) => ({
  name: u.name, card: u.card, hp: u.hp, mp: u.mp, badStatus: u.badStatus, goodStatus: u.goodStatus })));

const page = await openPage({ viewport: { width: 1280, height: 900 } });
for (const c of cases) {
  const ms = await drop(page, c.file);
  const p = await shown(page);
  const cliParts = c.cli && c.cli.duels && c.cli.duels.find((d) => d.verdict === 'contradiction');
  check(p.verdict === c.verdict && (!c.cli || p.verdict === c.cli.verdict) &&
    (!c.parts || (cliParts && p.partsLine === cliParts.partsAt.line)) && p.box === 0 && p.file.startsWith(path.basename(c.file)),
  `page: ${c.name} is ${c.verdict}${c.big ? ` (${ms} ms, ${p.progress} progress reports)` : ''}`,
  `${p.verdict} ${p.partsLine}: ${p.text} [${p.file}]`);
  if (c.name === 'room-20mb') check(p.progress > 0, 'page: the 20 MB log shows its progress while judged');
  if (c.duels) {
    // The evening's last duel, judged again from where it starts when shown.
    await page.click(`#duels button[data-index="${c.duels - 1}"]`);
    await page.waitForFunction((n) => document.getElementById('duel-summary').textContent.startsWith(`デュエル${n}`) &&
      document.querySelectorAll('#windows .window').length === 2, c.duels);
    const steps = await page.evaluate(() => Number(document.getElementById('step').max));
    check(p.duels === c.duels && steps > 1, `page: ${c.name} holds ${c.duels} duels, the last one shown step by step`, `${p.duels} ${steps}`);
  }
  if (c.name === 'clean-cp932') {
    const duel = c.cli.duels[0];
    check(p.atLastStep && p.windows.length === 2 && !p.picker, 'page: both windows at the last step, no duel picker for one duel');
    for (let k = 0; k < 2; k += 1)
      check(sameUnits(p.windows[k] || [], duel.players[k].units), `page: final units of the ${k ? 'acceptor' : 'requester'}'s window equal kolmar-replay's`);
    check(p.text.includes(duel.winner.label), `page: the verdict says who won (${duel.winner.label})`, p.text);
    // The same font family as the game.
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#verdict .word' });
    await cdp.send('CSS.enable');
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    const families = fonts.map((f) => f.familyName);
    check(families.some((f) => /IPAP?Gothic|IPAP?ゴシック|MS PGothic|ＭＳ Ｐゴシック/.test(f)), `page: Japanese text in the game's font (${families.join(', ')})`);
    await page.screenshot({ path: path.join(args.out, 'desktop-clean-end.png'), fullPage: true });
    await page.evaluate(() => { const s = document.getElementById('step'); s.value = 1; s.dispatchEvent(new Event('input')); });
    const label = await page.evaluate(() => [document.getElementById('step-label').textContent,
      document.querySelector('#windows .window .turn').textContent]);
    check(label[0].includes(label[1]), `page: the step label names the windows' turn (${label[0]})`);
    await page.screenshot({ path: path.join(args.out, 'desktop-clean-turn1.png'), fullPage: true });
  }
  if (c.name === 'doctored') await page.screenshot({ path: path.join(args.out, 'desktop-doctored.png'), fullPage: true });
  if (c.name === 'forty-turns') console.log(`timing  a ${c.cli.duels.length}-duel log of 40 turns judged in the browser's worker: ${p.ms.toFixed(1)} ms`);
  if (c.big && c.cli) console.log(`timing  ${c.name} judged in the worker in ${p.ms.toFixed(0)} ms, answered ${ms} ms after the drop`);
  if (c.name === 'room-5000-duels') {
    await page.fill('#duel-number', '4321');
    await page.dispatchEvent('#duel-number', 'change');
    await page.waitForFunction(() => document.getElementById('duel-summary').textContent.startsWith('デュエル4321'));
    check((await shown(page)).picker, 'page: a duel far into an evening of 5,000 is shown with its steps');
    await page.screenshot({ path: path.join(args.out, 'desktop-evening.png') });
  }
}
// A copy from the Discord window pasted into the box: judged as it is pasted,
// the same verdict as kolmar-replay's.
{
  const copy = sim('--room', '4711', '--app', 'discord-copy').toString('utf8');
  const copied = path.join(args.out, 'discord-copy-pasted.txt');
  fs.writeFileSync(copied, copy);
  const cli = JSON.parse(run(args.replay, ['--chat', '--json', copied]).out.toString('utf8'));
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(async (text) => {
    window.kolmarPage.last = null;
    document.getElementById('log').value = '';
    await navigator.clipboard.writeText(text);
  }, copy);
  await page.focus('#log');
  await page.keyboard.press('Control+V');
  await page.waitForFunction(() => window.kolmarPage.last !== null, null, { timeout: 60000 });
  const p = await shown(page);
  check(p.verdict === 'clean' && p.verdict === cli.verdict && p.box === copy.length && p.file === '',
    'page: a copy from the Discord window pasted into the box is judged clean', `${p.verdict} ${p.box}/${copy.length} [${p.file}]`);
  const summary = await page.evaluate(() => document.getElementById('timing').textContent);
  check(summary.includes(cli.log.formLabel), `page: it says the log was read as ${cli.log.formLabel}`, summary);
  await page.screenshot({ path: path.join(args.out, 'desktop-discord-copy-pasted.png'), fullPage: true });
}
const longest = await page.evaluate(() => window.longestTask);
console.log(`timing  longest task on the page's main thread: ${longest ? `${longest.toFixed(0)} ms` : 'none of 50 ms or more'}`);
check(longest < 1000, 'page: the main thread is never blocked for a second');

// A phone: no sideways scroll, every text in Japanese.
const phone = await openPage({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
await drop(phone, cases[1].file);
const layout = await phone.evaluate(() => ({ width: document.documentElement.scrollWidth, inner: window.innerWidth,
  cell: Math.min(...[...document.querySelectorAll('#ids td')].map((td) => td.getBoundingClientRect().width)) }));
check(layout.width <= layout.inner, `phone: the page is ${layout.width} px wide in a ${layout.inner} px screen`);
check(layout.cell > 150, `phone: the ID table's cells are readable (${layout.cell.toFixed(0)} px at the narrowest)`);
await phone.screenshot({ path: path.join(args.out, 'phone-doctored.png'), fullPage: true });
await drop(phone, cases[0].file);
await phone.screenshot({ path: path.join(args.out, 'phone-clean-end.png'), fullPage: true });
// The page's own words (the log's names and quoted lines, and the game's
// messages, aside) are Japanese, the replay's reasons too.
await drop(phone, cases.find((c) => c.name === 'refused-number').file);
await phone.screenshot({ path: path.join(args.out, 'phone-refused-number.png'), fullPage: true });
const english = await phone.evaluate(() => {
  const parts = ['verdict', 'duel-summary', 'step-label', 'timing', 'ids'].map((id) => document.getElementById(id).innerText);
  for (const li of document.querySelectorAll('#notes li')) parts.push(li.innerText);
  for (const w of document.querySelectorAll('#windows .window')) parts.push(w.querySelector('.owner').innerText);
  const text = parts.join('\n').replace(/「[^」]*」/g, '').replace(/Ryo|はなこ|UTF-8|CP932|BN|ms|MiB|MB|No\./g, '');
  return (text.match(/[A-Za-z]{3,}/g) || []).slice(0, 10);
});
check(english.length === 0, 'phone: no English in what the page says', english.join(' '));

let bytes = 0, files = 0;
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const f = path.join(dir, e.name);
    if (e.isDirectory()) walk(f);
    else { bytes += fs.statSync(f).size; files += 1; }
  }
};
walk(args.page);
console.log(`size    the page: ${bytes} bytes in ${files} files (${(bytes / 1048576).toFixed(2)} MiB)`);
check(pageErrors.length === 0, 'page: no script errors', pageErrors.join('\n        '));
await browser.close();
for (const c of cases) if (c.big) fs.rmSync(c.file, { force: true });
console.log(`timing  the browser test took ${((Date.now() - began) / 1000).toFixed(1)} s`);
finish({ note: `screenshots in ${args.out}` });
