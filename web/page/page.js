// The onlookers' page: hands the log to the judge in its worker (the duel
// core as WebAssembly) and shows what it says. It decides nothing: every
// verdict, word and label comes from the core. Everything from the log goes
// into the page as text, never as markup.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  let worker = null;
  let request = 0;      // the judging being waited for
  let result = null;    // the judge's index of the log
  let duel = null;      // the duel shown, in full
  let duelIndex = 0;

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function startWorker() {
    const source = `(${kolmarJudgeWorker.toString()})()`;
    const w = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    w.onmessage = (e) => onMessage(e.data);
    w.onerror = (e) => { $('status').textContent = e.message; };
    return w;
  }

  // A new log while one is judged: the old judging is dropped with its worker.
  function judge(what) {
    if (window.kolmarPage.busy) {
      worker.terminate();
      worker = startWorker();
    }
    request += 1;
    window.kolmarPage.busy = true;
    window.kolmarPage.last = null;
    $('judge').disabled = true;
    // Text from the box is no file: the last file's name goes.
    if (!what.file) $('file-info').textContent = '';
    worker.postMessage({ type: 'judge', id: request, requester: $('requester').value.trim(), ...what });
  }

  function onMessage(m) {
    if (m.type === 'ready') {
      $('judge').disabled = false;
      $('status').textContent = '';
      window.kolmarPage.ready = true;
      return;
    }
    if (m.type === 'failed') {
      $('status').textContent = m.reason;
      return;
    }
    if (m.id !== request) return;
    if (m.type === 'progress') {
      if (m.file) $('file-info').textContent = m.file;
      $('status').textContent = m.label;
      const bar = $('progress');
      bar.hidden = false;
      if (m.total) { bar.max = m.total; bar.value = m.done; } else { bar.removeAttribute('value'); }
      window.kolmarPage.progress.push(m.done || 0);
    } else if (m.type === 'result') {
      if (m.file) $('file-info').textContent = m.file;
      $('status').textContent = '';
      $('progress').hidden = true;
      $('judge').disabled = false;
      result = m.json;
      window.kolmarPage.busy = false;
      $('timing').textContent = `${(result.log && result.log.summary) || ''}　${m.ms.toFixed(0)} ms`;
      $('timing').dataset.ms = m.ms.toFixed(3);
      const duels = result.duels || [];
      duelIndex = Math.max(duels.findIndex((d) => d.verdict === 'contradiction'), 0);
      renderIndex();
      showDuel(duelIndex, m.ms);
    } else if (m.type === 'duel') {
      if (m.index !== duelIndex) return;
      duel = m.duel;
      renderDuel();
      if (window.kolmarPage.pendingMs !== null) {
        window.kolmarPage.last = { json: result, duel, ms: window.kolmarPage.pendingMs };
        window.kolmarPage.pendingMs = null;
      }
    }
  }

  function showDuel(i, ms) {
    const duels = result.duels || [];
    duelIndex = i;
    window.kolmarPage.pendingMs = ms === undefined ? null : ms;
    if (!duels[i]) {
      duel = null;
      renderDuel();
      if (ms !== undefined) window.kolmarPage.last = { json: result, duel: null, ms };
      return;
    }
    worker.postMessage({ type: 'duel', id: request, index: duels[i].index, start: duels[i].start });
    for (const b of $('duels').querySelectorAll('button')) b.classList.toggle('current', Number(b.dataset.index) === i);
    $('duel-number').value = String(i + 1);
  }

  function renderIndex() {
    $('result').hidden = false;
    const box = $('verdict');
    box.replaceChildren();
    box.dataset.verdict = result.verdict;
    box.appendChild(el('span', 'word', result.verdictLabel || result.verdict));
    box.appendChild(el('span', 'headline', result.headline || ''));
    if (result.winner) box.appendChild(el('span', 'winner', result.winner));
    const bad = (result.duels || []).find((d) => d.verdict === 'contradiction' && d.partsAt);
    if (bad) {
      box.dataset.partsLine = bad.partsAt.line;
      box.appendChild(el('span', 'parts', bad.partsAt.where));
    } else {
      delete box.dataset.partsLine;
    }
    const duels = result.duels || [];
    const nav = $('duels');
    nav.replaceChildren();
    // A few duels as buttons; of an evening of them, a number to go to and
    // the ones not clean as buttons.
    const many = duels.length > 12;
    $('duel-picker').hidden = !many;
    $('duel-number').max = duels.length;
    $('duel-count').textContent = `／${duels.length}`;
    const shownAsButtons = many ? duels.filter((d) => d.verdict !== 'clean').slice(0, 50) : duels.length > 1 ? duels : [];
    for (const d of shownAsButtons) {
      const b = el('button', '', `${d.title}（${d.verdictLabel}）`);
      b.type = 'button';
      b.dataset.verdict = d.verdict;
      b.dataset.index = d.index;
      b.addEventListener('click', () => showDuel(d.index));
      nav.appendChild(b);
    }
    $('duel').hidden = duels.length === 0;
  }

  function renderDuel() {
    const d = duel;
    if (!d) { $('duel').hidden = true; return; }
    $('duel').hidden = false;
    const winner = result.duels.length > 1 && d.winner ? `${d.winner.label}　` : '';
    $('duel-summary').textContent = (result.duels.length > 1 ? `${d.title}：${d.summary}　${winner}` : '') + d.about;
    renderIds(d);
    renderNotes(d);
    const step = $('step');
    step.max = Math.max(d.steps.length - 1, 0);
    step.value = step.max;
    renderStep();
  }

  function renderIds(d) {
    const body = $('ids').tBodies[0];
    body.replaceChildren();
    const heads = [...$('ids').tHead.rows[0].cells].map((c) => c.textContent);
    for (const p of d.players) {
      const tr = el('tr');
      const cells = [[p.roleLabel], [p.row.name], [p.row.warrior], [p.row.verificationId.text, p.row.verificationId.fits],
        [p.row.setId.text, p.row.setId.fits], [p.resultLabel]];
      cells.forEach(([text, fits], i) => {
        const td = el(i === 0 ? 'th' : 'td', '', text);
        td.dataset.label = heads[i];
        if (fits === true) td.className = 'good';
        if (fits === false) td.className = 'bad';
        tr.appendChild(td);
      });
      body.appendChild(tr);
    }
  }

  function renderNotes(d) {
    const list = $('notes').querySelector('ol');
    list.replaceChildren();
    for (const n of d.lines) {
      const li = el('li', n.finding ? 'finding' : '', n.text);
      if (n.detail) li.appendChild(el('span', 'detail', n.detail));
      list.appendChild(li);
    }
    $('notes').hidden = d.lines.length === 0;
  }

  const pictureOf = (file) => (file ? file.replace(/\.bmp$/i, '.png') : '');

  function renderUnit(u, index) {
    const box = el('div', u.dead ? 'unit dead' : 'unit');
    box.dataset.index = index;
    for (const key of ['name', 'card', 'hp', 'mp', 'badStatus', 'goodStatus', 'element']) box.dataset[key] = u[key];
    const img = el('img');
    img.alt = u.name;
    if (u.picture) img.src = pictureOf(u.picture);
    box.appendChild(img);
    const text = el('div');
    u.label.forEach((line, i) => text.appendChild(el('div', i === 0 ? 'name' : '', line)));
    text.appendChild(el('div', 'statuses', u.statuses));
    box.appendChild(text);
    return box;
  }

  function renderWindow(view) {
    const w = $('window-template').content.firstElementChild.cloneNode(true);
    w.dataset.role = view.role;
    w.querySelector('.owner').textContent = view.title;
    w.querySelector('.mode').textContent = view.modeLabel;
    w.querySelector('.turn').textContent = view.turnLabel;
    w.querySelector('.music').textContent = view.music;
    let n = 0;
    for (const [side, cls] of [[view.own, '.own'], [view.opponent, '.enemy']]) {
      const box = w.querySelector(cls);
      box.querySelector('h4').textContent = side.heading;
      for (const u of side.units) box.querySelector('.units').appendChild(renderUnit(u, (n += 1)));
      for (const label of side.icons) box.querySelector('.icons').appendChild(el('span', '', label));
    }
    w.querySelector('.spectator').textContent = view.spectatorText;
    const pane = w.querySelector('.messages');
    let page = null;
    for (const m of view.messages) {
      if (m.kind === 'show' || !page) {
        page = el('div', 'page');
        pane.appendChild(page);
      }
      for (const line of m.text.split('\r')) if (line) page.appendChild(el('p', '', line));
    }
    return w;
  }

  function renderStep() {
    const d = duel;
    const i = Number($('step').value);
    const s = d && d.steps && d.steps[i];
    const windows = $('windows');
    windows.replaceChildren();
    $('stepper').hidden = !s;
    if (!s) return;
    $('step-label').textContent = s.label;
    windows.appendChild(renderWindow(s.views[0]));
    windows.appendChild(renderWindow(s.views[1]));
    $('prev').disabled = i === 0;
    $('next').disabled = i === d.steps.length - 1;
  }

  function stepBy(delta) {
    const step = $('step');
    const v = Math.min(Math.max(Number(step.value) + delta, 0), Number(step.max));
    if (v !== Number(step.value)) {
      step.value = v;
      renderStep();
    }
  }

  function fromFile(file) { if (file) judge({ file }); }

  function wire() {
    const drop = $('drop');
    document.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
    document.addEventListener('dragleave', () => drop.classList.remove('over'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      const dt = e.dataTransfer;
      if (dt.files && dt.files.length) {
        fromFile(dt.files[0]);
      } else {
        const text = dt.getData('text/plain');
        if (text) {
          $('log').value = text;
          judge({ text });
        }
      }
    });
    $('choose').addEventListener('click', () => $('file').click());
    $('file').addEventListener('change', (e) => fromFile(e.target.files[0]));
    $('judge').addEventListener('click', () => judge({ text: $('log').value }));
    $('log').addEventListener('paste', () => setTimeout(() => judge({ text: $('log').value }), 0));
    const goTo = (n) => {
      const count = result ? result.duels.length : 0;
      if (count) showDuel(Math.min(Math.max(n, 1), count) - 1);
    };
    $('duel-number').addEventListener('change', (e) => goTo(Number(e.target.value)));
    $('duel-prev').addEventListener('click', () => goTo(duelIndex));
    $('duel-next').addEventListener('click', () => goTo(duelIndex + 2));
    $('step').addEventListener('input', renderStep);
    $('prev').addEventListener('click', () => stepBy(-1));
    $('next').addEventListener('click', () => stepBy(1));
    document.addEventListener('keydown', (e) => {
      if (e.target.tagName === 'TEXTAREA' || e.target.tagName === 'SELECT' || (e.target.tagName === 'INPUT' && e.target.type === 'text')) return;
      if (e.key === 'ArrowLeft') stepBy(-1);
      if (e.key === 'ArrowRight') stepBy(1);
    });
  }

  window.kolmarPage = { ready: false, busy: false, last: null, pendingMs: null, progress: [],
    judgeText: (text) => judge({ text }) };
  wire();
  worker = startWorker();
})();
