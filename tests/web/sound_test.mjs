// The page's sound in a real browser: Debian's chromium, headless, driven by
// playwright-core, from file://. A page of the test's own holds the site's
// sound.js and sound/ and the game's C++ WebSoundService (sound_probe.js);
// every call goes through that class as the game makes it. Checked: nothing
// sounds before the player's first gesture (a click, a key, a tap) and the
// music asked for meanwhile starts at it; each channel queues its waves and
// the channels overlap; the waves are the desktop's bytes; every piece loops
// without a gap at its loop point; "not" (what BGM off calls) stops the
// music; missing and broken files are swallowed; the page asks nothing of
// any other address. Reported: the main thread's idle load with music on,
// the files' sizes.
//
//   node sound_test.mjs --page DIR --probe FILE --dat DIR --out DIR [--chromium EXE]

import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, launchBrowser, parseArgs, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --probe FILE --dat DIR --out DIR [--chromium EXE]', ['page', 'probe', 'dat', 'out']);
const began = Date.now();

// ---- the test's site: the page's sound files, the probe, two bad pieces ------
const site = path.resolve(args.out, 'site');
fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });
fs.copyFileSync(path.join(args.page, 'sound.js'), path.join(site, 'sound.js'));
fs.cpSync(path.join(args.page, 'sound'), path.join(site, 'sound'), { recursive: true });
fs.copyFileSync(args.probe, path.join(site, 'sound_probe.js'));
fs.copyFileSync(new URL('sound_test.html', import.meta.url), path.join(site, 'test.html'));
// Bytes no decoder takes, and a script that hands over no piece.
fs.writeFileSync(path.join(site, 'sound', 'broken.mid.js'),
  'KolmarSound.piece("broken.mid", {rate: 48000, frames: 960, preSkip: 312, loopStart: 0, loopEnd: 960}, "S29sbWFy");\n');
fs.writeFileSync(path.join(site, 'sound', 'silent.mid.js'), '// no piece here\n');

const pieces = fs.readdirSync(args.dat).filter((f) => f.endsWith('.mid')).sort();
const waveNames = fs.readdirSync(args.dat).filter((f) => f.endsWith('.wav')).sort();
// Each piece's loop as the build rendered it.
const loops = {};
for (const p of pieces) {
  const head = fs.readFileSync(path.join(site, 'sound', `${p}.js`), 'utf8').slice(0, 400);
  const m = head.match(/rate: (\d+), frames: (\d+), preSkip: (\d+), loopStart: (\d+), loopEnd: (\d+)/);
  loops[p] = m && { rate: +m[1], frames: +m[2], preSkip: +m[3], loopStart: +m[4], loopEnd: +m[5] };
}

const browser = await launchBrowser(args);
const pageErrors = [];
const missed = [];  // files the browser could not load (it says so in its console)
const foreign = [];
async function open(options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  watchErrors(page, {
    into: pageErrors,
    aside: (m) => {
      if (!m.text().startsWith('Failed to load resource')) return false;
      missed.push(path.basename(m.location().url || ''));
      return true;
    },
  });
  page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) foreign.push(r.url()); });
  await page.goto(pathToFileURL(path.join(site, 'test.html')).href);
  await page.evaluate(() => window.probeReady);
  return page;
}
const until = (page, fn, arg, timeout = 20000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });
const playingName = (page) => page.evaluate(() => (KolmarSound.debug.music ? KolmarSound.debug.music.name : null));
const logLength = (page) => page.evaluate(() => KolmarSound.debug.log.length);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

try {
  // ---- before and at the first gesture --------------------------------------
  const gestures = [
    { name: 'a click', act: (p) => p.click('#touch') },
    { name: 'a key', act: (p) => p.keyboard.press('Enter') },
    { name: 'a tap', options: { hasTouch: true, isMobile: true }, act: (p) => p.tap('#touch') },
  ];
  for (const g of gestures) {
    const page = await open(g.options);
    await page.evaluate(() => {
      probe.music('lorpe.mid');
      probe.wave(0, 'ok.wav');
      probe.wave(3, 'punch.wav');
      KolmarSound.preload();
    });
    await sleep(800);
    const before = await page.evaluate(() => ({ context: !!KolmarSound.debug.context, started: KolmarSound.debug.log.length }));
    check(!before.context && before.started === 0, `${g.name}: before it nothing plays (no audio context, nothing started)`, JSON.stringify(before));
    await g.act(page);
    await until(page, () => KolmarSound.debug.music && KolmarSound.debug.music.name === 'lorpe.mid');
    const after = await page.evaluate(async () => ({
      waves: KolmarSound.debug.log.filter((e) => e.channel >= 0).length,
      level: await level(300),
    }));
    check(after.waves === 0 && after.level > 0.01,
      `${g.name}: the music asked for before it sounds from it on, the waves asked for before it were dropped`, JSON.stringify(after));
    await page.context().close();
  }
  {
    // "not" before the gesture: nothing is left to start.
    const page = await open();
    await page.evaluate(() => { probe.music('lorpe.mid'); probe.music('not'); });
    await page.click('#touch');
    await sleep(1500);
    check(await playingName(page) === null && await logLength(page) === 0, '"not" before the gesture: no music at it');
    await page.context().close();
  }

  // ---- the four queued channels --------------------------------------------
  {
    const page = await open();
    await page.click('#touch');
    // Each channel gets two waves at once, of other lengths on every channel.
    const plan = [['ok.wav', 'no.wav'], ['card.wav', 'j.wav'], ['turn.wav', 'd.wav'], ['punch.wav', 'gya.wav']];
    const queued = await page.evaluate(async (plan) => {
      const d = KolmarSound.debug;
      const asked = d.context.currentTime;
      const from = d.log.length;
      plan.forEach(([a, b], ch) => { probe.wave(ch, a); probe.wave(ch, b); });
      while (d.log.length < from + 8 && d.context.currentTime < asked + 10) await new Promise((r) => setTimeout(r, 20));
      return { asked, rate: d.context.sampleRate, started: d.log.slice(from), level: await level(200) };
    }, plan);
    const frame = 1 / queued.rate;
    const problems = [];
    plan.forEach(([a, b], ch) => {
      const first = queued.started.find((e) => e.channel === ch && e.file === a);
      const second = queued.started.find((e) => e.channel === ch && e.file === b);
      if (!first || !second) { problems.push(`channel ${ch}: ${a} or ${b} never started`); return; }
      if (Math.abs(second.start - first.end) > frame) problems.push(`channel ${ch}: ${b} at ${second.start}, ${a} ends ${first.end}`);
      // A cold start makes and decodes the waves first: allow for that.
      if (first.start - queued.asked > 1.5) problems.push(`channel ${ch}: ${a} waited ${first.start - queued.asked} s`);
    });
    check(problems.length === 0 && queued.started.length === 8 && queued.level > 0.01,
      'from the first use on, each channel plays its two waves one after the other, the second where the first ends', problems.join('; '));

    // Made once: a wave on a busy channel waits, waves on free channels start at once.
    const warm = await page.evaluate(async () => {
      const d = KolmarSound.debug;
      while (d.log.some((e) => e.end > d.context.currentTime)) await new Promise((r) => setTimeout(r, 50));
      const asked = d.context.currentTime;
      const from = d.log.length;
      probe.wave(3, 'punch.wav');
      probe.wave(3, 'gya.wav');
      probe.wave(0, 'ok.wav');
      probe.wave(1, 'card.wav');
      probe.wave(2, 'd.wav');
      while (d.log.length < from + 5) await new Promise((r) => setTimeout(r, 10));
      const by = (f) => d.log.slice(from).find((e) => e.file === f);
      return { asked, punch: by('punch.wav'), gya: by('gya.wav'), others: ['ok.wav', 'card.wav', 'd.wav'].map(by) };
    });
    const atOnce = [warm.punch, ...warm.others].every((e) => e.start - warm.asked < 0.05 && e.start < warm.punch.end);
    check(Math.abs(warm.gya.start - warm.punch.end) <= frame && atOnce,
      'punch.wav then gya.wav on channel 3 follow each other, ok.wav, card.wav and d.wav on the other channels play at once beside them',
      JSON.stringify(warm));
    await page.context().close();
  }

  // ---- the waves are the desktop's ------------------------------------------
  {
    const page = await open();
    const made = await page.evaluate(async (names) => {
      const t = performance.now();
      const out = {};
      for (const n of [...names, 'nosuch.wav']) {
        const b = await KolmarSound.debug.waveBytes(n);
        let s = '';
        if (b) for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
        out[n] = b ? btoa(s) : null;
      }
      return { ms: performance.now() - t, out };
    }, waveNames);
    const differ = waveNames.filter((n) => !made.out[n] || !Buffer.from(made.out[n], 'base64').equals(fs.readFileSync(path.join(args.dat, n))));
    check(differ.length === 0 && made.out['nosuch.wav'] === null,
      `the page's ${waveNames.length} waves are the desktop's dat/*.wav byte for byte (an unknown name has none)`, differ.join(' '));
    console.log(`timing  the waves made in the page's worker: ${made.ms.toFixed(0)} ms for all, the worker's start included`);
    await page.context().close();
  }

  // ---- the music loops ------------------------------------------------------
  {
    const page = await open();
    await page.click('#touch');
    const rows = [];
    for (const name of pieces) {
      await page.evaluate((n) => probe.music(n), name);
      await until(page, (n) => KolmarSound.debug.music && KolmarSound.debug.music.name === n, name);
      rows.push({ name, want: loops[name], ...await page.evaluate(async () => {
        const m = KolmarSound.debug.music;
        const b = m.buffer;
        const rate = b.sampleRate;
        const src = m.source;
        // Through the loop point as Web Audio plays it: 30 ms before, 30 after.
        const span = Math.round(0.03 * rate);
        const oc = new OfflineAudioContext(b.numberOfChannels, 2 * span, rate);
        const s = oc.createBufferSource();
        s.buffer = b;
        s.loop = src.loop;
        s.loopStart = src.loopStart;
        s.loopEnd = src.loopEnd;
        s.connect(oc.destination);
        s.start(0, src.loopEnd - span / rate);
        const out = (await oc.startRendering()).getChannelData(0);
        const x = b.getChannelData(0);
        // After the loop point the music must go on as the piece goes on past
        // its end (the file holds that too): a gap or a jump to the wrong
        // place would differ by as much as the music itself.
        const end = Math.round(src.loopEnd * rate);
        let diff = 0;
        let energy = 0;
        for (let i = 0; i < span; i += 1) {
          diff += (out[span + i] - x[end + i]) ** 2;
          energy += x[end + i] ** 2;
        }
        let quiet = Infinity; // the quietest 5 ms around the loop point
        const w = Math.round(0.005 * rate);
        for (let i = 0; i + w <= out.length; i += w) {
          let e = 0;
          for (let k = i; k < i + w; k += 1) e += out[k] ** 2;
          quiet = Math.min(quiet, Math.sqrt(e / w));
        }
        return {
          loop: src.loop,
          loopStart: src.loopStart,
          loopEnd: src.loopEnd,
          offset: m.offset,
          decodedAt: (b.length * 48000) / rate,
          mismatch: energy > 0 ? diff / energy : Infinity,
          quiet,
        };
      }) });
    }
    const bad = rows.filter((r) => !r.want || !r.loop || r.mismatch > 0.25 || r.quiet < 1e-4 ||
      Math.abs(r.loopStart * r.want.rate - r.want.loopStart) > 1e-6 || Math.abs(r.loopEnd * r.want.rate - r.want.loopEnd) > 1e-6);
    check(bad.length === 0, `all ${pieces.length} pieces loop from their rendered loop end to its start, sample-exact, and go on without a gap`,
      bad.map((r) => JSON.stringify(r)).join('\n        '));
    const worst = rows.reduce((a, r) => (r.mismatch > a.mismatch ? r : a), rows[0]);
    console.log(`info    through the loop point the music differs from its own continuation by ${(worst.mismatch * 100).toFixed(1)} % of its energy at most (${worst.name}; the codec's own noise)`);
    const leads = rows.map((r) => Math.round(r.decodedAt - (r.want.frames - r.want.preSkip)));
    check(leads.every((l) => Math.abs(l) < 64) && rows.every((r) => r.offset === 0),
      "chromium drops the encoder's delay (WebM's CodecDelay), and the module plays from the piece's first frame", leads.join(' '));

    // ---- "not", and the same piece again -------------------------------------
    await page.evaluate(() => probe.music('lorpe.mid'));
    await until(page, () => KolmarSound.debug.music && KolmarSound.debug.music.name === 'lorpe.mid');
    const first = await page.evaluate(async () => ({ level: await level(300), log: KolmarSound.debug.log.length }));
    await page.evaluate(() => { window.firstSource = KolmarSound.debug.music.source; probe.music('lorpe.mid'); });
    await until(page, () => KolmarSound.debug.music && KolmarSound.debug.music.source !== window.firstSource);
    check(first.level > 0.01 && await logLength(page) === first.log + 1, 'the piece asked for again starts anew from its beginning');
    const stopped = await page.evaluate(async () => {
      probe.music('not');
      await new Promise((r) => setTimeout(r, 100));
      return { playing: !!KolmarSound.debug.music, level: await level(400) };
    });
    check(!stopped.playing && stopped.level < 1e-4, '"not" (BGM off) silences the music', JSON.stringify(stopped));
    const again = await page.evaluate(async () => { probe.music('not'); await new Promise((r) => setTimeout(r, 300)); return level(200); });
    check(again < 1e-4, '"not" with nothing playing does nothing');

    // ---- failures are silent --------------------------------------------------
    const failuresTable = [
      { what: 'a missing wave; the next wave on its channel still plays', run: () => { probe.wave(0, 'nosuch.wav'); probe.wave(0, 'ok.wav'); }, wave: 'ok.wav', music: null },
      { what: 'a channel that does not exist', run: () => { probe.wave(4, 'ok.wav'); probe.wave(-1, 'ok.wav'); probe.wave(1, 'card.wav'); }, wave: 'card.wav', music: null },
      { what: 'a missing piece replaces the one playing with silence', start: 'lorpe.mid', run: () => probe.music('nosuch.mid'), music: null },
      { what: 'an undecodable piece', start: 'lorpe.mid', run: () => probe.music('broken.mid'), music: null },
      { what: 'a piece script that hands over nothing', start: 'lorpe.mid', run: () => probe.music('silent.mid'), music: null },
      { what: 'a name outside the folder is refused, the music goes on', start: 'lorpe.mid', run: () => probe.music('../lorpe.mid'), music: 'lorpe.mid' },
    ];
    for (const f of failuresTable) {
      if (f.start) {
        await page.evaluate((n) => probe.music(n), f.start);
        await until(page, (n) => KolmarSound.debug.music && KolmarSound.debug.music.name === n, f.start);
      }
      const from = await logLength(page);
      const errorsBefore = pageErrors.length;
      await page.evaluate(f.run);
      await sleep(1200);
      const log = await page.evaluate((from) => KolmarSound.debug.log.slice(from), from);
      const waveOk = f.wave ? log.some((e) => e.file === f.wave) && log.every((e) => e.channel >= 0 && e.channel <= 3) : true;
      check(waveOk && await playingName(page) === f.music && pageErrors.length === errorsBefore, `swallowed: ${f.what}`, JSON.stringify(log));
    }
    await page.evaluate(() => probe.music('lorpe.mid'));
    const back = await until(page, () => KolmarSound.debug.music && KolmarSound.debug.music.name === 'lorpe.mid').then(() => true, () => false);
    check(back, 'after them all the music plays again');
    await page.context().close();
  }

  // ---- budgets, reported ----------------------------------------------------
  {
    const page = await open();
    await page.click('#touch');
    await page.evaluate(() => probe.music('0.mid'));
    await until(page, () => KolmarSound.debug.music && KolmarSound.debug.music.name === '0.mid');
    await sleep(2000); // the waves' background making done
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const a = await metric();
    await sleep(10000);
    const b = await metric();
    const busy = (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp);
    console.log(`budget  idle with music on, the main thread was busy ${(busy * 100).toFixed(2)} % of 10 s (scripts ${((b.ScriptDuration - a.ScriptDuration) * 1000).toFixed(1)} ms)`);
    await page.context().close();
  }
  const size = (f) => fs.statSync(path.join(args.page, f)).size;
  const music = fs.readdirSync(path.join(args.page, 'sound')).filter((f) => f.endsWith('.mid.js'));
  const musicBytes = music.reduce((s, f) => s + size(path.join('sound', f)), 0);
  console.log(`size    sound.js ${size('sound.js')} bytes (the only sound file a page includes), sound/waves.js ${size('sound/waves.js')}, ` +
    `${music.length} pieces ${musicBytes} bytes (${(musicBytes / 1048576).toFixed(2)} MiB), loaded after START`);
  check(foreign.length === 0, 'the page asks nothing of any other address', foreign.join(' '));
  check(missed.every((f) => f === 'nosuch.mid.js'), 'no file but the missing piece failed to load', missed.join(' '));
  check(pageErrors.length === 0, 'no script errors', pageErrors.join('\n        '));
} finally {
  await browser.close();
}
console.log(`timing  the sound's browser test took ${((Date.now() - began) / 1000).toFixed(1)} s`);
finish();
