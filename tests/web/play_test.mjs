// The game page in a real browser: Debian's chromium, headless, driven by
// playwright-core. From file://: every screen reached by clicks from START
// and back; a deck built by clicks kept over a reload; a purchase and a
// synthesis saved; the save exported and imported byte for byte; a save the
// desktop's own code wrote (kolmar-save-fixture) shows its cards, money and
// rank; a damaged one is refused with its line; two tabs on one save; a
// storage that refuses to write; 記録.txt; a phone with touch. Over http: the
// service worker plays it offline. Screenshots of every screen at both sizes
// go to the output folder; the time to START and its bytes are reported.
//
//   node play_test.mjs --page DIR --fixture EXE --runtime DIR --out DIR [--chromium EXE]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, finish, launchBrowser, parseArgs, report, watchErrors } from './harness.mjs';

const args = parseArgs('--page DIR --fixture EXE --runtime DIR --out DIR [--chromium EXE]',
  ['page', 'fixture', 'runtime', 'out'], ['page', 'out', 'runtime']);
const url = pathToFileURL(path.join(args.page, 'play.html')).href;

// ---- the page, as a player drives it ---------------------------------------------
const id = (box, name) => `[id="${box}.${name}"]`;
async function ready(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready, null, { timeout: 30000 });
}
async function open(context, where = url) {
  const page = await context.newPage();
  watchErrors(page);
  await page.goto(where);
  await ready(page);
  return page;
}
// Waits until the core has answered, or a message box asks; returns its text.
async function settle(page) {
  await page.waitForFunction(() => document.querySelector('.dialog') || (window.kolmarPending && window.kolmarPending() === 0));
  const d = await page.$('.dialog .text');
  return d ? d.textContent() : null;
}
async function answer(page, label) {
  const text = await settle(page);
  if (text === null) return null;
  await page.click(label ? `.dialog button:text-is("${label}")` : '.dialog button');
  await settle(page);
  return text;
}
async function press(page, box, name, how = 'click') {
  await page[how](id(box, name));
  return settle(page);
}
async function row(page, box, list, r, how = 'click') {
  await page.locator(`${id(box, list)} .row[data-row="${r}"]`).scrollIntoViewIfNeeded();
  await page[how](`${id(box, list)} .row[data-row="${r}"]`);
  return settle(page);
}
const shownBox = (page) => page.evaluate(() => [...document.querySelectorAll('fieldset.box')].filter((b) => !b.hidden).map((b) => b.id).join());
const rows = (page, box, list) => page.$$eval(`${id(box, list)} .row`, (rs) => rs.map((r) => r.textContent));
const text = (page, box, name) => page.$eval(id(box, name), (e) => e.value ?? e.textContent);
const visible = (page, box, name) => page.$eval(id(box, name), (e) => !e.hidden && !!e.offsetParent);
async function exported(page) {
  const [d] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  return fs.readFileSync(await d.path());
}
// Every import is answered by a box (the file is read first, so the box
// comes a moment later); one that is taken starts the page again.
async function importSave(page, bytes, name = 'my.dat') {
  await page.evaluate(() => { window.kolmarBeforeImport = true; });
  await page.setInputFiles('#import-file', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForSelector('.dialog');
  const told = await answer(page);
  if (/読みこみました/.test(told ?? '')) {
    await page.waitForFunction(() => !window.kolmarBeforeImport && document.documentElement.dataset.ready, null, { timeout: 30000 });
  }
  return told;
}
async function shot(page, name) {
  await page.screenshot({ path: path.join(args.out, `${name}.png`), fullPage: true });
}

// Every screen by clicks (or taps) from START and back, with a screenshot of each.
async function walk(page, size, how) {
  // What the end of a duel offers, SHOP and 合成, asked of the core as a duel would.
  const offer = () => page.evaluate(() => window.kolmarGameCore.ccall('kolmar_offer_visits', 'string', [], []));
  const seen = [];
  const at = async (box, name) => { seen.push(box); await shot(page, `${size}-${name}`); };
  await at('start_box', 'start');
  await press(page, 'start_box', 'Button13', how);
  check(await shownBox(page) === 'help_box', `${size}: HELP opens`);
  const help = await page.$eval(id('help_box', 'Memo1'), (e) => e.value.split('\n'));
  check(help.length === 88 && help[87] === 'ランダムに入手できます。', `${size}: the help's 88 lines`);
  await at('help_box', 'help');
  await press(page, 'help_box', 'Button14', how);
  await press(page, 'start_box', 'Button6', how);
  // Ten cards into the deck: five copies of the first card, three of the next, two of the third.
  for (const [card, times] of [[0, 5], [1, 3], [2, 2]]) {
    await row(page, 'dekki_box2', 'card_list', card, how);
    for (let i = 0; i < times; i += 1) await press(page, 'dekki_box2', 'Button8', how);
  }
  await row(page, 'dekki_box2', 'card_list', 3, how);
  await at('dekki_box2', 'deck');
  await press(page, 'dekki_box2', 'Button17', how);
  await row(page, 'icon_box', 'icon_list', 43, how);
  await at('icon_box', 'icon');
  await press(page, 'icon_box', 'Button21', how);
  check(await shownBox(page) === 'dekki_box2', `${size}: the icon screen's BACK returns to the deck`);
  await press(page, 'dekki_box2', 'Button9', how);
  await press(page, 'start_box', 'Button1', how);
  check(await shownBox(page) === 'duel_box1', `${size}: デュエルを申しこむ opens the request screen`);
  await at('duel_box1', 'request');
  await press(page, 'duel_box1', 'Button3', how);
  await offer();
  await press(page, 'start_box', 'Button2', how);  // redraws START with its offers after キャンセル
  await press(page, 'duel_box1', 'Button3', how);
  await at('start_box', 'start-offers');
  await press(page, 'start_box', 'shop_b', how);
  await row(page, 'shop_box', 'shop_list', 0, how);
  await at('shop_box', 'shop');
  await press(page, 'shop_box', 'Button23', how);
  await press(page, 'start_box', 'gousei_b', how);
  // Recipes come with duels played; a new player has none yet.
  if ((await rows(page, 'gousei_box', 'gousei_list')).length) await row(page, 'gousei_box', 'gousei_list', 0, how);
  await at('gousei_box', 'synthesis');
  await press(page, 'gousei_box', 'Button22', how);
  check(await shownBox(page) === 'start_box', `${size}: every screen leads back to START`);
  await page.click('#record', { force: how === 'tap' });
  await page.waitForSelector('#record-text');
  await shot(page, `${size}-record`);
  await page.click('#record-close');
  return seen;
}

const browser = await launchBrowser(args);
try {
  const fixtureFile = path.join(args.out, 'desktop-my.dat');
  const expected = JSON.parse(execFileSync(args.fixture, [args.runtime, fixtureFile]));
  const fixture = fs.readFileSync(fixtureFile);
  const shipped = fs.readFileSync(path.join(args.runtime, 'share', 'my.dat'));

  // ---- the budgets: START from file:// ---------------------------------------------
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const files = new Set();
    page.on('request', (r) => { if (r.url().startsWith('file:')) files.add(r.url()); });
    const began = Date.now();
    await page.goto(url);
    await ready(page);
    const wall = Date.now() - began;
    const painted = await page.evaluate(() => window.kolmarStartPainted);
    let bytes = 0;
    const needed = [];
    for (const f of files) {
      const p = decodeURIComponent(new URL(f).pathname);
      if (fs.existsSync(p)) { bytes += fs.statSync(p).size; needed.push(path.relative(args.page, p)); }
    }
    report.push(`START painted ${painted.toFixed(0)} ms after navigation (${wall} ms as the test saw it), from file://`);
    report.push(`files needed for START: ${(bytes / 1e6).toFixed(2)} MB (${needed.join(', ')})`);
    let site = 0;
    const all = (d) => fs.readdirSync(d, { withFileTypes: true }).forEach((e) => {
      if (e.isDirectory()) all(path.join(d, e.name)); else site += fs.statSync(path.join(d, e.name)).size;
    });
    all(args.page);
    report.push(`whole site: ${(site / 1e6).toFixed(2)} MB`);
    // A first visit starts from the shipped save, as the desktop's first start does.
    check(Buffer.compare(await exported(page), shipped) === 0, 'a first visit starts from the shipped save');
    const judge = await page.getAttribute('#judge', 'href');
    const back = await page.evaluate(async (u) => new DOMParser().parseFromString(await (await fetch(u)).text(), 'text/html')
      .querySelector('a[href="play.html"]') !== null, new URL(judge, page.url()).href).catch(() => null);
    check(judge === 'index.html', 'the page links the onlookers\' log check');
    report.push(`the log check links back: ${back === null ? 'not checked from file://' : back}`);
    const start = await page.$$eval('fieldset#start_box button', (bs) => bs.filter((b) => !b.hidden).map((b) => b.textContent));
    check(start.join() === 'デュエルを申しこむ,デュエルを受ける,デッキ構築,HELP', 'START shows its four buttons', start.join());
    await context.close();
  }

  // ---- every screen, a deck by clicks, a reload ---------------------------------------
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    let page = await open(context);
    const seen = await walk(page, 'desktop');
    // The calls reached the page's sound: the title music, and the waves of the clicks.
    await page.waitForFunction(() => KolmarSound.debug.log.some((e) => e.channel >= 0), null, { timeout: 20000 })
      .catch(() => {});
    const heard = await page.evaluate(() => KolmarSound.debug.log.map((e) => `${e.channel}:${e.file}`));
    check(heard.includes('-1:lorpe.mid') && heard.some((h) => h.startsWith('0:')), 'the title music and the clicks\' waves play',
      heard.slice(0, 8).join());
    check(new Set(seen).size === 7, 'desktop: every screen reached by clicks', seen.join());

    // The deck the walk built by clicks; its BACK saved it.
    await press(page, 'start_box', 'Button6');
    const built = await rows(page, 'dekki_box2', 'dekki_list');
    check(!built.includes('･････････'), 'ten deck slots filled by clicks', built.join());
    await press(page, 'dekki_box2', 'Button9');
    await page.reload();
    await ready(page);
    await press(page, 'start_box', 'Button6');
    check((await rows(page, 'dekki_box2', 'dekki_list')).join() === built.join(), 'the deck survives a reload');
    const money = (await exported(page)).toString('latin1').split('\r\n')[4];
    await press(page, 'dekki_box2', 'Button9');

    // The request screen shows the rank text of the save.
    await press(page, 'start_box', 'Button1');
    check((await text(page, 'duel_box1', 'rank_l')).endsWith(`お金${money}円`), 'the rank text shows the money');
    check(await text(page, 'duel_box1', 'duel_text') === 'ゆこう、果ての先へ！', 'the challenge phrase');
    await press(page, 'duel_box1', 'Button3');  // the duel itself: duel_test.mjs

    // ---- a desktop save: imported, shown, exported again byte for byte ----
    const saidImport = await importSave(page, fixture);
    check(/読みこみました/.test(saidImport ?? ''), 'a desktop save is taken', saidImport);
    await ready(page);  // the page starts again with it
    check(Buffer.compare(await exported(page), fixture) === 0, 'export after import is the desktop file byte for byte');
    await press(page, 'start_box', 'Button6');
    check((await rows(page, 'dekki_box2', 'card_list')).join() === expected.cardRows.join(), 'the desktop save shows its cards');
    check((await rows(page, 'dekki_box2', 'dekki_list')).join() === expected.deckRows.join(), 'the desktop save shows its deck');
    await press(page, 'dekki_box2', 'Button9');
    const afterBack = await exported(page);
    await press(page, 'start_box', 'Button1');
    check(await text(page, 'duel_box1', 'rank_l') === expected.rank, 'the desktop save shows its rank and money',
      `${await text(page, 'duel_box1', 'rank_l')} / ${expected.rank}`);
    await press(page, 'duel_box1', 'Button3');
    // Round trip: the page's own export taken back changes nothing.
    await importSave(page, afterBack);
    await ready(page);
    check(Buffer.compare(await exported(page), afterBack) === 0, 'export → import → export is byte-identical');

    // ---- a purchase and a synthesis, saved ----
    await page.evaluate(() => window.kolmarGameCore.ccall('kolmar_offer_visits', 'string', [], []));
    await press(page, 'start_box', 'Button2');
    await press(page, 'duel_box1', 'Button3');
    await press(page, 'start_box', 'shop_b');
    check((await text(page, 'shop_box', 'shop_l2')) === '所持金：300円', 'the shop shows the money line');
    const stock = await rows(page, 'shop_box', 'shop_list');
    const fixed = stock.indexOf('不滅の人');
    await row(page, 'shop_box', 'shop_list', fixed);
    const bought = await press(page, 'shop_box', 'Button25');
    check(bought === 'カード【不滅の人】を購入した!!\n\n所持：1枚', 'the purchase is told', bought);
    await answer(page);
    check(await shownBox(page) === 'start_box', 'a purchase ends the visit');
    check(!(await visible(page, 'start_box', 'shop_b')), 'SHOP is gone after its visit');
    let lines = (await exported(page)).toString('latin1').split('\r\n');
    check(lines[4] === '290' && lines[23 + 124] === '1', 'the purchase is saved (money 290, card 124)', `${lines[4]} ${lines[147]}`);
    const material = Number(lines[23]);
    await press(page, 'start_box', 'gousei_b');
    await row(page, 'gousei_box', 'gousei_list', 0);
    const made = await press(page, 'gousei_box', 'Button24');
    check(/カード【トップス】を生み出した!!/.test(made ?? ''), 'the synthesis is told', made);
    await answer(page);
    lines = (await exported(page)).toString('latin1').split('\r\n');
    check(lines[23 + 136] === '1' && Number(lines[23]) === material - 10, 'the synthesis is saved (card 136 made, ten of card 0 used)',
      `${lines[159]} ${lines[23]}`);

    // ---- a damaged save is refused with its line, and nothing changes ----
    const good = await exported(page);
    const damaged = good.toString('latin1').split('\r\n');
    damaged[300] = 'x';
    const refused = await importSave(page, Buffer.from(damaged.join('\r\n'), 'latin1'), 'broken.dat');
    check(/broken\.dat が壊れています: 301 行目が数値ではありません/.test(refused ?? ''), 'a damaged import is refused with its line', refused);
    check(/今のセーブデータはそのままです/.test(refused ?? ''), 'the refusal says the save is kept');
    const cut = await importSave(page, Buffer.from(damaged.slice(0, 120).join('\r\n'), 'latin1'), 'cut.dat');
    check(/cut\.dat が途中で切れています/.test(cut ?? ''), 'a cut save is refused', cut);
    check(Buffer.compare(await exported(page), good) === 0, 'a refused import changes nothing');

    // ---- 記録.txt: viewed, copied, downloaded as the desktop writes it ----
    await page.click('#record');
    const record = await page.$eval('#record-text', (e) => e.textContent);
    check(record.startsWith('★ＫＯＬＭＡＲ５ｔｈデータver1.1\n') && /カード所持総数：\d+枚/.test(record), '記録.txt is shown', record);
    const [d] = await Promise.all([page.waitForEvent('download'), page.click('.dialog button:text-is("ダウンロード")')]);
    const recordBytes = fs.readFileSync(await d.path());
    check(d.suggestedFilename() === '記録.txt' && recordBytes.includes(Buffer.from('\r\n')) && recordBytes[0] === 0x81,
      '記録.txt downloads in CP932 with CRLF', d.suggestedFilename());
    await page.click('#record-close');

    // ---- two tabs on one save ----
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => document.documentElement.dataset.ready);
    check(await second.evaluate(() => document.documentElement.dataset.ready) === 'refused', 'a second tab does not take the save');
    check(/別のタブ/.test(await second.textContent('#notice')), 'the second tab says why');
    await shot(second, 'desktop-second-tab');
    await second.close();
    check(Buffer.compare(await exported(page), good) === 0, 'the second tab changed nothing');
    await context.close();
  }

  // ---- storage that refuses to write ----
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    await context.addInitScript(() => {
      Storage.prototype.setItem = () => { throw new DOMException('refused', 'QuotaExceededError'); };
    });
    const page = await open(context);
    await press(page, 'start_box', 'Button6');
    await row(page, 'dekki_box2', 'card_list', 0);
    await press(page, 'dekki_box2', 'Button8');
    const said = await press(page, 'dekki_box2', 'Button9');
    check(/書き込めません/.test(said ?? ''), 'a refused save is told', said);
    while (await answer(page) !== null);  // my.dat, then 記録.txt
    check(/保存できません/.test(await page.textContent('#notice')), 'the page says the save cannot be kept');
    const bytes = (await exported(page)).toString('latin1').split('\r\n');
    check(bytes.length === 558 && bytes[13] === '0', 'the export holds what the save would have written', bytes[13]);
    await shot(page, 'desktop-not-kept');
    await context.close();
  }

  // ---- a phone, with touch ----
  {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
      deviceScaleFactor: 2, acceptDownloads: true });
    const page = await open(context);
    const seen = await walk(page, 'phone', 'tap');
    check(new Set(seen).size === 7, 'phone: every screen reached by taps', seen.join());
    const fit = await page.evaluate(() => {
      const out = { right: 0, smallest: 99 };
      for (const e of document.querySelectorAll('#stage .ctl, #stage fieldset, #tools > *')) {
        const r = e.getBoundingClientRect();
        if (!r.width) continue;
        out.right = Math.max(out.right, r.right);
        const px = parseFloat(getComputedStyle(e).fontSize) * (r.width / e.offsetWidth);
        if (e.textContent.trim()) out.smallest = Math.min(out.smallest, px);
      }
      out.scroll = document.documentElement.scrollWidth;
      return out;
    });
    check(fit.right <= 390.5 && fit.scroll <= 390, 'phone: every control within the width, no sideways scroll', JSON.stringify(fit));
    report.push(`phone: smallest text ${fit.smallest.toFixed(1)} px`);
    check(fit.smallest >= 10, 'phone: text stays readable', fit.smallest);
    await context.close();
  }

  // ---- over http: installable, offline after the first visit ----
  {
    const server = http.createServer((req, res) => {
      const p = path.join(args.page, decodeURIComponent(new URL(req.url, 'http://x').pathname));
      if (!p.startsWith(args.page) || !fs.existsSync(p) || fs.statSync(p).isDirectory()) { res.writeHead(404); res.end(); return; }
      const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
        '.webmanifest': 'application/manifest+json' }[path.extname(p)] || 'application/octet-stream';
      res.writeHead(200, { 'content-type': type });
      fs.createReadStream(p).pipe(res);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const base = `http://127.0.0.1:${server.address().port}/`;
    const context = await browser.newContext();
    const page = await open(context, base + 'play.html');
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    check(manifest.start_url === 'play.html' && manifest.icons.length === 2, 'the manifest names the page and its icons');
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForFunction(async () => (await caches.keys()).length > 0 && navigator.serviceWorker.controller !== null
      || (location.reload(), false), null, { timeout: 30000 }).catch(() => {});
    await context.setOffline(true);
    server.close();
    await page.reload();
    await ready(page);
    await press(page, 'start_box', 'Button6');
    check(await shownBox(page) === 'dekki_box2', 'offline after the first visit, the game plays');
    await context.close();
  }
} finally {
  await browser.close();
}

finish();
