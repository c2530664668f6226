// The onlookers' page in a real browser: headless Chromium, driven over the
// DevTools protocol on a pipe (no other tool needed), loads the page from
// file://, gets chat logs written by kolmar-sim dropped onto it, and must
// show the verdict and the final units that kolmar-replay --chat --json
// gives for the same logs. Reports the judge's time for a 40-turn log and
// the page's size, and leaves screenshots in the output folder.
//
//   node page_test.mjs --page DIR --replay EXE --sim EXE --out DIR

import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['page', 'replay', 'sim', 'out']) {
  if (!args[need]) {
    console.error(`usage: node page_test.mjs --page DIR --replay EXE --sim EXE --out DIR (missing --${need})`);
    process.exit(2);
  }
}
const chromiumPath = args.chromium || '/usr/bin/chromium';
for (const k of ['page', 'out']) args[k] = path.resolve(args[k]);
fs.mkdirSync(args.out, { recursive: true });

let failures = 0;
function check(ok, what, detail) {
  if (ok) {
    console.log(`ok      ${what}`);
  } else {
    failures += 1;
    console.log(`FAILED  ${what}${detail ? `\n        ${detail}` : ''}`);
  }
}

// ---- the logs and what the command line says about them -------------------
function run(exe, argv, input) {
  try {
    return { status: 0, out: execFileSync(exe, argv, { input, maxBuffer: 64 << 20 }) };
  } catch (e) {
    if (typeof e.status !== 'number') throw e;
    return { status: e.status, out: e.stdout };
  }
}
function roomLog(name, simArgs, edit) {
  let bytes = run(args.sim, simArgs).out;
  if (edit) bytes = Buffer.from(edit(bytes.toString('utf8')), 'utf8');
  const file = path.join(args.out, name);
  fs.writeFileSync(file, bytes);
  const cli = run(args.replay, ['--chat', '--json', file]);
  return { file, cli: JSON.parse(cli.out.toString('utf8')), status: cli.status };
}
// The last set ID one off: the log parts on that line.
function spoilSetId(text) {
  const lines = text.split('\n');
  for (let i = lines.length - 1; i >= 0; i -= 1) {
    const m = lines[i].match(/^(.*セットID：-?\d*)(\d)$/);
    if (m) {
      lines[i] = m[1] + String((Number(m[2]) + 1) % 10);
      break;
    }
  }
  return lines.join('\n');
}
const logs = {
  clean: roomLog('clean-cp932.txt', ['--room', '5', '--cp932']),
  doctored: roomLog('doctored.txt', ['--room', '4711'], spoilSetId),
  forty: roomLog('forty-turns.txt', ['--room', '1', '--turns', '40']),
};
check(logs.clean.status === 0 && logs.clean.cli.verdict === 'clean', 'kolmar-replay: the simulated room is clean');
check(logs.doctored.status === 1 && logs.doctored.cli.verdict === 'contradiction', 'kolmar-replay: the doctored room contradicts itself');

// ---- a DevTools protocol client on Chromium's pipe -------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kolmar-page-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  '--window-size=1280,1800'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = spawn(chromiumPath, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let chromeErr = '';
chrome.stdio[2].on('data', (d) => { chromeErr += d; });

const pending = new Map();
const listeners = new Set();
let nextId = 0;
let buffer = Buffer.alloc(0);
chrome.stdio[4].on('data', (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
    const msg = JSON.parse(buffer.subarray(0, end).toString('utf8'));
    buffer = buffer.subarray(end + 1);
    if (msg.id !== undefined && pending.has(msg.id)) {
      const p = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
    } else {
      for (const l of listeners) l(msg);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = ++nextId;
  const msg = { id, method, params };
  if (sessionId) msg.sessionId = sessionId;
  chrome.stdio[3].write(`${JSON.stringify(msg)}\0`);
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
}
function event(method, sessionId) {
  return new Promise((resolve) => {
    const l = (msg) => {
      if (msg.method === method && msg.sessionId === sessionId) {
        listeners.delete(l);
        resolve(msg.params);
      }
    };
    listeners.add(l);
  });
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const deadline = setTimeout(() => {
  console.log(`FAILED  the browser test did not finish in time\n${chromeErr.slice(-2000)}`);
  chrome.kill('SIGKILL');
  process.exit(1);
}, 240000);

async function main() {
  const { targetInfos } = await send('Target.getTargets');
  const page = targetInfos.find((t) => t.type === 'page');
  const { sessionId } = await send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
  const s = (method, params) => send(method, params, sessionId);
  const pageErrors = [];
  listeners.add((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.exceptionThrown') pageErrors.push(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
    if (msg.method === 'Runtime.consoleAPICalled' && msg.params.type === 'error') pageErrors.push(msg.params.args.map((a) => a.value).join(' '));
  });
  await s('Page.enable');
  await s('Runtime.enable');
  await s('DOM.enable');
  await s('CSS.enable');
  await s('Emulation.setDeviceMetricsOverride', { width: 1280, height: 1800, deviceScaleFactor: 1, mobile: false });
  const evaluate = async (expression) => {
    const r = await s('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  // Generous: a loaded machine (CI, parallel tests) may take many seconds to
  // start the page; the test's own deadline still bounds the whole run.
  const waitUntil = async (expression, what) => {
    const until = Date.now() + 60000;
    while (Date.now() < until) {
      if (await evaluate(expression)) return;
      await sleep(25);
    }
    throw new Error(`timed out waiting for ${what}`);
  };

  const loaded = event('Page.loadEventFired', sessionId);
  await s('Page.navigate', { url: pathToFileURL(path.join(args.page, 'index.html')).href });
  await loaded;
  await waitUntil('window.kolmarPage && window.kolmarPage.ready', 'the judge to load');

  // A real drop of a file on the drop area, as a user's mouse makes it.
  const drop = async (file) => {
    await evaluate('window.kolmarPage.last = null');
    const box = await evaluate('(() => { const r = document.getElementById("drop").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
    const data = { items: [], files: [file], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) await s('Input.dispatchDragEvent', { type, x: box[0], y: box[1], data });
    await waitUntil('window.kolmarPage.last !== null', `the verdict on ${path.basename(file)}`);
  };
  // What the page shows: the verdict, the line where it parts, and the units
  // of both windows at the last step.
  const shown = () => evaluate(`(() => {
    const v = document.getElementById('verdict');
    const windows = [...document.querySelectorAll('#windows .window')].map((w) =>
      [...w.querySelectorAll('.unit')].map((u) => ({ name: u.dataset.name, card: +u.dataset.card, hp: +u.dataset.hp,
        mp: +u.dataset.mp, badStatus: +u.dataset.badStatus, goodStatus: +u.dataset.goodStatus })));
    const step = document.getElementById('step');
    return { verdict: v.dataset.verdict, partsLine: v.dataset.partsLine ? +v.dataset.partsLine : null,
      atLastStep: step.value === step.max, windows, ms: window.kolmarPage.last.ms,
      text: v.textContent };
  })()`);
  const screenshot = async (name) => {
    const { data } = await s('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
    fs.writeFileSync(path.join(args.out, name), Buffer.from(data, 'base64'));
  };
  const sameUnits = (pageUnits, cliUnits) => JSON.stringify(pageUnits) === JSON.stringify(cliUnits.map((u) => ({
    name: u.name, card: u.card, hp: u.hp, mp: u.mp, badStatus: u.badStatus, goodStatus: u.goodStatus })));

  // The clean room, in CP932.
  await drop(logs.clean.file);
  let p = await shown();
  const cliClean = logs.clean.cli.duels[0];
  check(p.verdict === logs.clean.cli.verdict, `page: verdict "${p.verdict}" on the clean room`, p.text);
  check(p.atLastStep && p.windows.length === 2, 'page: both windows at the last step');
  for (let k = 0; k < 2; k += 1)
    check(sameUnits(p.windows[k] || [], cliClean.players[k].units), `page: final units of the ${k ? 'acceptor' : 'requester'}'s window equal kolmar-replay's`,
      `${JSON.stringify(p.windows[k])}\n        ${JSON.stringify(cliClean.players[k].units)}`);
  // The same font family as the game.
  const { root } = await s('DOM.getDocument');
  const { nodeId } = await s('DOM.querySelector', { nodeId: root.nodeId, selector: '#verdict .word' });
  const { fonts } = await s('CSS.getPlatformFontsForNode', { nodeId });
  const families = fonts.map((f) => f.familyName);
  check(families.some((f) => /IPAP?Gothic|IPAP?ゴシック|MS PGothic|ＭＳ Ｐゴシック/.test(f)), `page: Japanese text in the game's font (${families.join(', ')})`);
  await screenshot('page-clean-end.png');
  await evaluate('document.getElementById("step").value = 1; document.getElementById("step").dispatchEvent(new Event("input"))');
  await screenshot('page-clean-turn1.png');

  // The doctored room: the line where it parts.
  await drop(logs.doctored.file);
  p = await shown();
  const parts = logs.doctored.cli.duels[0].partsAt;
  check(p.verdict === 'contradiction' && parts && p.partsLine === parts.line,
    `page: the doctored room parts at line ${parts && parts.line}`, `${p.verdict} ${p.partsLine}: ${p.text}`);
  await screenshot('page-doctored.png');

  // Forty turns: the verdict, and the judge's time in this browser.
  await drop(logs.forty.file);
  p = await shown();
  const turns = logs.forty.cli.duels.reduce((n, d) => n + d.battleNumbers.length, 0);
  check(p.verdict === logs.forty.cli.verdict, `page: verdict "${p.verdict}" on ${logs.forty.cli.duels.length} duels, ${turns} turns`);
  const times = await evaluate(`(() => {
    const bytes = new Uint8Array(${JSON.stringify([...fs.readFileSync(logs.forty.file)])});
    const t = [];
    for (let i = 0; i < 15; i += 1) t.push(window.kolmarPage.judgeBytes(bytes).ms);
    return t.sort((a, b) => a - b);
  })()`);
  console.log(`timing  ${turns}-turn log judged in the browser: ${p.ms.toFixed(1)} ms on the drop, median ${times[7].toFixed(1)} ms of 15 (min ${times[0].toFixed(1)}, max ${times[14].toFixed(1)})`);
  await screenshot('page-forty.png');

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
}

main().then(async () => {
  clearTimeout(deadline);
  const exited = new Promise((resolve) => chrome.once('exit', resolve));
  chrome.kill();
  await exited;
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(failures ? `${failures} check(s) failed; screenshots in ${args.out}` : `all checks passed; screenshots in ${args.out}`);
  process.exit(failures ? 1 : 0);
}, (e) => {
  console.log(`FAILED  ${e.stack || e}\n${chromeErr.slice(-2000)}`);
  chrome.kill('SIGKILL');
  process.exit(1);
});
