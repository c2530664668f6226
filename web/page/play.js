// The game page: draws the main window from the tables and the state the
// game's core returns, and forwards every click, tap and key to it. No rule
// and no text of the game is here; they come through the binding.
'use strict';

const KEY = 'kolmar5/';  // localStorage: one whole value per file of the player
const FILES = { 0: 'my.dat', 1: 'duel_cards.dat', 2: 'record', 3: 'told', 101: 'duel_cards.dat.damaged' };

// --- The player's files: one whole value each in localStorage -------------------
// Read from the storage whenever the core asks, never copied ahead: only
// what the storage took counts as kept, and the save is read only once this
// tab holds it.
const store = (() => {
  const b64 = (bytes) => { let s = ''; for (const b of bytes) s += String.fromCharCode(b); return btoa(s); };
  const unb64 = (s) => Uint8Array.from(atob(s), (c) => c.charCodeAt(0));
  const key = (f) => KEY + FILES[f];
  return {
    // The bytes; null when not there; { damaged } when the value is no
    // base64 (not this page's); { unreadable } when the storage cannot be read.
    read(f) {
      let v;
      try { v = localStorage.getItem(key(f)); } catch (e) { return { unreadable: true }; }
      if (v === null) return null;
      try { return unb64(v); } catch (e) { return { damaged: true }; }
    },
    raw(f) { try { return localStorage.getItem(key(f)); } catch (e) { return null; } },
    // One setItem: the value is there whole or not at all.
    write(f, bytes) {
      try { localStorage.setItem(key(f), b64(bytes)); return true; } catch (e) { return false; }
    },
    remove(f) {
      try { localStorage.removeItem(key(f)); return true; } catch (e) { return false; }
    },
    // A value kept under another name as it is, readable or not.
    setAside(f, to) {
      try {
        const v = localStorage.getItem(key(f));
        if (v !== null) { localStorage.setItem(key(to), v); localStorage.removeItem(key(f)); }
        return true;
      } catch (e) { return false; }
    },
  };
})();

// --- Message boxes: the core waits until they are answered ---------------------------
let texts = {};
function box(caption, text, buttons) {
  return new Promise((resolve) => {
    const shade = document.createElement('div');
    shade.className = 'shade';
    const d = document.createElement('div');
    d.className = 'dialog';
    d.setAttribute('role', 'alertdialog');
    d.setAttribute('aria-modal', 'true');
    const h = document.createElement('h2');
    h.textContent = caption;
    h.id = 'dlg-caption';
    const t = document.createElement('div');
    t.className = 'text';
    t.id = 'dlg-text';
    t.textContent = text.replace(/\r\n?/g, '\n');
    d.setAttribute('aria-labelledby', h.id);
    d.setAttribute('aria-describedby', t.id);
    const row = document.createElement('div');
    row.className = 'buttons';
    for (const [label, value] of buttons) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', () => { shade.remove(); resolve(value); });
      row.append(b);
    }
    d.append(h, t, row);
    shade.append(d);
    document.getElementById('boxes').append(shade);
    placeBox(shade);
    row.firstChild.focus();
  });
}
const boxes = {
  information: (text) => box(texts.infoCaption, text, [[texts.ok, true]]),
  // The line the player is to post goes to the clipboard with its button.
  informationToPost: (text, line) => box(texts.infoCaption, `${text}\n${line}`, [[texts.copyLine, 'copy'], [texts.ok, true]])
    .then((answer) => { if (answer === 'copy') return copyText(line); return undefined; }),
  yesNo: (text) => box(texts.questionCaption, text, [[texts.yes, true], [texts.no, false]]),
};

// --- The core ------------------------------------------------------------------------
let core = null;
let busy = Promise.resolve();
let pending = 0;
// What a field hands the core: the first line that holds anything, and no
// more of it than any number or ID needs. A whole chat log pasted into a
// field is then refused there, as what it is.
let limits = { field: 256, address: 4096, import: 262144 };
function fieldText(t) {
  const line = String(t).split(/[\r\n]+/).find((l) => l.trim() !== '') || '';
  return line.slice(0, limits.field);
}
// One call at a time: a call may wait for a message box, and nothing else
// may enter the core meanwhile.
// A call that returns the state draws it and resolves with it; one that
// returns a number resolves with that.
function call(name, types, args, returns = 'string') {
  pending += 1;
  args = args.map((a, i) => (types[i] === 'string' ? fieldText(a) : a));
  const run = busy.then(() => core.ccall(name, returns, types, args, { async: true }))
    .then((out) => {
      if (returns !== 'string') return out;
      const state = JSON.parse(out);
      render(state);
      return state;
    })
    .finally(() => { pending -= 1; });
  busy = run.catch((e) => console.error(e));
  return run;
}
// Other work of the core's in the same line (export, import, the record).
function task(run) {
  pending += 1;
  const done = busy.then(run).finally(() => { pending -= 1; });
  busy = done.catch((e) => console.error(e));
  return done;
}
// A call that never waits, made at once even while another call waits (an
// option pressed during the duel's wait), with one text: it draws the state
// it returns. Not through ccall, which while a call waits would take that
// call's answer for its own.
function callNow(name, text) {
  text = fieldText(text);
  const size = core.lengthBytesUTF8(text) + 1;
  const p = core._malloc(size);
  core.stringToUTF8(text, p, size);
  const out = core.UTF8ToString(core['_' + name](p));
  core._free(p);
  const state = JSON.parse(out);
  render(state);
  return state;
}
// For tests and tools: the calls not yet answered.
window.kolmarPending = () => pending;

// --- Building the window from the tables ------------------------------------------------
let layout = null;
const screens = [];       // by box number: { el, table, controls: Map }
let families = '';

function fontCss(f) {
  return `${f.italic ? 'italic ' : ''}${f.bold ? 'bold ' : ''}${f.px}px ${families}`;
}

function place(el, r) {
  el.style.left = r[0] + 'px';
  el.style.top = r[1] + 'px';
  el.style.width = r[2] + 'px';
  el.style.height = r[3] + 'px';
}

function buildControl(parent, c, screen) {
  let el;
  switch (c.kind) {
    case 'button':
      el = document.createElement('button');
      el.type = 'button';
      el.textContent = c.text;
      el.addEventListener('click', () => call('kolmar_press', ['string'], [c.name]));
      break;
    case 'copy':
      el = document.createElement('button');
      el.type = 'button';
      el.textContent = c.text;
      el.addEventListener('click', () => copyText(screen.controls.get(c.target).value, el));
      break;
    case 'label':
      el = document.createElement('div');
      el.className = 'label' + (c.wrap ? '' : ' nowrap') + (c.align !== 'top-left' ? ' ' + c.align : '');
      el.textContent = c.text;
      break;
    case 'list':
      el = buildList(c);
      break;
    case 'picture':
      el = document.createElement('div');
      el.className = 'picture';
      el.setAttribute('role', 'img');
      el.setAttribute('aria-label', c.accessibleName);
      break;
    case 'edit':
      el = document.createElement('input');
      el.type = 'text';
      el.readOnly = c.readOnly;
      el.autocomplete = 'off';
      if (c.readOnly) {
        el.addEventListener('focus', () => el.select());
      } else {
        el.addEventListener('input', () => call('kolmar_edited', ['string', 'string'], [c.name, el.value]));
        el.addEventListener('keydown', (e) => {
          if (e.key === 'Enter') call('kolmar_entered', ['string'], [c.name]);
        });
      }
      break;
    case 'memo':
      el = document.createElement('textarea');
      el.readOnly = true;
      el.value = layout.help.join('\n');
      break;
    default:
      return null;
  }
  el.classList.add('ctl');
  el.id = (screen.table.name || 'Form1') + '.' + c.name;
  el.dataset.name = c.name;
  place(el, c.rect);
  el.style.font = fontCss(c.font);
  if (c.colour) el.style.color = c.colour;
  if (c.accessibleName && c.kind !== 'picture') el.setAttribute('aria-label', c.accessibleName);
  if (c.hidden) el.hidden = true;
  parent.append(el);
  return el;
}

function buildList(c) {
  const el = document.createElement('div');
  el.className = 'list' + (c.scrollBar ? '' : ' noscroll');
  el.setAttribute('role', 'listbox');
  el.tabIndex = 0;
  el.rowHeight = c.rowHeight;
  el.highlight = -1;
  const rowAt = (e) => {
    const r = e.target.closest('.row');
    return r ? Number(r.dataset.row) : -1;
  };
  el.addEventListener('click', (e) => call('kolmar_row', ['string', 'number', 'number'], [c.name, rowAt(e), 0]));
  el.addEventListener('keydown', (e) => {
    const n = el.childElementCount;
    let to = el.highlight;
    if (e.key === 'ArrowDown') to = Math.min(n - 1, to + 1);
    else if (e.key === 'ArrowUp') to = Math.max(0, to - 1);
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = n - 1;
    else return;
    e.preventDefault();
    if (to !== el.highlight && n > 0) call('kolmar_row', ['string', 'number', 'number'], [c.name, to, 1]);
  });
  return el;
}

function buildScreen(table) {
  const el = document.createElement('fieldset');
  el.className = 'box' + (table.covers ? ' covers' : '');
  el.id = table.name;
  place(el, table.rect);
  el.style.font = fontCss(table.font);
  el.hidden = true;
  const caption = document.createElement('div');
  caption.className = 'caption';
  caption.textContent = table.caption;
  el.append(caption);
  el.setAttribute('aria-label', table.caption);
  const s = { el, table, caption, controls: new Map() };
  for (const c of table.controls) {
    const ctl = buildControl(el, c, s);
    if (ctl) s.controls.set(c.name, ctl);
  }
  return s;
}

function buildWindow() {
  const form = document.getElementById('form1');
  const w = layout.window;
  document.title = w.caption;
  form.setAttribute('aria-label', w.caption);
  form.style.font = fontCss(w.font);
  form.style.color = layout.textColour;
  const s = { el: form, table: { name: '' }, controls: new Map() };
  for (const c of w.controls) {
    if (c.kind === 'panel') {
      const p = document.createElement('div');
      p.className = 'ctl panel';
      p.id = c.name;
      place(p, [c.rect[0], c.rect[1], c.rect[2], c.rect[3]]);
      p.style.background = c.paper;
      p.style.padding = '4px 6px';
      p.style.font = fontCss(c.font);
      for (const text of layout.panel) {
        const para = document.createElement('p');
        para.textContent = text;
        p.append(para);
      }
      form.append(p);
    } else if (c.kind === 'picture') {
      const img = document.createElement('img');
      img.className = 'ctl';
      img.id = c.name;
      img.alt = c.accessibleName;
      img.dataset.src = c.picture;
      place(img, c.rect);
      form.append(img);
      s.controls.set(c.name, img);
    } else {
      const el = buildControl(form, c, s);
      if (el) s.controls.set(c.name, el);
    }
  }
  windowControls = s;
  for (const t of layout.screens) screens[t.box] = buildScreen(t);
  for (const s of screens) form.append(s.el);
}
let windowControls = null;

// --- Drawing the state ----------------------------------------------------------------
function render(state) {
  const form = document.getElementById('form1');
  const size = state.loadFailed ? layout.designClient : layout.client;
  form.style.width = size[2] + 'px';
  form.style.height = size[3] + 'px';
  const pic = windowControls.controls.get('pic');
  if (!state.loadFailed && !pic.src) pic.src = pic.dataset.src;
  form.hidden = !state.mainShown;
  screens.forEach((s, i) => {
    const shown = i === state.box && state.mainShown;
    s.el.hidden = !shown;
    if (shown) drawScreen(s, state);
  });
  showNotice(state.saveKept ? '' : texts.notKept);
  fit();
}

function drawScreen(s, state) {
  s.caption.textContent = state.caption;
  s.el.setAttribute('aria-label', state.caption);
  for (const [name, v] of Object.entries(state.controls)) {
    const el = s.controls.get(name);
    if (!el) continue;
    el.hidden = !v.visible;
    if (el.tagName === 'BUTTON') {
      el.disabled = !v.enabled;
      if (el.textContent !== v.text && !el.classList.contains('copy')) el.textContent = v.text;
    } else if (el.tagName === 'INPUT') {
      if (el.value !== v.text) el.value = v.text;
    } else if (el.classList.contains('label')) {
      const t = v.text.replace(/\r\n?/g, '\n');
      if (el.textContent !== t) el.textContent = t;
      // An empty label that stands for its screen is named after it.
      if (t) el.removeAttribute('aria-label'); else el.setAttribute('aria-label', state.caption);
    } else if (el.classList.contains('list') && v.rows) {
      drawList(el, v.rows, v.highlight);
    } else if (el.classList.contains('picture')) {
      drawPicture(el, v);
    }
  }
}

function drawList(el, rows, highlight) {
  while (el.childElementCount > rows.length) el.lastChild.remove();
  while (el.childElementCount < rows.length) {
    const r = document.createElement('div');
    r.className = 'row';
    r.setAttribute('role', 'option');
    r.dataset.row = el.childElementCount;
    r.style.height = r.style.lineHeight = el.rowHeight + 'px';
    el.append(r);
  }
  rows.forEach((text, i) => {
    const r = el.children[i];
    if (r.textContent !== text) r.textContent = text;
    const sel = i === highlight ? 'true' : 'false';
    if (r.getAttribute('aria-selected') !== sel) r.setAttribute('aria-selected', sel);
  });
  if (highlight !== el.highlight) {
    el.highlight = highlight;
    if (highlight >= 0) {
      const r = el.children[highlight];
      const top = r.offsetTop, bottom = top + r.offsetHeight;
      if (top < el.scrollTop) el.scrollTop = top;
      else if (bottom > el.scrollTop + el.clientHeight) el.scrollTop = bottom - el.clientHeight;
      el.setAttribute('aria-activedescendant', (r.id = el.id + '.' + highlight));
    } else {
      el.removeAttribute('aria-activedescendant');
    }
  }
}

function drawPicture(el, v) {
  if (el.dataset.src === v.picture) return;
  el.dataset.src = v.picture;
  el.textContent = '';
  el.setAttribute('aria-label', v.pictureName ? `${el.dataset.label || ''}${v.pictureName}` : el.getAttribute('aria-label'));
  if (!v.picture) return;
  const img = document.createElement('img');
  img.src = v.picture;
  img.alt = v.pictureName;
  // A missing picture leaves the box empty; the rest works on.
  img.onerror = () => img.remove();
  el.append(img);
}

function showNotice(text) {
  const n = document.getElementById('notice');
  if (!text) { n.hidden = true; return; }
  n.textContent = text;
  n.hidden = false;
}

// --- Copy, export, import, the record -------------------------------------------------
async function copyText(text, near) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (e) {
    const t = document.createElement('textarea');
    t.value = text;
    document.body.append(t);
    t.select();
    document.execCommand('copy');
    t.remove();
  }
  if (near) near.title = texts.copied;
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function bytesOf(fn) {
  const sizeP = core._malloc(4);
  const p = core.ccall(fn, 'number', ['number'], [sizeP]);
  const n = core.HEAP32[sizeP >> 2];
  core._free(sizeP);
  return core.HEAPU8.slice(p, p + n);
}

function buildTools() {
  const tools = document.getElementById('tools');
  const add = (id, label, run) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = id;
    b.textContent = label;
    b.addEventListener('click', run);
    tools.append(b);
    return b;
  };
  add('export', texts.exportSave, () => task(() => download('my.dat', bytesOf('kolmar_export'))));
  const file = document.createElement('input');
  file.type = 'file';
  file.id = 'import-file';
  file.hidden = true;
  file.addEventListener('change', () => {
    const f = file.files[0];
    file.value = '';
    if (!f) return;
    // Counted from here, so that nothing else goes in before its box. A
    // file far larger than any save is not read whole: the core says so.
    task(async () => {
      const bytes = new Uint8Array(await f.slice(0, limits.import + 1).arrayBuffer());
      const p = core._malloc(bytes.length + 1);
      core.HEAPU8.set(bytes, p);
      const ok = await core.ccall('kolmar_import', 'number', ['number', 'number', 'string', 'number'],
        [p, bytes.length, fieldText(f.name), f.size], { async: true });
      core._free(p);
      if (ok) {
        // Not ready again until the page has started with the new save.
        delete document.documentElement.dataset.ready;
        location.reload();
      }
    });
  });
  tools.append(file);
  add('import', texts.importSave, () => file.click());
  add('record', texts.record, () => task(showRecord));
  add('chat', texts.chat, () => task(askChat));
  const judge = document.createElement('a');
  judge.href = 'index.html';
  judge.id = 'judge';
  judge.textContent = texts.judgeLink;
  tools.append(judge);
}

// The chat room's address, kept beside the save and handed to the core.
// One longer than any address is no setting of the player's: it is ignored.
const CHAT = KEY + 'chat';
function chatAddress() {
  try {
    const a = localStorage.getItem(CHAT) || '';
    return a.length <= limits.address ? a : '';
  } catch (e) { return ''; }
}
// A box of the page's own: its title, a text, what goes under the text, and
// a row of buttons (button(label, run) adds one). Returns the box's shade.
function pageBox(title, text, textId, below) {
  const shade = document.createElement('div');
  shade.className = 'shade';
  const d = document.createElement('div');
  d.className = 'dialog';
  d.setAttribute('role', 'dialog');
  d.setAttribute('aria-label', title);
  d.innerHTML = '<h2></h2><div class="text"></div><div class="buttons"></div>';
  d.querySelector('h2').textContent = title;
  const t = d.querySelector('.text');
  if (textId) t.id = textId;
  t.textContent = text.replace(/\r\n?/g, '\n');
  if (below) t.after(below);
  const row = d.querySelector('.buttons');
  shade.button = (label, run) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', run);
    row.append(b);
    return b;
  };
  shade.append(d);
  document.getElementById('boxes').append(shade);
  placeBox(shade);
  return shade;
}

function askChat() {
  return new Promise((resolve) => {
    const field = document.createElement('input');
    field.type = 'url';
    field.id = 'chat-address';
    field.value = chatAddress();
    field.style.cssText = 'display:block;width:calc(100% - 32px);margin:0 16px 10px;font:inherit';
    const refusal = document.createElement('div');
    refusal.id = 'chat-refused';
    refusal.setAttribute('role', 'alert');
    refusal.style.cssText = 'margin:0 16px 10px;color:#c00000';
    const below = document.createElement('div');
    below.append(field, refusal);
    const shade = pageBox(texts.chat, texts.chatAsk, '', below);
    const done = (keep) => {
      if (keep) {
        const v = field.value.trim();
        // Refused here, with the box still open: too long for any address,
        // or none the duel's OPTION box could open.
        const wrong = v.length > limits.address ? texts.chatTooLong
          : core.ccall('kolmar_check_chat', 'string', ['string'], [v]);
        if (wrong) { refusal.textContent = wrong; field.focus(); return; }
        try { if (v) localStorage.setItem(CHAT, v); else localStorage.removeItem(CHAT); } catch (e) { /* kept for this visit only */ }
        core.ccall('kolmar_set_chat', null, ['string'], [v]);
      }
      shade.remove();
      resolve();
    };
    shade.button(texts.ok, () => done(true));
    shade.button(texts.close, () => done(false));
    field.focus();
  });
}

async function showRecord() {
  const text = core.ccall('kolmar_record_text', 'string', [], []);
  const shade = pageBox(texts.recordTitle, text, 'record-text', null);
  const button = shade.button;
  const copy = button(texts.copy, () => copyText(text.replace(/\r\n?/g, '\n'), copy));
  button(texts.download, () => download('記録.txt', bytesOf('kolmar_record')));
  button(texts.close, () => shade.remove()).id = 'record-close';
}

// --- Size: each window fitted to the screen ------------------------------------------
// A window is shown at a whole multiple of its pixels where there is room
// (its pictures stay crisp), shrunk only where even its own size does not
// fit, and centred; the page's tools go under it or, where that leaves the
// window larger, beside it. The duel window takes the arrangement for a
// phone held upright on a screen taller than wide that its desktop
// arrangement does not fit; that one is fitted to the width and scrolls.
const MARGIN = 8;
const GAP = 8;
let duelTables = [];
let scale = 1;
let fitted = '';

function screenSize() {
  // A phone's layout widens to whatever once stood wider than it: its screen's width holds.
  return [Math.min(window.innerWidth, window.screen.width || window.innerWidth), window.innerHeight];
}

function fit() {
  const win = document.querySelector('#form1:not([hidden]), #form2:not([hidden])');
  // Between the duel window and the main window neither shows: keep the scale.
  if (!win) return;
  const [vw, screenHeight] = screenSize();
  const notice = document.getElementById('notice');
  const tools = document.getElementById('tools');
  // Worked out again only when something it depends on has changed.
  const key = [win.id, vw, screenHeight, win.offsetWidth, win.offsetHeight, notice.hidden, notice.textContent, tools.hidden].join();
  if (key === fitted) return;
  fitted = key;
  const vh = screenHeight - (notice.hidden ? 0 : notice.offsetHeight + GAP);
  let scrolls = false;
  if (win.id === 'form2') {
    const upright = duelTables.findIndex((t) => t.upright);
    const wanted = upright >= 0 && vh > vw && duelTables[0].size[0] + 2 * MARGIN > vw ? upright : 0;
    KolmarDuel.arrange(wanted);
    scrolls = duelTables[wanted].upright;
  }
  const view = document.getElementById('view');
  // The duel window is fitted at its short height: the spectators' lines
  // shown grow it downwards without changing its scale or its place.
  const [w, h] = win.id === 'form2' ? KolmarDuel.shortSize() : [win.offsetWidth, win.offsetHeight];
  const within = (roomW, roomH) => {
    const s = scrolls ? roomW / w : Math.min(roomW / w, roomH / h);
    return s >= 1 ? Math.floor(s) : s;
  };
  // The tools' room under the window (as wide as the screen) and beside it (a column).
  const toolsAt = (beside) => {
    view.classList.toggle('beside', beside);
    tools.style.width = beside ? '' : `${vw - 2 * MARGIN}px`;
    return [tools.offsetWidth, tools.offsetHeight];
  };
  const [, underHeight] = toolsAt(false);
  let margin = MARGIN;
  let s = within(vw - 2 * margin, vh - 2 * margin - GAP - underHeight);
  let beside = false;
  if (!scrolls) {
    const [besideWidth] = toolsAt(true);
    const t = within(vw - 2 * margin - GAP - besideWidth, vh - 2 * margin);
    beside = t > s;
    if (beside) s = t;
  }
  // Its own size without the margins, rather than shrunk.
  if (s < 1 && w <= vw && (scrolls || h <= vh)) { s = 1; margin = Math.floor((vw - w) / 2); }
  const [, toolsHeight] = toolsAt(beside);
  if (!beside) tools.style.width = `${vw - 2 * margin}px`;
  scale = s;
  // Centred on the screen as it stands at its short height.
  const group = beside ? Math.max(h * s, toolsHeight) : h * s + GAP + tools.offsetHeight;
  view.style.padding = `${Math.max(MARGIN, Math.floor((vh - group) / 2))}px ${margin}px ${MARGIN}px`;
  const frame = document.getElementById('frame');
  frame.style.width = `${Math.floor(w * s)}px`;
  frame.style.height = `${Math.floor(win.offsetHeight * s)}px`;
  const stage = document.getElementById('stage');
  stage.style.transform = s === 1 ? '' : `scale(${s})`;
  stage.classList.toggle('crisp', s >= 2 && Number.isInteger(s));
  for (const shade of document.querySelectorAll('#boxes > .shade')) placeBox(shade);
}
window.addEventListener('resize', fit);

// A box stands over the window as on the desktop: centred on the part of
// the window in sight, at the window's scale where the screen has room.
function placeBox(shade) {
  const d = shade.firstElementChild;
  if (!d) return;
  const win = document.querySelector('#form1:not([hidden]), #form2:not([hidden])') || document.getElementById('frame');
  const r = win.getBoundingClientRect();
  const [vw, vh] = [window.innerWidth, window.innerHeight];
  const left = Math.max(0, r.left), right = Math.min(vw, r.right);
  const top = Math.max(0, r.top), bottom = Math.min(vh, r.bottom);
  const seen = right > left && bottom > top;
  const cx = seen ? (left + right) / 2 : vw / 2, cy = seen ? (top + bottom) / 2 : vh / 2;
  // Measured where nothing narrows it, then placed.
  d.style.transform = '';
  d.style.left = '0px';
  d.style.top = '0px';
  const dw = d.offsetWidth, dh = d.offsetHeight;
  const k = Math.min(Math.max(1, Math.floor(scale)), (vw - 2 * MARGIN) / dw, (vh - 2 * MARGIN) / dh);
  const clamp = (x, lo, hi) => Math.max(lo, Math.min(hi, x));
  d.style.left = `${clamp(cx - (dw * k) / 2, 0, Math.max(0, vw - dw * k))}px`;
  d.style.top = `${clamp(cy - (dh * k) / 2, 0, Math.max(0, vh - dh * k))}px`;
  if (k !== 1) d.style.transform = `scale(${k})`;
}

// --- One tab holds the save ------------------------------------------------------------
function holdTheSave(start, refused) {
  if (navigator.locks) {
    navigator.locks.request('kolmar5-save', { ifAvailable: true }, (lock) => {
      if (!lock) { refused(); return undefined; }
      start();
      return new Promise(() => {});  // held while the tab lives
    });
    return;
  }
  // Without Web Locks: ask whether another tab holds it.
  const ch = new BroadcastChannel('kolmar5-save');
  let held = false;
  ch.onmessage = (e) => {
    if (e.data === 'held?' && held) ch.postMessage('held');
    if (e.data === 'held' && !held) { ch.onmessage = null; refused(); }
  };
  ch.postMessage('held?');
  setTimeout(() => {
    if (ch.onmessage) { held = true; start(); }
  }, 300);
}

// --- Start ------------------------------------------------------------------------------
async function main() {
  core = await KolmarGame({ kolmarStore: store, kolmarBoxes: boxes, kolmarDuel: KolmarDuel });
  window.kolmarGameCore = core;  // for tests and tools
  layout = JSON.parse(core.ccall('kolmar_layout', 'string', [], []));
  texts = layout.texts;
  limits = layout.limits;
  families = layout.fontFamilies.map((f) => `"${f}"`).join(', ') + ', sans-serif';
  document.body.style.fontFamily = families;
  buildWindow();
  // Every arrangement of the duel window: the first says how many there are.
  const duelTable = (a) => JSON.parse(core.ccall('kolmar_duel_layout', 'string', ['number'], [a]));
  duelTables = [duelTable(0)];
  while (duelTables.length < duelTables[0].arrangements) duelTables.push(duelTable(duelTables.length));
  KolmarDuel.build(document.getElementById('stage'), {
    call, callNow, pending: () => pending, copyText, font: fontCss, fit, scale: () => scale, tables: duelTables,
  });
  buildTools();
  holdTheSave(() => {
    // A test may fix the seed, to play a given side of a given duel.
    const r = crypto.getRandomValues(new Uint32Array(2));
    const seed = window.kolmarSeed || String((BigInt(r[0]) << 32n) | BigInt(r[1]));
    call('kolmar_start', ['string'], [seed]).then(() => {
      // A stored setting never stops the start.
      try { if (chatAddress()) core.ccall('kolmar_set_chat', null, ['string'], [chatAddress()]); } catch (e) { console.warn(e); }
      requestAnimationFrame(() => {
        window.kolmarStartPainted = performance.now();
        document.documentElement.dataset.ready = 'true';
        // The sounds and the music load once START is on the screen.
        if (window.KolmarSound) KolmarSound.preload();
      });
    });
  }, () => {
    document.getElementById('form1').hidden = true;
    document.getElementById('tools').hidden = true;
    showNotice(texts.otherTab);
    const again = document.createElement('button');
    again.type = 'button';
    again.id = 'retry';
    again.textContent = texts.retry;
    again.addEventListener('click', () => location.reload());
    document.getElementById('notice').append(document.createElement('br'), again);
    document.documentElement.dataset.ready = 'refused';
  });
  // Closing or reloading the tab closes a duel as the desktop's close button
  // closes its window; the core does it there and then, and the storage
  // holds the outcome before the page is gone.
  window.addEventListener('pagehide', () => {
    // Straight into the core, not through ccall: the duel may be waiting
    // for a click (Asyncify), and that wait is left as it is.
    if (core && document.documentElement.dataset.ready === 'true') core._kolmar_page_hidden();
  });
  // Back from the browser's page cache: that duel was closed; start afresh.
  window.addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });
  // Installing and the offline copy are for a web server; from file://
  // browsers refuse both (and the manifest's fetch).
  if (location.protocol.startsWith('http')) {
    const m = document.createElement('link');
    m.rel = 'manifest';
    m.href = 'manifest.webmanifest';
    document.head.append(m);
    if ('serviceWorker' in navigator) {
      // What this visit fetched before the worker was there (START's music)
      // is kept too, once it is.
      const keep = () => navigator.serviceWorker.ready.then((r) => r.active.postMessage({
        keep: performance.getEntriesByType('resource').map((e) => e.name),
      }));
      navigator.serviceWorker.addEventListener('controllerchange', () => keep().catch(() => {}));
      navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).then(keep).catch(() => {});
    }
  }
}
main();
