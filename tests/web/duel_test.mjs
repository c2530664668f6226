// The game page's duel in a real browser: Debian's chromium, headless,
// driven by playwright-core, from file://. Two pages, each in a browser
// context of its own (its own storage), duel to the game set through the
// DOM alone: every number copied with the page's own copy button and pasted
// into the other page's field, units, targets and skills pressed at random
// among those offered, for several seeds. Both tables must mirror each other
// after every battle phase, the set IDs must match and both saves must count
// the duel. The numbers of each duel, fed to kolmar-replay for either role,
// must give that page's units after every battle number and its set ID. A
// page reloaded mid-duel closes the duel at the next visit as the desktop's
// crash record does. Every moment of a duel, on both sides, at four screen
// sizes (a phone upright and sideways, a tablet, a desktop browser): the
// window fits, centred, at a whole scale where it is larger, with no
// sideways scroll; upright no text under 12 px and no target under 32 px,
// the ▽ in sight while a battle phase runs, a box over the window;
// screenshots of each in OUT/sizes/. The summon and the sparkle mid-play; the main thread's load at a click wait and the
// animations' frame times are reported. And a page plays one side of
// kolmar-sim's duels, started from that side's save and random seed, with
// the other side's numbers typed in: it must post the simulator's numbers
// and IDs and hold the simulator's units after every battle phase.
//
//   node duel_test.mjs --page DIR --fixture EXE --runtime DIR --replay EXE --sim EXE --out DIR
//                      [--chromium EXE] [--seeds N]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, launchBrowser, parseArgs, report, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --fixture EXE --runtime DIR --replay EXE --sim EXE --out DIR [--chromium EXE] [--seeds N]',
  ['page', 'fixture', 'runtime', 'replay', 'sim', 'out'], ['page', 'out', 'runtime']);
const seeds = Number(args.seeds || 3);

const url = pathToFileURL(path.join(args.page, 'play.html')).href;
const fixtureFile = path.join(args.out, 'desktop-my.dat');
// Ten kinds in the deck and no icon: duels of some length.
execFileSync(args.fixture, [args.runtime, fixtureFile, '--duelist']);
const fixture = fs.readFileSync(fixtureFile);

// ---- the screens a duel is looked at on --------------------------------------------------
const SIZES = [
  { name: 'phone', width: 390, height: 844, upright: true },
  { name: 'sideways', width: 844, height: 390 },
  { name: 'tablet', width: 768, height: 1024 },
  { name: 'desktop', width: 1280, height: 900 },
];
fs.rmSync(path.join(args.out, 'sizes'), { recursive: true, force: true });
fs.mkdirSync(path.join(args.out, 'sizes'), { recursive: true });
const sizeFigures = new Map();  // size -> { smallest text, smallest target, scale }

// What a player sees of the window shown: where it stands, its scale, the
// smallest text and target in sight, the ▽ and an open box.
function measure() {
  const win = document.querySelector('#form1:not([hidden]), #form2:not([hidden])');
  const r = win.getBoundingClientRect();
  // Centred with the tools when they stand beside it.
  const tools = document.getElementById('tools').getBoundingClientRect();
  const beside = tools.left >= r.right;
  const out = {
    window: win.id, arrangement: win.dataset.arrangement || '', scale: r.width / win.offsetWidth,
    left: r.left + scrollX, right: innerWidth - ((beside ? tools.right : r.right) + scrollX),
    top: r.top + scrollY, bottom: r.bottom + scrollY,
    width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
    text: 99, textAt: '', target: 99, targetAt: '',
  };
  const visible = (e) => e.offsetParent !== null && !e.closest('[hidden]') && getComputedStyle(e).visibility !== 'hidden';
  for (const e of win.querySelectorAll('.ctl, .box > .caption')) {
    if (!visible(e) || !e.getBoundingClientRect().width) continue;
    const k = out.scale;
    const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()) || (e.tagName === 'INPUT' && e.value);
    if (own) {
      const px = parseFloat(getComputedStyle(e).fontSize) * k;
      if (px < out.text) { out.text = px; out.textAt = e.id || e.parentElement.id; }
    }
    const target = e.tagName === 'BUTTON' || e.tagName === 'INPUT' || e.getAttribute('role') === 'button';
    if (target) {
      const b = e.getBoundingClientRect();
      if (Math.min(b.width, b.height) < out.target) { out.target = Math.min(b.width, b.height); out.targetAt = e.id; }
    }
  }
  const m = document.getElementById('Form2.click_l');
  if (m && !m.hidden && document.documentElement.dataset.duelWait) {
    const b = m.getBoundingClientRect();
    out.marker = [b.top, b.bottom];
  }
  const d = document.querySelector('#boxes .shade:last-child .dialog');
  if (d) {
    const b = d.getBoundingClientRect();
    const seen = [Math.max(0, r.left), Math.min(innerWidth, r.right), Math.max(0, r.top), Math.min(innerHeight, r.bottom)];
    out.box = { dx: (b.left + b.right) / 2 - (seen[0] + seen[1]) / 2, dy: (b.top + b.bottom) / 2 - (seen[2] + seen[3]) / 2,
      inside: b.left >= 0 && b.right <= innerWidth && b.top >= 0 && b.bottom <= innerHeight };
  }
  return out;
}

// The rules a size holds to, checked on the measure of one moment.
// tall: the spectators' lines shown, which grow the window downwards at
// the scale it had (`before`).
function fitsTheScreen(size, m, tall = false, before = undefined) {
  const bad = [];
  if (tall && before !== undefined && Math.abs(m.scale - before) > 0.001) bad.push(`the spectators' lines rescale it (${before} to ${m.scale})`);
  if (m.scrollWidth > m.width) bad.push(`sideways scroll (${m.scrollWidth} > ${m.width})`);
  if (m.left < -0.5 || m.right < -0.5) bad.push(`the window leaves the screen (${m.left.toFixed(1)} / ${m.right.toFixed(1)})`);
  if (Math.abs(m.left - m.right) > 1.5) bad.push(`not centred (${m.left.toFixed(1)} / ${m.right.toFixed(1)})`);
  if (m.scale > 1.001 && Math.abs(m.scale - Math.round(m.scale)) > 0.001) bad.push(`scaled by ${m.scale}, not a whole factor`);
  if (m.arrangement !== 'upright' && !tall && (m.top < -0.5 || m.bottom > m.height + 0.5)) bad.push(`taller than the screen (${m.top}..${m.bottom})`);
  if (m.arrangement !== 'upright' && m.scale < 0.999) {
    // Shrunk only where a whole window does not fit.
    const w = (m.width - m.left - m.right) / m.scale;  // with the tools beside it
    if (w <= m.width - 16 && (m.bottom - m.top) / m.scale <= m.height - 16) bad.push(`shrunk to ${m.scale} though it fits`);
  }
  if (size.upright && m.window === 'form2') {
    if (m.arrangement !== 'upright') bad.push(`the duel window is not upright (${m.arrangement})`);
    if (m.text < 11.99) bad.push(`text of ${m.text.toFixed(1)} px (${m.textAt})`);
    if (m.target < 31.99) bad.push(`a target of ${m.target.toFixed(1)} px (${m.targetAt})`);
  }
  if (m.marker && (m.marker[0] < 0 || m.marker[1] > m.height)) bad.push(`the ▽ out of sight (${m.marker.map((x) => x.toFixed(0))})`);
  if (m.box && (!m.box.inside || Math.abs(m.box.dx) > 2 || Math.abs(m.box.dy) > 2)) bad.push(`the box is not over the window ${JSON.stringify(m.box)}`);
  return bad.join('; ');
}

// ---- one player: a page in a context of its own --------------------------------------
const F = (name) => `[id="Form2.${name}"]`;
const M = (box, name) => `[id="${box}.${name}"]`;

class Player {
  // save: the my.dat it starts from; seed: its random seed (decimal text).
  constructor(browser, name, viewport, touch, save = fixture, seed = null) {
    this.browser = browser;
    this.name = name;
    this.viewport = viewport;
    this.touch = touch;
    this.save = save;
    this.seed = seed;
    this.looked = new Set();  // the moments seen at every size
    this.scales = new Map();  // size -> the duel window's scale at the last moment
  }
  async open() {
    this.context = await this.browser.newContext({ viewport: this.viewport, hasTouch: this.touch, isMobile: this.touch, acceptDownloads: true });
    await this.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    if (this.seed) await this.context.addInitScript((seed) => { window.kolmarSeed = seed; }, this.seed);
    this.page = await this.context.newPage();
    watchErrors(this.page, { label: this.name });
    await this.page.goto(url);
    await this.ready();
    // The shipped save has no deck yet: a desktop save with ten cards.
    await this.page.setInputFiles('#import-file', { name: 'my.dat', mimeType: 'application/octet-stream', buffer: this.save });
    await this.page.waitForSelector('.dialog');
    await this.page.click('.dialog button');
    await this.page.waitForLoadState('load');
    await this.ready();
  }
  async ready() {
    await this.page.waitForFunction(() => document.documentElement.dataset.ready === 'true' && window.kolmarPending() === 0, null, { timeout: 30000 });
  }
  // Messages are written out at once and the marker pulses fast: the test
  // clicks through every wait anyway.
  async fast() {
    await this.page.evaluate(() => window.kolmarGameCore.ccall('kolmar_duel_pace', null, ['number', 'number'], [0, 5]));
  }
  async tap(selector) {
    if (this.touch) await this.page.tap(selector); else await this.page.click(selector);
  }
  // Until the core is idle: every click wait goes on (a click, a tap, Enter
  // or Space in turn), every box is answered with its first button.
  // at.wait, at.box: run at the first click wait, the first box (once
  // each), before it goes on.
  async settle(answer = null, at = {}) {
    const once = (k) => { const f = at[k]; at = { ...at, [k]: null }; return f; };
    const page = this.page;
    const told = [];
    for (let n = 0; ; n += 1) {
      await page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.duelWait
        || window.kolmarPending() === 0, null, { timeout: 60000 });
      const dialog = await page.$('.shade:last-child .dialog .text');
      if (dialog) {
        const f = once('box');
        if (f) await f();
        told.push(await dialog.textContent());
        if (process.env.KOLMAR_TEST_VERBOSE) console.log(`        ${this.name} is told: ${told[told.length - 1]} (${await page.$$eval('.shade', (s) => s.length)} boxes)`);
        const b = answer ? `.shade:last-child .dialog button:text-is("${answer}")` : '.shade:last-child .dialog button';
        await page.click(b, { timeout: 5000 }).catch(async (e) => {
          await this.shot(`failed-${this.name.replace(/\W+/g, '-')}`);
          throw e;
        });
        continue;
      }
      if (await page.evaluate(() => document.documentElement.dataset.duelWait)) {
        const f = once('wait');
        if (f) await f();
        const how = n % 3;
        if (how === 0) await this.tap(F('moji_l'));
        else if (how === 1) await page.keyboard.press('Space');
        else await page.keyboard.press('Enter');
        continue;
      }
      if (await page.evaluate(() => window.kolmarPending() === 0 && !document.documentElement.dataset.duelWait)) return told;
    }
  }
  async press(selector, answer, at = {}) {
    await this.tap(selector);
    return this.settle(answer, at);
  }
  // The keyboard alone: the focus put on a unit's picture, moved by the
  // arrows, and `key` (Enter or Space) on the picture it reached.
  async keys(from, arrows, to, key) {
    await this.page.focus(F(from));
    for (const a of arrows) await this.page.keyboard.press(a);
    const at = await this.page.evaluate(() => document.activeElement.dataset.name);
    if (!check(at === to, `${this.name}: the arrows bring the focus from ${from} to ${to}`, at)) return;
    await this.page.keyboard.press(key);
    await this.settle();
  }
  async duel() { return JSON.parse(await this.page.evaluate(() => window.kolmarGameCore.ccall('kolmar_duel_units', 'string', [], []))); }
  async value(name) { return this.page.$eval(F(name), (e) => e.value); }
  async shown(name) { return this.page.$eval(F(name), (e) => !!e.offsetParent && !e.hidden); }
  // The page's own copy button, then what the clipboard holds.
  async copy(button) {
    await this.tap(F(button));
    return this.page.evaluate(() => navigator.clipboard.readText());
  }
  // A paste into a field of the page, as a player pastes from the chat.
  async paste(field, text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.page.focus(F(field));
    await this.page.keyboard.press('Control+A');
    await this.page.keyboard.press('Control+V');
    await this.settle();
  }
  async saved() {
    const [d] = await Promise.all([this.page.waitForEvent('download'), this.page.click('#export')]);
    return fs.readFileSync(await d.path()).toString('latin1').split('\r\n');
  }
  async shot(name) {
    await this.page.screenshot({ path: path.join(args.out, `${name}.png`), fullPage: true });
  }
  // This moment at every size (once per player): checked and photographed,
  // then the player's own size again.
  async sizes(moment) {
    if (!this.sizesShown || this.looked.has(moment)) return;
    this.looked.add(moment);
    for (const size of SIZES) {
      await this.page.setViewportSize({ width: size.width, height: size.height });
      await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const m = await this.page.evaluate(measure);
      const fits = fitsTheScreen(size, m, moment === 'spectators', this.scales.get(size.name));
      check(fits === '', `${this.name}, ${moment} at ${size.width}×${size.height}: the window fits the screen`, fits);
      if (m.window === 'form2') this.scales.set(size.name, m.scale);
      const f = sizeFigures.get(size.name) || { text: 99, target: 99, scales: new Set() };
      if (m.window === 'form2') { f.text = Math.min(f.text, m.text); f.target = Math.min(f.target, m.target); }
      f.scales.add(`${m.window === 'form2' ? 'duel' : 'main'} ${m.arrangement || ''} ${Number(m.scale.toFixed(3))}`.replace('  ', ' '));
      sizeFigures.set(size.name, f);
      const who = this.name.replace(/^seed \d+ /, '').replace(/\W+/g, '-');
      await this.page.screenshot({ path: path.join(args.out, 'sizes', `${moment}-${size.name}-${who}.png`), fullPage: true });
    }
    await this.page.setViewportSize(this.viewport);
  }
  async close() { await this.context.close(); }
}

const mirror = (k) => (k < 3 ? k + 3 : k - 3);
function mirrored(a, b) {
  const out = [];
  for (let k = 0; k < 6; k += 1) {
    const x = a.units[k], y = b.units[mirror(k)];
    if (JSON.stringify(x) !== JSON.stringify(y)) out.push(`unit ${k + 1}: ${JSON.stringify(x)} <> ${JSON.stringify(y)}`);
  }
  if (a.turn !== b.turn) out.push(`turn ${a.turn} <> ${b.turn}`);
  return out.join('\n');
}
const sameUnit = (page, replayed) => ['name', 'card', 'element', 'hp', 'mp'].every((k) => page[k] === replayed[k])
  && page.good === replayed.goodStatus && page.bad === replayed.badStatus;

// One player's side as kolmar-replay reads it.
function replayInput(role, own, opponent, money, numbers) {
  return [`role ${role}`, `own ${own}`, `opponent ${opponent}`, `money ${money}`, ...numbers].join('\n') + '\n';
}

// ---- a whole duel between two pages ---------------------------------------------------------
async function duel(browser, seed, shots, reloadAfter = 0) {
  let choices = seed * 7919 + 17;
  const pick = (n) => { choices = (choices * 1103515245 + 12345) % 2147483648; return Math.floor(choices / 65536) % n; };
  const a = new Player(browser, `seed ${seed} A`, { width: 1024, height: 768 }, false);
  const b = new Player(browser, `seed ${seed} B`, shots ? { width: 390, height: 844 } : { width: 1024, height: 768 }, !!shots);
  await a.open();
  await b.open();
  const before = { a: await a.saved(), b: await b.saved() };
  for (const p of [a, b]) await p.fast();
  a.sizesShown = b.sizesShown = !!shots;
  const both = async (moment) => { for (const p of [a, b]) await p.sizes(moment); };

  // The requests and the party draw.
  await both('start');
  await a.press(M('start_box', 'Button1'));
  await b.press(M('start_box', 'Button2'));
  await both('request');
  for (const p of [a, b]) {
    await p.press(M('duel_box1', 'Button4'));
    check(await p.shown('number_box'), `${p.name}: スタート opens the duel window at the number entry`);
  }
  await both('numbers');
  // Warrior numbers, pasted whole into the first field; the IDs likewise.
  const warrior = { a: await a.copy('num_copy_b'), b: await b.copy('num_copy_b') };
  check(/^戦士No\./.test(warrior.a), `seed ${seed}: the copy button copies the warrior number`, warrior.a);
  await b.paste('num1', warrior.a);
  await a.paste('num1', warrior.b);
  const fields = await b.page.evaluate(() => ['num1', 'num2', 'num3', 'num4', 'num5'].map((n) => document.getElementById('Form2.' + n).value).join(' / '));
  check(`戦士No. ${fields}` === warrior.a, `seed ${seed}: a pasted 「戦士No. …」 fills the five fields`, fields);
  for (const p of [a, b]) await p.press(F('Button1'));
  await both('ids');
  const id = { a: await a.copy('kensyou_copy_b'), b: await b.copy('kensyou_copy_b') };
  await a.paste('kensyou_l2', id.b);
  await b.paste('kensyou_l2', id.a.slice(id.a.indexOf('：') + 1));
  for (const p of [a, b]) await p.press(F('input_b'));
  if (shots) { await a.shot('duel-desktop'); await b.shot('duel-phone'); }
  await both('turn');
  if (seed === 1) {
    // What a keyboard and a screen reader find: the pictures in the Tab
    // order as named buttons; the number fields bring up a phone's digits.
    const found = await a.page.evaluate(() => {
      const e = (n) => document.getElementById('Form2.' + n);
      e('my_cg1').focus();
      return { tab: e('my_cg1').tabIndex, role: e('my_cg1').getAttribute('role'), name: e('e_cg2').getAttribute('aria-label'),
        keypads: ['battle_num_l', 'num1', 'kensyou_l2'].map((n) => e(n).inputMode).join() };
    });
    check(found.tab === 0 && found.role === 'button' && /^相手のキャラ2：/.test(found.name),
      'the unit pictures are in the Tab order as buttons named after their units', JSON.stringify(found));
    await a.page.keyboard.press('Tab');
    check(await a.page.evaluate(() => document.activeElement.dataset.name) === 'my_cg2', 'Tab goes from one unit picture to the next');
    check(found.keypads === 'numeric,numeric,', 'BATTLE NUMBER and the number fields bring up the digits, the ID field the keyboard', found.keypads);
  }
  let da = await a.duel(), db = await b.duel();
  check(mirrored(da, db) === '', `seed ${seed}: the parties mirror each other`, mirrored(da, db));
  const roleOf = { a: 3, b: 4 };

  // The turns: the mover presses a unit, a target and a skill offered (or
  // passes), copies the number and presses ＢＡＴＴＬＥ ＰＨＡＳＥ; the other
  // pastes it and presses it too.
  const numbers = [];
  const turns = [];
  let phases = 0;
  let refusedOnce = false;
  // On seed 1 the first number is taken with one digit wrong; the next
  // number's check is refused, the page that took it goes back and pastes
  // it again.
  let slipped = null;
  let wentBack = false;
  // The page that took the number wrongly presses 「ひとつ前に戻る」, pastes the
  // number again and plays it; both tables must mirror each other then.
  const goBackAndPaste = async (where) => {
    const back = slipped.page;
    await back.press(F('back_b'));
    const now = await back.duel();
    check(now.phase === 4 && now.turn === slipped.turn && !(await back.shown('back_b')),
      `seed ${seed}: 「ひとつ前に戻る」 ${where} goes back to before turn ${slipped.turn}'s number`, `${now.phase} ${now.turn}`);
    await back.paste('battle_num_l', slipped.posted);
    await back.press(F('ba_b'));
    da = await a.duel();
    db = await b.duel();
    turns[slipped.at] = { a: da, b: db };
    slipped = null;
    wentBack = true;
    return check(mirrored(da, db) === '', `seed ${seed}: both tables mirror each other after going back`, mirrored(da, db));
  };
  while ((da.phase !== 99 || slipped) && phases < 40) {
    if (reloadAfter && phases === reloadAfter) {
      await reloadMidDuel(a, before.a);
      return [a, b];
    }
    if (slipped && (da.phase === 99 || db.phase === 99)) {
      // The wrong number was the last one (or made a duel end that should
      // not have): the game set tells the page that received it to go back.
      check(await slipped.page.shown('back_b'), `seed ${seed}: at the game set the page that received the last number offers 「ひとつ前に戻る」`);
      if (!(await goBackAndPaste('from the game set'))) break;
      continue;
    }
    const [x, y] = da.phase === 1 ? [a, b] : [b, a];
    const dx = x === a ? da : db;
    if (!check(dx.phase === 1, `seed ${seed}: one side chooses, the other waits`, `${da.phase} ${db.phase}`)) break;
    let pass = pick(10) === 0;
    // The first two choices of each duel by the keyboard alone.
    const byKeys = phases < 2;
    const down = (k) => Array(k).fill('ArrowDown');
    if (!pass) {
      const own = [0, 1, 2].sort(() => pick(3) - 1);
      for (const k of own) {
        if (byKeys) await x.keys('my_cg1', down(k), `my_cg${k + 1}`, 'Enter');
        else await x.press(F(`my_cg${k + 1}`));
        if ((await x.duel()).phase === 2) break;
      }
      if ((await x.duel()).phase === 2) await x.sizes('target');
      if ((await x.duel()).phase !== 2) pass = true;
    }
    if (!pass) {
      for (const k of [0, 1, 2].sort(() => pick(3) - 1)) {
        if (byKeys) await x.keys('my_cg1', ['ArrowRight', ...down(k)], `e_cg${k + 1}`, ' ');
        else await x.press(F(`e_cg${k + 1}`));
        if ((await x.duel()).phase === 3) break;
      }
      const buttons = await x.page.$$eval('[id="Form2.waza_box2"] button', (bs) => bs.filter((e) => !e.hidden && e.offsetParent).map((e) => e.dataset.name));
      if (buttons.length && (await x.duel()).phase === 3) await x.sizes('skills');
      if (buttons.length && (await x.duel()).phase === 3) await x.press(F(buttons[pick(buttons.length)])); else pass = true;
    }
    if (pass) await x.press(F('pass_b'));
    await x.sizes('posted');
    if (shots && phases === 1) {
      // The spectators' lines: the window grows, and shrinks again.
      await x.press(F('Button2'));
      await x.sizes('spectators');
      await x.press(F('Button2'));
    }
    const posted = await x.copy('bn_copy_b');
    if (!check(/^ターン\d+／ＢＮ：\d{5}／照合：\d{3}$/.test(posted), `seed ${seed}: the battle number is copied with its check`, posted)) break;
    await x.press(F('ba_b'), null, { wait: () => x.sizes('phase') });
    await y.sizes('waiting');
    if (!refusedOnce) {
      // The number field refuses what is no battle number, and says why.
      refusedOnce = true;
      await y.paste('battle_num_l', 'ターン');
      const told = await y.press(F('ba_b'), null, { box: () => y.sizes('box') });
      check(told.length > 0 || (await y.duel()).phase === 4, `seed ${seed}: a wrong battle number is refused`, told.join());
    }
    const turn = (await y.duel()).turn;
    const slip = seed === 1 && phases === 0 && !wentBack;
    let typed = phases % 2 || slipped ? posted : posted.match(/ＢＮ：(\d{5})/)[1];
    if (slip) typed = posted.replace(/(ＢＮ：\d{3})(\d)/, (m, head, d) => head + String((Number(d) + 1) % 10));
    await y.paste('battle_num_l', typed);
    // The field's text goes with the button or with Enter, as the desktop reads it.
    let told;
    const at = { wait: () => y.sizes('phase'), box: slipped ? () => y.sizes('mismatch') : null };
    if (phases % 3 === 2) {
      await y.page.keyboard.press('Enter');
      told = await y.settle(null, at);
    } else {
      told = await y.press(F('ba_b'), null, at);
    }
    if (slipped) {
      // Refused: the box says why, and its first button copied the line to post.
      const request = `照合ちがい：ターン${slipped.turn} からやり直してください`;
      check((await y.duel()).turn === turn && told.some((t) => t.startsWith('照合が合いません') && t.endsWith(request)),
        `seed ${seed}: a number from a page that took the one before wrongly is refused, with the line to post`, told.join(' | '));
      check(await y.page.evaluate(() => navigator.clipboard.readText()) === request, `seed ${seed}: the box copies the line to post`);
      const back = slipped.page;
      check(back === x && await back.shown('back_b'), `seed ${seed}: the page that took it wrongly offers 「ひとつ前に戻る」`);
      await back.sizes('back');
      if (!(await goBackAndPaste('mid-duel'))) break;
      continue;
    }
    numbers.push(posted);
    phases += 1;
    da = await a.duel();
    db = await b.duel();
    turns.push({ a: da, b: db });
    if (slip) {
      slipped = { page: y, posted, turn, at: turns.length - 1 };
      continue;  // the two pages differ from here
    }
    if (!check(mirrored(da, db) === '', `seed ${seed}: both tables mirror each other after battle phase ${phases}`, mirrored(da, db))) break;
  }
  check(da.phase === 99 && db.phase === 99, `seed ${seed}: the duel reaches the game set (${phases} battle phases)`);

  // The set IDs, then the final box and OK.
  const set = { a: await a.value('kensyou_l'), b: await b.value('kensyou_l') };
  check(/^セットID：/.test(set.a) && /^セットID：/.test(set.b), `seed ${seed}: both show a set ID`, `${set.a} ${set.b}`);
  await a.paste('kensyou_l2', await b.copy('kensyou_copy_b'));
  await b.paste('kensyou_l2', set.a.slice(set.a.indexOf('：') + 1));
  for (const p of [a, b]) {
    await p.press(F('input_b'));
    check(await p.shown('end_b'), `${p.name}: the set ID is taken and the final box shows`);
    await p.sizes('final');
    if (shots && p === a) await a.shot('duel-final-desktop');
    await p.press(F('end_b'));
    check(!(await p.page.$eval('#form2', (e) => !e.hidden)), `${p.name}: OK closes the duel window`);
  }
  // Both saves count the duel; one of them won it.
  const after = { a: await a.saved(), b: await b.saved() };
  check(Number(after.a[6]) === Number(before.a[6]) + 1 && Number(after.b[6]) === Number(before.b[6]) + 1,
    `seed ${seed}: both saves count the duel`, `${after.a[6]} ${after.b[6]}`);
  check(after.a[1] !== after.b[1] || (da.units.every((u, k) => k < 3 || !u.alive) && da.units.slice(0, 3).every((u) => !u.alive)),
    `seed ${seed}: one save won, the other lost`, `${after.a[1]} ${after.b[1]}`);

  // kolmar-replay, for each role, from the numbers the pages showed.
  const money = Number(before.a[4]);
  for (const [who, own, opp] of [['a', warrior.a, warrior.b], ['b', warrior.b, warrior.a]]) {
    const out = JSON.parse(execFileSync(args.replay, ['--json', '--turns', '-'], {
      input: replayInput(roleOf[who], own, opp, money, numbers), encoding: 'utf8',
    }));
    const pageTurns = turns.map((t) => t[who]);
    const bad = out.turns.findIndex((t, i) => !pageTurns[i] || t.turn !== pageTurns[i].turn
      || !t.units.every((u, k) => sameUnit(pageTurns[i].units[k], u)));
    check(out.turns.length === pageTurns.length && bad < 0,
      `seed ${seed}: kolmar-replay for role ${roleOf[who]} gives the page's units after every battle number`,
      bad >= 0 ? JSON.stringify({ turn: bad, replay: out.turns[bad], page: pageTurns[bad] }) : `${out.turns.length} ${pageTurns.length}`);
    check(set[who].startsWith(`セットID：${out.setId}／照合：`), `seed ${seed}: kolmar-replay for role ${roleOf[who]} gives the page's set ID`,
      `${out.setId} ${set[who]}`);
  }
  if (seed === 1) check(wentBack, `seed ${seed}: a page went one battle back`);
  report.push(`seed ${seed}: ${phases} battle phases, set IDs ${set.a} / ${set.b}`);
  return [a, b];
}

// ---- one side of a kolmar-sim duel, played in a page -----------------------------------------
const simScript = (seed, role) => JSON.parse(execFileSync(args.sim, ['--page', String(seed), '--role', String(role)], { encoding: 'utf8' }));
// The first duels from `from` on whose side a program could have started
// with: a program's start-up cuts the money to 300, which the simulator's
// made-up players may hold more than.
function simDuels(from, roles) {
  const out = [];
  for (let seed = from; out.length < roles.length; seed += 1) {
    const role = roles[out.length];
    const s = simScript(seed, role);
    if (Number(s.save.split('\r\n')[4]) < 300 && s.phases.length >= 4) out.push([seed, role, s]);
  }
  return out;
}

async function simSide(browser, seed, role, s) {
  const what = `kolmar-sim ${seed}, role ${role}`;
  const p = new Player(browser, what, { width: 1024, height: 768 }, false, Buffer.from(s.save, 'latin1'), s.randomSeed);
  await p.open();
  await p.fast();
  await p.press(M('start_box', role === 3 ? 'Button1' : 'Button2'));
  await p.press(M('duel_box1', 'Button4'));
  check(await p.copy('num_copy_b') === s.warrior, `${what}: the page draws the simulator's party`, s.warrior);
  await p.paste('num1', s.opponentWarrior);
  await p.press(F('Button1'));
  check(await p.copy('kensyou_copy_b') === s.id, `${what}: the page shows the simulator's verification ID`, s.id);
  await p.paste('kensyou_l2', s.opponentId);
  await p.press(F('input_b'));
  let at = -1;
  for (const [i, ph] of s.phases.entries()) {
    if (ph.own) {
      for (const c of ph.presses) await p.press(F(c));
      const posted = await p.copy('bn_copy_b');
      if (posted !== ph.shown) { at = i; check(false, `${what}: the page posts the simulator's battle number`, `${i}: ${posted} <> ${ph.shown}`); break; }
      await p.press(F('ba_b'));
    } else {
      await p.paste('battle_num_l', ph.typed);
      await p.press(F('ba_b'));
    }
    const d = await p.duel();
    const bad = ph.units.findIndex((u, k) => !sameUnit(d.units[k], u));
    if (bad >= 0) { at = i; check(false, `${what}: the page holds the simulator's units`, `${i}: unit ${bad + 1} ${JSON.stringify(d.units[bad])} <> ${JSON.stringify(ph.units[bad])}`); break; }
  }
  if (at < 0) {
    check(true, `${what}: the page posts the simulator's numbers and holds its units after each of ${s.phases.length} battle phases`);
    check(await p.value('kensyou_l') === s.setId, `${what}: the page shows the simulator's set ID`, `${await p.value('kensyou_l')} ${s.setId}`);
    await p.paste('kensyou_l2', s.opponentSetId);
    await p.press(F('input_b'));
    check(await p.shown('end_b'), `${what}: the page takes the simulator's set ID`);
  }
  await p.close();
}

// ---- a kolmar-sim duel with numbers taken wrongly, one side played in a page -------------------
// The simulator's players mistype numbers now and then and go one battle
// back when a window says so; the page plays one side step by step against
// the other side's numbers: its own numbers, every paste into its field (a
// wrong one, a refused one), and 「ひとつ前に戻る」.
const simTypoScript = (seed, role) => JSON.parse(execFileSync(args.sim,
  ['--page', String(seed), '--role', String(role), '--typos', '0.3'], { encoding: 'utf8' }));
async function simTypoSide(browser, seed, role, s) {
  const what = `kolmar-sim ${seed} with mistakes, role ${role}`;
  check(s.steps.some((st) => st.kind === 'back') && s.steps.some((st) => st.result === 'check-refused'),
    `${what}: the side goes back and refuses a number by its check`);
  const p = new Player(browser, what, { width: 1024, height: 768 }, false, Buffer.from(s.save, 'latin1'), s.randomSeed);
  await p.open();
  await p.fast();
  await p.press(M('start_box', role === 3 ? 'Button1' : 'Button2'));
  await p.press(M('duel_box1', 'Button4'));
  await p.paste('num1', s.opponentWarrior);
  await p.press(F('Button1'));
  await p.paste('kensyou_l2', s.opponentId);
  await p.press(F('input_b'));
  let at = -1;
  for (const [i, st] of s.steps.entries()) {
    if (st.kind === 'own') {
      for (const c of st.presses) await p.press(F(c));
      const posted = await p.copy('bn_copy_b');
      if (posted !== st.text) { at = i; check(false, `${what}: the page posts the simulator's battle number`, `${i}: ${posted} <> ${st.text}`); break; }
      await p.press(F('ba_b'));
    } else if (st.kind === 'typed') {
      const turn = (await p.duel()).turn;
      await p.paste('battle_num_l', st.text);
      const told = await p.press(F('ba_b'));
      const refused = (await p.duel()).turn === turn && (await p.duel()).phase === 4;
      const byCheck = told.some((t) => t.startsWith('照合が合いません'));
      if (refused !== (st.result !== 'played') || byCheck !== (st.result === 'check-refused')) {
        at = i;
        check(false, `${what}: the page takes or refuses the pasted number as the simulator did`, `${i}: ${st.text} ${st.result}: ${told.join(' | ')}`);
        break;
      }
    } else {
      if (!(await p.shown('back_b'))) { at = i; check(false, `${what}: 「ひとつ前に戻る」 is offered where the player goes back`, `${i}`); break; }
      await p.press(F('back_b'));
    }
    const d = await p.duel();
    const bad = st.units.findIndex((u, k) => !sameUnit(d.units[k], u));
    if (bad >= 0) { at = i; check(false, `${what}: the page holds the simulator's units`, `${i} (${st.kind}): unit ${bad + 1} ${JSON.stringify(d.units[bad])} <> ${JSON.stringify(st.units[bad])}`); break; }
  }
  if (at < 0) {
    check(true, `${what}: the page makes, takes, refuses and goes back as the simulator did, holding its units, over ${s.steps.length} steps`);
    check(await p.value('kensyou_l') === s.setId, `${what}: the page shows the simulator's set ID with its check`, `${await p.value('kensyou_l')} ${s.setId}`);
    await p.paste('kensyou_l2', s.opponentSetId);
    await p.press(F('input_b'));
    check(await p.shown('end_b'), `${what}: the page takes the simulator's set ID`);
  }
  await p.close();
}

// ---- the tab closed mid-duel: the next visit closes the duel ---------------------------------
async function reloadMidDuel(p, before) {
  const during = await p.saved();
  const deck = (save) => save.slice(13, 23).map(Number);
  check(deck(during).filter((c) => c < 0).length === 3, 'reload: the drawn cards are out of the saved deck mid-duel', deck(during).join());
  check(await p.page.evaluate(() => localStorage.getItem('kolmar5/duel_cards.dat')) !== null,
    'reload: the drawn cards are on record meanwhile');
  await p.page.reload();
  await p.page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.ready === 'true');
  const told = await p.settle();
  await p.ready();
  check(told.length === 1, 'reload: the next visit closes the duel with one message', told.join(' | '));
  const after = await p.saved();
  const sorted = (save) => deck(save).sort((x, y) => x - y).join();
  check(sorted(after) === sorted(before), 'reload: the cards are back in the deck, none lost or doubled', `${sorted(before)} -> ${sorted(after)}`);
  // Every card: the deck's and the counts of the collection (lines 23 on).
  const cards = (save) => deck(save).filter((c) => c >= 0).length + save.slice(23, 23 + 255).reduce((n, c) => n + Number(c), 0);
  const penalty = told.length === 1 && told[0].split(/\r?\n/).length > 1;
  check(cards(after) === cards(before) - (penalty ? 1 : 0), `reload: ${penalty ? 'one card is lost as the penalty' : 'no card is lost (too few kinds for the penalty)'}`,
    `${cards(before)} -> ${cards(after)}`);
  check(await p.page.evaluate(() => localStorage.getItem('kolmar5/duel_cards.dat')) === null, 'reload: the record is gone');
  await p.page.reload();
  await p.page.waitForFunction(() => document.querySelector('.dialog') || document.documentElement.dataset.ready === 'true');
  check((await p.settle()).length === 0, 'reload: a second visit tells nothing more');
}

// ---- the main window's screens at every size ---------------------------------------------------
async function mainScreens(browser) {
  const p = new Player(browser, 'main window', { width: 1024, height: 768 }, false);
  await p.open();
  p.sizesShown = true;
  const visit = async (from, button, moment, back) => {
    if (!(await p.page.$eval(M(from, button), (e) => !e.hidden && !!e.offsetParent).catch(() => false))) return;
    await p.press(M(from, button));
    await p.sizes(moment);
    for (const [box, b] of back) await p.press(M(box, b));
  };
  await visit('start_box', 'Button13', 'help', [['help_box', 'Button14']]);
  await visit('start_box', 'Button6', 'deck', [['dekki_box2', 'Button9']]);
  await p.press(M('start_box', 'Button6'));
  await visit('dekki_box2', 'Button17', 'icons', [['icon_box', 'Button21'], ['dekki_box2', 'Button9']]);
  await visit('start_box', 'shop_b', 'shop', [['shop_box', 'Button23']]);
  await visit('start_box', 'gousei_b', 'synthesis', [['gousei_box', 'Button22']]);
  // A box of the page's own over the window.
  await p.page.click('#record');
  await p.page.waitForSelector('.dialog');
  await p.sizes('record');
  await p.page.click('#record-close');
  await p.close();
}

// ---- animations and budgets -------------------------------------------------------------------
async function animationsAndLoad(browser) {
  const p = new Player(browser, 'animations', { width: 1024, height: 768 }, false);
  await p.open();
  p.sizesShown = true;
  const cdp = await p.context.newCDPSession(p.page);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  // The main thread's load over 10 s: on the request screen (nothing moves
  // there, the browser's own share), then at a click wait of the duel.
  const load = async (where) => {
    const m0 = await metric();
    await p.page.waitForTimeout(10000);
    const m1 = await metric();
    const share = (k) => `${(((m1[k] - m0[k]) / (m1.Timestamp - m0.Timestamp)) * 100).toFixed(2)} %`;
    const music = await p.page.evaluate(() => !!(window.KolmarSound && KolmarSound.debug.music && KolmarSound.debug.context.state === 'running'));
    report.push(`main thread ${where} (music ${music ? 'playing' : 'not playing'}): ${share('TaskDuration')} busy over 10 s`
      + ` (script ${share('ScriptDuration')}, layout ${share('LayoutDuration')}, style ${share('RecalcStyleDuration')})`);
  };
  await p.press(M('start_box', 'Button1'));
  await load('on the request screen');
  await p.tap(M('duel_box1', 'Button4'));
  await p.page.waitForFunction(() => document.documentElement.dataset.duelWait);
  await load('at a click wait');
  // The options act while the message waits, as on the desktop; the wait goes on.
  const playing = () => p.page.evaluate(() => !!KolmarSound.debug.music);
  const shownCaption = () => p.page.$eval(F('music_l'), (e) => e.textContent);
  const before = await shownCaption();
  await p.page.click(F('music_l'));
  const during = { caption: await shownCaption(), music: await playing(), waiting: await p.page.evaluate(() => !!document.documentElement.dataset.duelWait) };
  check(during.caption !== before && !during.music && during.waiting, 'ＢＧＭ pressed at a click wait switches the music at once', JSON.stringify(during));
  await p.page.click(F('music_l'));
  // The piece starts once it is loaded again.
  await p.page.waitForFunction(() => !!KolmarSound.debug.music, null, { timeout: 10000 }).catch(() => {});
  check(await shownCaption() === before && await playing() && await p.page.evaluate(() => !!document.documentElement.dataset.duelWait),
    'and on again, the wait still open');
  // A notice from an option is shown over the wait, which goes on once it is answered.
  await p.page.click(F('Button3'));
  await p.page.waitForSelector('.dialog');
  check(/チャットルームのアドレス/.test(await p.page.$eval('.dialog .text', (e) => e.textContent))
    && await p.page.evaluate(() => !!document.documentElement.dataset.duelWait), 'the chat button at a click wait says where to set the address');
  await p.page.click('.dialog button');
  await p.settle();

  // The OPTION box: the music off and on again, the chat room's page.
  const music = () => p.page.evaluate(() => !!KolmarSound.debug.music);
  const caption = await p.page.$eval(F('music_l'), (e) => e.textContent);
  await p.press(F('music_l'));
  check(!(await music()) && (await p.page.$eval(F('music_l'), (e) => e.textContent)) !== caption, 'ＢＧＭ off stops the music');
  await p.press(F('music_l'));
  check(await p.page.$eval(F('music_l'), (e) => e.textContent) === caption, 'ＢＧＭ on again');
  const noChat = await p.press(F('Button3'));
  check(noChat.length === 1 && /チャットルームのアドレス/.test(noChat[0]), 'with no chat address the chat button says where to set it', noChat.join());
  await p.context.route('https://chat.example/**', (r) => r.fulfill({ contentType: 'text/html', body: 'chat' }));
  await p.page.click('#chat');
  await p.page.fill('#chat-address', 'https://chat.example/room');
  await p.page.click('.dialog button');
  const [popup] = await Promise.all([p.context.waitForEvent('page'), p.tap(F('Button3'))]);
  await popup.waitForURL(/chat\.example/, { timeout: 10000 }).catch(() => {});
  check(popup.url().startsWith('https://chat.example/room'), 'the chat button opens the address set in the page', popup.url());
  await popup.close();
  await p.settle();
  const play = (summon) => p.page.evaluate((s) => window.kolmarGameCore.ccall('kolmar_duel_show_animation', null, ['number'], [s], { async: true }), summon);
  // Each played through once for its frame times, then again held halfway
  // for the screenshot, the page answering meanwhile.
  for (const summon of [1, 0]) await play(summon);
  const stats = await p.page.evaluate(() => window.kolmarAnimations);
  for (const [kind, summon, hold] of [['summon', 1, 20], ['sparkle', 0, 8]]) {
    await p.page.evaluate((h) => { window.kolmarAnimationHold = h; }, hold);
    const done = play(summon);
    await p.page.waitForFunction(() => document.documentElement.dataset.animationHeld);
    await p.shot(`duel-${kind}`);
    await p.sizes(kind);
    const t0 = Date.now();
    await p.page.evaluate(() => document.getElementById('Form2.moji_l').textContent);
    report.push(`${kind}: the page answered in ${Date.now() - t0} ms mid-play`);
    await p.page.evaluate(() => { delete window.kolmarAnimationHold; });
    await done;
  }
  for (const s of stats || []) {
    const frame = Math.min(...s.frames);
    const late = s.frames.filter((f) => f > 2 * Math.max(frame, 1000 / 60)).length;
    report.push(`${s.kind}: ${s.steps} steps in ${s.frames.length} frames, longest ${Math.max(...s.frames).toFixed(1)} ms, ${late} late by more than a frame`);
  }
  check(stats && stats.length === 2, 'the summon and the sparkle play to their end');
  await p.close();
}

// ---- run -------------------------------------------------------------------------------------
const browser = await launchBrowser(args, { autoplay: true });
try {
  for (let s = 1; s <= seeds; s += 1) {
    const players = await duel(browser, s, s === 1);
    for (const p of players) await p.close();
  }
  for (const p of await duel(browser, seeds + 1, false, 2)) await p.close();
  for (const [seed, role, s] of simDuels(1, [3, 4, 3, 4])) await simSide(browser, seed, role, s);
  await mainScreens(browser);
  for (const [seed, role] of [[1, 4], [4, 3]]) await simTypoSide(browser, seed, role, simTypoScript(seed, role));
  await animationsAndLoad(browser);
  for (const size of SIZES) {
    const f = sizeFigures.get(size.name);
    if (f) report.push(`${size.width}×${size.height}: the duel window's smallest text ${f.text.toFixed(1)} px, smallest target ${f.target.toFixed(1)} px; scales ${[...f.scales].join(', ')}`);
  }
  const files = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]));
  const site = files(args.page).reduce((n, f) => n + fs.statSync(f).size, 0);
  const duelFiles = ['duel.js'].reduce((n, f) => n + fs.statSync(path.join(args.page, f)).size, 0);
  report.push(`the whole site: ${(site / 1e6).toFixed(2)} MB; the duel window's own files: ${(duelFiles / 1e3).toFixed(1)} kB`);
} catch (e) {
  check(false, 'the test runs to its end', e.stack);
} finally {
  await browser.close();
}
finish({ reportFile: path.join(args.out, 'report.txt') });
