// The game page's storage in a real browser (Debian's chromium, headless,
// playwright-core), as a careless or unlucky player meets it: the storage
// full at the first visit, during a duel and at its close; stored values
// that this page did not write; the tab closed or reloaded at each point of
// a duel; a second tab started slowly beside the first; a new version of the
// site over http; pastes far longer than any field takes. Every case checks
// the exported my.dat byte for byte and counts the cards.
//
//   node storage_test.mjs --page DIR --fixture EXE --runtime DIR --sim EXE --out DIR [--chromium EXE]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, launchBrowser, parseArgs, report, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --fixture EXE --runtime DIR --sim EXE --out DIR [--chromium EXE]',
  ['page', 'fixture', 'runtime', 'sim', 'out'], ['page', 'out', 'runtime']);
const fileUrl = pathToFileURL(path.join(args.page, 'play.html')).href;
const fixtureFile = path.join(args.out, 'desktop-my.dat');
execFileSync(args.fixture, [args.runtime, fixtureFile, '--duelist']);
const fixture = fs.readFileSync(fixtureFile);
const shipped = fs.readFileSync(path.join(args.runtime, 'share', 'my.dat'));

// ---- a save's lines and cards ---------------------------------------------------------------
const lines = (bytes) => Buffer.from(bytes).toString('latin1').split('\r\n');
const deckOf = (save) => lines(save).slice(13, 23).map(Number);
// Every card the save holds: the deck's and the collection's (lines 24 to 278).
const cardsOf = (save) => deckOf(save).filter((c) => c >= 0).length
  + lines(save).slice(23, 278).reduce((n, c) => n + Number(c), 0);
const kindsOf = (save) => new Set([...deckOf(save).filter((c) => c >= 0),
  ...lines(save).slice(23, 278).flatMap((c, k) => (Number(c) > 0 ? [k] : []))]).size;
const same = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
// wins, money, duels, losses: what a close must leave as it found it
const RESULT_LINES = [0, 4, 6, 278];
const results = (save) => RESULT_LINES.map((i) => lines(save)[i]).join(' ');

// ---- one tab of the game --------------------------------------------------------------------
const F = (name) => `[id="Form2.${name}"]`;
const M = (box, name) => `[id="${box}.${name}"]`;

class Tab {
  constructor(context, name) { this.context = context; this.name = name; }
  async open(where = fileUrl, { wait = true } = {}) {
    this.page = await this.context.newPage();
    // The storage this test fills up says so in the console.
    watchErrors(this.page, { label: this.name, aside: (m) => /QuotaExceeded/.test(m.text()) });
    await this.page.goto(where);
    if (wait) this.told = await this.started();
    return this;
  }
  // Until the page has started: every box of the start answered, what they said.
  async started() {
    await this.page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.ready,
      null, { timeout: 30000 });
    const told = await this.settle();
    await this.page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && window.kolmarPending() === 0,
      null, { timeout: 30000 });
    return told;
  }
  // One step: a box answered, a click wait clicked; false once the core is idle.
  async step() {
    const page = this.page;
    await page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.duelWait
      || window.kolmarPending() === 0, null, { timeout: 60000 });
    const dialog = await page.$('.shade:last-child .dialog .text');
    if (dialog) {
      this.said.push(await dialog.textContent());
      await page.click('.shade:last-child .dialog button');
      return true;
    }
    if (await page.evaluate(() => document.documentElement.dataset.duelWait)) {
      await page.click(F('moji_l'));
      return true;
    }
    return !(await page.evaluate(() => window.kolmarPending() === 0 && !document.documentElement.dataset.duelWait));
  }
  // Every wait gone on, every box answered with its first button; what they said.
  async settle() {
    this.said = [];
    while (await this.step());
    return this.said;
  }
  // Steps until `at` holds at a click wait or a box (then left open).
  async until(at) {
    this.said = [];
    for (;;) {
      await this.page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.duelWait
        || window.kolmarPending() === 0, null, { timeout: 60000 });
      if (await at(this)) return true;
      if (!(await this.step())) return false;
    }
  }
  async press(selector) { await this.page.click(selector); return this.settle(); }
  async paste(selector, text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.page.focus(selector);
    await this.page.keyboard.press('Control+A');
    await this.page.keyboard.press('Control+V');
    return this.settle();
  }
  async importSave(bytes) {
    await this.page.setInputFiles('#import-file', { name: 'my.dat', mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
    // The import ends in its box; a save taken starts the page again.
    await this.page.waitForSelector('.dialog');
    const told = await this.page.textContent('.dialog .text');
    const taken = /読みこみました/.test(told);
    await Promise.all([taken ? this.page.waitForEvent('load') : null, this.page.click('.dialog button')]);
    if (taken) await this.started();
    return told;
  }
  async exported() {
    const [d] = await Promise.all([this.page.waitForEvent('download'), this.page.click('#export')]);
    return fs.readFileSync(await d.path());
  }
  // What the browser holds under a name, as its bytes (null: nothing).
  stored(name = 'my.dat') {
    return this.page.evaluate((k) => {
      const v = localStorage.getItem(k);
      if (v === null) return null;
      try { return Array.from(atob(v), (c) => c.charCodeAt(0)); } catch (e) { return [...new TextEncoder().encode(v)]; }
    }, 'kolmar5/' + name).then((b) => (b === null ? null : Buffer.from(b)));
  }
  raw(name) { return this.page.evaluate((k) => localStorage.getItem(k), 'kolmar5/' + name); }
  notice() { return this.page.evaluate(() => { const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent; }); }
  // The tab reloaded, closed (its unload run) or crashed (nothing run), then
  // the next visit.
  async leave(how) {
    if (how === 'reload') {
      await this.page.reload({ waitUntil: 'commit' });
    } else if (how === 'crash') {
      const cdp = await this.context.newCDPSession(this.page);
      const crashed = new Promise((r) => this.page.once('crash', r));
      cdp.send('Page.crash').catch(() => {});  // no answer comes from a renderer that is gone
      await crashed;
      await this.page.close().catch(() => {});
      await this.open(fileUrl, { wait: false });
    } else {
      const closed = new Promise((r) => this.page.once('close', r));
      await this.page.close({ runBeforeUnload: true });
      await closed;
      await this.open(fileUrl, { wait: false });
    }
    this.told = await this.started();
    return this.told;
  }
  async fast() { await this.page.evaluate(() => window.kolmarGameCore.ccall('kolmar_duel_pace', null, ['number', 'number'], [0, 5])); }
}

// A full storage refuses every write that needs more room. Filled to its
// last character, a browser still takes a value no longer than the one it
// replaces, which a save often is; so "full" here refuses every write, as
// when another page of the site has taken the room.
const FULL = 'kolmar-test-full';
async function newContext(browser, seed = null) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  if (seed) await context.addInitScript((s) => { window.kolmarSeed = s; }, seed);
  await context.addInitScript((flag) => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (k !== flag && this.getItem(flag)) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return set.call(this, k, v);
    };
  }, FULL);
  return context;
}
function fill(tab) { return tab.page.evaluate((flag) => localStorage.setItem(flag, 'full'), FULL); }
function free(tab) { return tab.page.evaluate((flag) => localStorage.removeItem(flag), FULL); }
// Really filled, to its last character, from another page of the same
// origin (on file:// every local page shares one).
const FILLER = 'kolmar-test-filler/';
function fillUp(page) {
  return page.evaluate((prefix) => {
    let n = 0;
    for (let size = 1 << 20; size >= 1;) {
      try { localStorage.setItem(prefix + n, 'x'.repeat(size)); n += 1; } catch (e) { size = Math.floor(size / 2); }
    }
    return n;
  }, FILLER);
}

// Export and storage agree, byte for byte, and the save has `cards` cards.
async function kept(tab, what, cards) {
  const out = await tab.exported();
  const held = await tab.stored();
  check(held !== null && same(out, held), `${what}: the export is what the browser keeps, byte for byte`);
  if (cards !== undefined) check(cardsOf(out) === cards, `${what}: ${cards} cards`, cardsOf(out));
  return out;
}

// ---- one side of a simulated duel, played to a point ---------------------------------------------
const simScript = (seed, role) => JSON.parse(execFileSync(args.sim, ['--page', String(seed), '--role', String(role)], { encoding: 'utf8' }));
// A side that a program could have started with (its money within the
// start's cap), of some length, with enough kinds of cards for the penalty.
function simSide(from, role, test = () => true) {
  for (let seed = from; ; seed += 1) {
    const s = simScript(seed, role);
    if (Number(lines(s.save)[4]) < 300 && s.phases.length >= 4 && kindsOf(s.save) >= 10 && test(s)) return s;
  }
}
const deadAtEnd = (s) => s.phases[s.phases.length - 1].units.filter((u) => u.name === '死亡').length;
const deadShown = (tab) => tab.page.$$eval(['my_cg1', 'my_cg2', 'my_cg3', 'e_cg1', 'e_cg2', 'e_cg3'].map(F).join(','),
  (els) => els.filter((e) => (e.getAttribute('aria-label') || '').endsWith('：死亡')).length);

// The points of a duel, in their order, and how the page gets to each
// (from the point it stands at, if any).
const POINTS = ['ids', 'started', 'lastDeath', 'gameSetBox', 'setIdEntry', 'finalBox'];
async function playTo(tab, s, point, from = null) {
  const at = (p) => POINTS.indexOf(p);
  const past = (p) => from !== null && at(from) >= at(p);
  const reach = (p) => at(point) >= at(p);
  if (!past('ids')) {
    await tab.press(M('start_box', s.role === 3 ? 'Button1' : 'Button2'));
    await tab.press(M('duel_box1', 'Button4'));
    await tab.paste(F('num1'), s.opponentWarrior);
    await tab.press(F('Button1'));  // the verification ID shows
  }
  if (!reach('started')) return;
  if (!past('started')) {
    await tab.paste(F('kensyou_l2'), s.opponentId);
    await tab.press(F('input_b'));
  }
  if (!reach('lastDeath')) return;
  for (const [i, ph] of s.phases.entries()) {
    if (ph.own) {
      for (const c of ph.presses) await tab.press(F(c));
    } else {
      await tab.paste(F('battle_num_l'), ph.typed);
    }
    if (i < s.phases.length - 1) { await tab.press(F('ba_b')); continue; }
    await tab.page.click(F('ba_b'));
    if (point === 'lastDeath') {
      // The last unit falls: its message waits, nothing is settled yet.
      const dead = deadAtEnd(s);
      check(await tab.until(async (t) => await t.page.evaluate(() => !!document.documentElement.dataset.duelWait)
        && /息絶えた/.test(await t.page.textContent(F('moji_l'))) && await deadShown(t) === dead), 'the last death message is reached');
      return;
    }
    if (point === 'gameSetBox') {
      check(await tab.until(async (t) => /ゲームセット/.test(await t.page.evaluate(() => {
        const d = document.querySelector('.dialog .text');
        return d ? d.textContent : '';
      }))), 'the game set box is reached');
      return;
    }
    await tab.settle();
  }
  tab.atSetId = await tab.stored();
  if (point === 'setIdEntry') return;
  await tab.paste(F('kensyou_l2'), s.opponentSetId);
  await tab.press(F('input_b'));
  check(await tab.page.$eval(F('end_b'), (e) => !!e.offsetParent), 'the new card is shown');
}

// ---- the site over http, from a folder the test may change --------------------------------------
// A plain static server: no Cache-Control, an old Last-Modified, so that
// the browser's HTTP cache may keep a file as long as it likes.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const p = path.join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!p.startsWith(dir) || !fs.existsSync(p) || fs.statSync(p).isDirectory()) { res.writeHead(404); res.end(); return; }
    const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
      '.webmanifest': 'application/manifest+json' }[path.extname(p)] || 'application/octet-stream';
    res.writeHead(200, { 'content-type': type, 'last-modified': 'Mon, 01 Jan 2024 00:00:00 GMT' });
    fs.createReadStream(p).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// ---- run -------------------------------------------------------------------------------------------
const browser = await launchBrowser(args);
const LOG = '[21:03] 相手: よろしく ターン3／ＢＮ：24100 セットID：1755 戦士No. 1 / 2 / 3 / 4 / 5\n'.repeat(24000);
try {
  // ---- the tab closed or reloaded at each point of a duel ----------------------------------------
  // held: the cards the close finds (before: the save the duel started
  // from, its drawn cards counted; point: the save stored at that point).
  const sides = { 3: simSide(1, 3), 4: simSide(1, 4) };
  const PENALTY = /デュエル中断によりペナルティ/;
  const END = /おつかれさまでした/;
  // told: the one message of the next visit (null: none).
  const closes = [
    { at: 'ids', how: 'reload', role: 3, held: 'before', penalty: true, told: PENALTY },
    { at: 'started', how: 'close', role: 4, held: 'before', penalty: true, told: PENALTY },
    { at: 'lastDeath', how: 'reload', role: 3, held: 'before', penalty: true, told: PENALTY },
    { at: 'gameSetBox', how: 'close', role: 4, held: 'point', penalty: true, told: PENALTY },
    { at: 'setIdEntry', how: 'reload', role: 3, held: 'point', penalty: true, told: PENALTY },
    { at: 'finalBox', how: 'close', role: 4, held: 'point', penalty: false, told: END },
    // Nothing runs as the tab goes: the record of the drawn cards closes the
    // duel, and what the final box shows was stored before it showed.
    { at: 'started', how: 'crash', role: 3, held: 'before', penalty: true, told: PENALTY },
    { at: 'finalBox', how: 'crash', role: 3, held: 'point', penalty: false, told: null },
    // The storage full from the start of the duel on, freed before the tab goes.
    { at: 'finalBox', how: 'reload', role: 3, full: 'duel', penalty: false, told: END },
    // The storage full as the tab goes and at the next visit, then freed.
    { at: 'started', how: 'close', role: 4, held: 'before', full: 'close', penalty: true, told: PENALTY },
  ];
  for (const c of closes) {
    const what = `closed (${c.how}) at ${c.at}${c.full ? `, storage full ${c.full === 'duel' ? 'during the duel' : 'at the close'}` : ''}`;
    const s = sides[c.role];
    const context = await newContext(browser, s.randomSeed);
    const tab = await new Tab(context, what).open();
    await tab.importSave(Buffer.from(s.save, 'latin1'));
    await tab.fast();
    const before = await kept(tab, `${what}: before`, cardsOf(Buffer.from(s.save, 'latin1')));
    let memory = null;
    if (c.full === 'duel') {
      await playTo(tab, s, 'started');
      await fill(tab);
      // The rest of the duel with no room left: every save refused and told.
      await playTo(tab, s, c.at, 'started');
      check(/保存できません/.test(await tab.notice()), `${what}: the page says it cannot keep the save`);
      memory = await tab.exported();
      check(!same(memory, await tab.stored()), `${what}: the export holds what the storage refused`);
      await free(tab);
    } else {
      await playTo(tab, s, c.at);
    }
    const point = await tab.stored();
    const recordAtPoint = await tab.raw('duel_cards.dat');
    const recordExpected = ['ids', 'started', 'lastDeath'].includes(c.at) || c.full === 'duel';
    check((recordAtPoint !== null) === recordExpected,
      `${what}: the drawn cards are ${recordExpected ? 'on record, as no save holds them yet' : 'no more on record'}`);
    if (c.full === 'close') await fill(tab);
    let told = await tab.leave(c.how);
    if (c.full === 'close') {
      check(told.some((t) => /セーブできなかったため、これはまだセーブデータに入っていません/.test(t)),
        `${what}: the next visit, still full, says the close is not saved yet`, told.join(' | '));
      check(same(await tab.stored(), point) && (await tab.raw('duel_cards.dat')) === recordAtPoint,
        `${what}: the save and the record stay as they were`);
      await free(tab);
      told = await tab.leave('reload');
    }
    const after = await kept(tab, `${what}: the next visit`);
    check(c.told ? told.length === 1 && c.told.test(told[0]) : told.length === 0,
      `${what}: ${c.told ? `one message, ${c.penalty ? 'the penalty' : 'the end of the duel'}` : 'no message'}`, told.join(' | '));
    // The deck as the close left it: the drawn cards back in their slots, or
    // as the end of the duel settled it (a card lost leaves its slot empty).
    const sorted = (save) => deckOf(save).sort((x, y) => x - y).join();
    const deck = c.held === 'before' ? before : memory || point;
    check(sorted(after) === sorted(deck), `${what}: the deck ${c.held === 'before' ? 'is whole again' : 'is as the duel left it'}`,
      `${sorted(deck)} -> ${sorted(after)}`);
    check(await tab.raw('duel_cards.dat') === null, `${what}: no record of drawn cards is left`);
    if (memory) {
      check(same(after, memory), `${what}: the save is what the duel ended with, byte for byte`);
    } else {
      const held = cardsOf(c.held === 'before' ? before : point);
      check(cardsOf(after) === held - (c.penalty ? 1 : 0),
        `${what}: ${c.penalty ? 'one card fewer than held, the penalty' : 'every card kept'}`, `${held} -> ${cardsOf(after)}`);
      check(results(after) === results(point), `${what}: wins, money, duels and losses as the save at that point holds them`,
        `${results(point)} -> ${results(after)}`);
      if (c.at === 'finalBox') {
        // The new card and the duel were stored before the box showed them.
        const set = tab.atSetId, p = lines(point);
        check(cardsOf(point) === cardsOf(set) + 1 && Number(p[6]) === Number(lines(set)[6]) + 1,
          `${what}: the new card and the duel count are stored before the box shows`, `${cardsOf(set)} ${cardsOf(point)}`);
        // Saved again on the way out: only line 3, the previous checksum, moves on.
        const a = lines(after);
        check(c.how === 'crash' ? same(after, point) : a.every((l, i) => i === 2 || l === p[i]) && a[2] === p[279],
          `${what}: the save is the one stored with the new card, byte for byte${c.how === 'crash' ? '' : ' but line 3'}`);
      }
    }
    check((await tab.leave('reload')).length === 0, `${what}: the visit after tells nothing more`);
    check(same(await tab.exported(), after), `${what}: and changes nothing`);
    await context.close();
  }

  // ---- values in the storage that this page did not write -----------------------------------------
  const save = fixture;
  const b64 = save.toString('base64');
  const unreadable = lines(save);
  unreadable[300] = 'x';
  // out: what the export must give, byte for byte (for my.dat).
  const damaged = [
    { what: 'my.dat that is no base64', name: 'my.dat', value: 'garbage!!', out: Buffer.from('garbage!!'),
      told: /my\.dat が壊れています（ブラウザーに保存された値が/ },
    { what: 'my.dat cut to 4k+1 characters', name: 'my.dat', value: b64.slice(0, 4 * 300 + 1), out: Buffer.from(b64.slice(0, 4 * 300 + 1)),
      told: /my\.dat が壊れています（ブラウザーに保存された値が/ },
    { what: 'my.dat with a line that is no number', name: 'my.dat', value: Buffer.from(unreadable.join('\r\n'), 'latin1').toString('base64'),
      out: Buffer.from(unreadable.join('\r\n'), 'latin1'), told: /my\.dat が壊れています: 301 行目が数値ではありません/ },
    { what: 'duel_cards.dat that is no base64', name: 'duel_cards.dat', value: 'garbage!!', told: /duel_cards\.dat .*読めない/ },
    { what: 'a damaged duel_cards.dat', name: 'duel_cards.dat', value: Buffer.from('KOLMAR duel cards 1\nsave 1').toString('base64'),
      told: /duel_cards\.dat .*壊れている/ },
  ];
  for (const d of damaged) {
    const context = await newContext(browser);
    const tab = await new Tab(context, d.what).open();
    await tab.importSave(save);
    await tab.page.evaluate(([k, v]) => localStorage.setItem(k, v), ['kolmar5/' + d.name, d.value]);
    const told = await tab.leave('reload');
    check(told.length === 1 && d.told.test(told[0]), `${d.what}: told at the start`, told.join(' | '));
    await tab.press(M('start_box', 'Button6'));
    const back = await tab.press(M('dekki_box2', 'Button9'));  // BACK saves
    if (d.name === 'my.dat') {
      check(told[0].includes('「セーブデータを書き出す」で、保存されている値をそのまま書き出せます'), `${d.what}: the page says how to keep it`);
      check(back.some((t) => /上書きせずに残してあります/.test(t)), `${d.what}: a save point says it is kept, not written over`, back.join(' | '));
      const out = await tab.exported();
      check(same(out, d.out), `${d.what}: exported as it is kept, byte for byte`, out.slice(0, 40).toString('latin1'));
      check(await tab.raw(d.name) === d.value, `${d.what}: the stored value is untouched`);
    } else {
      check(back.length === 0, `${d.what}: the save goes on`, back.join(' | '));
      await kept(tab, d.what, cardsOf(save));
      // The next duel's record goes beside it; the damaged one is set aside whole.
      await tab.press(M('start_box', 'Button1'));
      await tab.press(M('duel_box1', 'Button4'));
      check(await tab.raw('duel_cards.dat.damaged') === d.value && (await tab.raw('duel_cards.dat')) !== d.value,
        `${d.what}: the next duel sets it aside as it is`);
    }
    await context.close();
  }

  // ---- a save imported as another tool left it ------------------------------------------------
  {
    const edit = (change) => { const ls = lines(fixture); change(ls); return Buffer.from(ls.join('\r\n'), 'latin1'); };
    const tampered = edit((ls) => { ls[279] = String(Number(ls[279]) + 1); });
    const imports = [
      { what: 'a save with lines after line 557', bytes: Buffer.concat([fixture, Buffer.from('12\r\nextra\r\n')]), kept: fixture,
        told: /557 行の形にそろえて保存しました/ },
      { what: 'a save with text after a number', bytes: edit((ls) => { ls[4] += ' yen'; }), kept: fixture, told: /557 行の形にそろえて/ },
      { what: 'a save with a wrong checksum', bytes: tampered, kept: tampered, told: /my\.dat のチェックサムが合いません/ },
    ];
    const context = await newContext(browser);
    const tab = await new Tab(context, 'import').open();
    for (const i of imports) {
      const told = await tab.importSave(i.bytes);
      check(/読みこみました/.test(told) && i.told.test(told), `${i.what}: taken, and told`, told);
      const out = await kept(tab, i.what, cardsOf(fixture));
      check(same(out, i.kept), `${i.what}: stored as the 557 lines a save writes, byte for byte`);
    }
    await context.close();
  }

  // ---- the storage full at the first visit --------------------------------------------------------
  {
    const what = 'full storage at the first visit';
    const context = await newContext(browser);
    const helper = await context.newPage();
    await helper.goto(pathToFileURL(path.join(args.page, 'index.html')).href);
    await fillUp(helper);
    const tab = await new Tab(context, what).open();
    check(/保存できません/.test(await tab.notice()), `${what}: the page says at once it cannot keep the save`);
    const first = await tab.exported();
    check(same(first, shipped) && cardsOf(first) === cardsOf(shipped), `${what}: it plays from the shipped save, byte for byte`);
    await tab.press(M('start_box', 'Button6'));
    await tab.press(M('dekki_box2', 'card_list') + ' .row[data-row="0"]');
    await tab.press(M('dekki_box2', 'Button8'));
    const said = await tab.press(M('dekki_box2', 'Button9'));
    check(said.some((t) => /書き込めません: my\.dat/.test(t)), `${what}: a save is refused and told`, said.join(' | '));
    const built = await tab.exported();
    check(deckOf(built)[0] === 0 && cardsOf(built) === cardsOf(shipped), `${what}: the export holds the deck the storage refused`);
    check(await tab.stored() === null, `${what}: nothing is stored`);
    await context.close();
  }

  // ---- a second tab, slow to start, beside the first ---------------------------------------------------
  {
    const what = 'a second tab started slowly';
    const context = await newContext(browser);
    const first = await new Tab(context, `${what}: the first`).open();
    await first.importSave(fixture);
    const second = new Tab(context, `${what}: the second`);
    second.page = await context.newPage();
    // Its core is held back until the first tab has saved and gone.
    await second.page.addInitScript(() => {
      let real;
      const gate = new Promise((r) => { window.kolmarTestGo = r; });
      Object.defineProperty(window, 'KolmarGame', {
        configurable: true,
        set(v) { real = v; },
        get() { return (...a) => gate.then(() => real(...a)); },
      });
    });
    await second.page.goto(fileUrl);
    await first.page.evaluate(() => window.kolmarGameCore.ccall('kolmar_offer_visits', 'string', [], []));
    await first.press(M('start_box', 'Button2'));
    await first.press(M('duel_box1', 'Button3'));  // START again, with its offers drawn
    await first.press(M('start_box', 'shop_b'));
    await first.press(M('shop_box', 'shop_list') + ' .row[data-row="0"]');
    await first.press(M('shop_box', 'Button25'));  // a purchase saves
    const last = await kept(first, `${what}: the first tab's last save`);
    check(!same(last, fixture), `${what}: the purchase changed the save`);
    const closed = new Promise((r) => first.page.once('close', r));
    await first.page.close({ runBeforeUnload: true });
    await closed;
    await second.page.evaluate(() => window.kolmarTestGo());
    await second.started();
    check(await second.page.evaluate(() => document.documentElement.dataset.ready) === 'true', `${what}: it takes the save once the first is gone`);
    check(same(await second.exported(), last), `${what}: it plays on the first tab's last save, byte for byte`);
    await context.close();
  }

  // ---- a new version of the site, over http ------------------------------------------------------
  {
    const what = 'a changed file over http';
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kolmar-site-'));
    fs.cpSync(args.page, dir, { recursive: true });
    const server = await serve(dir);
    const base = `http://127.0.0.1:${server.address().port}/`;
    const context = await newContext(browser);
    const tab = await new Tab(context, what).open(base + 'play.html');
    // The first visit: its worker installed, its copy kept, the page in its hands.
    await tab.page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await tab.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    // The version's copy (beside it the music kept as heard, which outlives versions).
    const keys = () => tab.page.evaluate(async () => (await caches.keys()).filter((k) => k !== 'kolmar5-kept').join());
    const old = await keys();
    // The new version: one file changed, and the list's version with it.
    fs.appendFileSync(path.join(dir, 'play.js'), '\nwindow.kolmarNewVersion = true;\n');
    const sw = path.join(dir, 'service-worker.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(old, 'kolmar5-new-version'));
    // The next visit looks for a new worker (the browser does so after a
    // navigation, in its own time; asked here at once), which takes over
    // once its copy is kept.
    await tab.page.reload();
    await tab.started();
    await tab.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    for (let i = 0; i < 150 && await keys() !== 'kolmar5-new-version'; i += 1) await new Promise((r) => setTimeout(r, 200));
    check(await keys() === 'kolmar5-new-version', `${what}: the new version's copy replaces the old`, await keys());
    await tab.page.reload();
    await tab.started();
    check(await tab.page.evaluate(() => window.kolmarNewVersion === true), `${what}: the next visit runs the new file`);
    await context.setOffline(true);
    server.close();
    await tab.page.reload();
    await tab.started();
    check(await tab.page.evaluate(() => window.kolmarNewVersion === true), `${what}: and so does the offline copy`);
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }

  // ---- pastes far longer than any field takes ---------------------------------------------------------
  {
    const s = simSide(1, 4, (x) => !x.phases[0].own);  // the opponent moves first
    const context = await newContext(browser, s.randomSeed);
    const tab = await new Tab(context, 'long input').open();
    await tab.importSave(Buffer.from(s.save, 'latin1'));
    await tab.fast();
    const before = await kept(tab, 'long input: before', cardsOf(Buffer.from(s.save, 'latin1')));
    const long = [
      { what: 'a chat room address of 1.4 million characters', run: async () => {
        await tab.page.click('#chat');
        await tab.page.$eval('#chat-address', (e, v) => { e.value = v; }, 'https://chat.example/' + 'a'.repeat(1400000));
        await tab.page.click('.dialog button');
        const refused = await tab.page.textContent('#chat-refused');
        await tab.page.click('.dialog button:text-is("閉じる")');
        return /長すぎます/.test(refused);
      } },
      { what: 'the same address kept in the browser', run: async () => {
        await tab.page.evaluate(() => localStorage.setItem('kolmar5/chat', 'https://chat.example/' + 'a'.repeat(1400000)));
        await tab.leave('reload');
        return tab.page.evaluate(() => document.documentElement.dataset.ready === 'true');
      } },
      { what: 'a chat log pasted into a NUMBER field', run: async () => {
        await tab.press(M('start_box', 'Button2'));
        await tab.press(M('duel_box1', 'Button4'));
        await tab.paste(F('num1'), LOG);
        await tab.paste(F('num1'), s.opponentWarrior);
        await tab.press(F('Button1'));
        return /^検証ＩＤ：/.test(await tab.page.$eval(F('kensyou_l'), (e) => e.value));
      } },
      { what: 'a chat log pasted into 相手ＩＤ', run: async () => {
        await tab.paste(F('kensyou_l2'), LOG);
        await tab.press(F('input_b'));
        const refused = /ＩＤが正しくありません/.test(await tab.page.textContent(F('moji_l')));
        // Refused, the number entry comes back: the numbers again, then the ID.
        await tab.paste(F('num1'), s.opponentWarrior);
        await tab.press(F('Button1'));
        await tab.paste(F('kensyou_l2'), s.opponentId);
        await tab.press(F('input_b'));
        return refused && await tab.page.$eval(F('battle_num_l'), (e) => !!e.offsetParent);
      } },
      { what: 'a chat log pasted into BATTLE NUMBER', run: async () => {
        const phase = await tab.page.evaluate(() => JSON.parse(window.kolmarGameCore.ccall('kolmar_duel_units', 'string', [], [])).turn);
        await tab.paste(F('battle_num_l'), LOG);
        await tab.press(F('ba_b'));
        const still = await tab.page.evaluate(() => JSON.parse(window.kolmarGameCore.ccall('kolmar_duel_units', 'string', [], [])).turn);
        await tab.paste(F('battle_num_l'), s.phases[0].typed);
        await tab.press(F('ba_b'));
        const on = await tab.page.evaluate(() => JSON.parse(window.kolmarGameCore.ccall('kolmar_duel_units', 'string', [], [])).turn);
        return still === phase && on > phase;
      } },
    ];
    for (const l of long) {
      check(await l.run(), `${l.what}: refused or cut at the page's edge, and the page plays on`);
      const now = await tab.exported();
      check(same(now, await tab.stored()), `${l.what}: the export is what the browser keeps, byte for byte`);
      const held = cardsOf(now) + deckOf(now).filter((c) => c < 0).length;
      check(held === cardsOf(before), `${l.what}: ${cardsOf(before)} cards, the drawn ones counted`, held);
    }
    await context.close();
  }
} catch (e) {
  check(false, 'the test runs to its end', e.stack);
} finally {
  await browser.close();
}

finish();
