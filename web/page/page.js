// The onlookers' page: hands the log's bytes to the judge (kolmar.js, the
// duel core as WebAssembly) and shows what it says. Everything from the log
// goes into the page as text, never as markup.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const ROLE_NAMES = { 3: '申しこみ側', 4: '受け側' };
  const VERDICT_WORDS = {
    clean: '矛盾なし',
    contradiction: '矛盾あり',
    incomplete: '証明できません',
    unreadable: '読めません',
  };
  let module = null;
  let result = null;   // the judge's JSON
  let duelIndex = 0;

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function judgeBytes(bytes) {
    const requester = $('requester').value.trim();
    const data = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, data);
    const size = module.lengthBytesUTF8(requester) + 1;
    const name = module._malloc(size);
    module.stringToUTF8(requester, name, size);
    const start = performance.now();
    const json = JSON.parse(module.UTF8ToString(module._kolmar_judge(data, bytes.length, name)));
    const ms = performance.now() - start;
    module._free(data);
    module._free(name);
    return { json, ms };
  }

  function judge(bytes) {
    const { json, ms } = judgeBytes(bytes);
    result = json;
    window.kolmarPage.last = { json, ms };
    duelIndex = 0;
    if (json.duels) {
      const bad = json.duels.findIndex((d) => d.verdict === 'contradiction');
      if (bad >= 0) duelIndex = bad;
    }
    let turns = 0;
    for (const d of json.duels || []) turns += d.battleNumbers.length;
    $('timing').textContent = `判定 ${ms.toFixed(1)} ms（${(json.log && json.log.lines) || 0}行、デュエル${(json.duels || []).length}、バトルナンバー${turns}）`;
    $('timing').dataset.ms = ms.toFixed(3);
    render();
  }

  function verdictOf(json) {
    const box = $('verdict');
    box.replaceChildren();
    box.dataset.verdict = json.verdict;
    box.appendChild(el('span', 'word', VERDICT_WORDS[json.verdict] || json.verdict));
    const duels = json.duels || [];
    const bad = duels.find((d) => d.verdict === 'contradiction');
    if (json.error) {
      box.appendChild(el('span', '', json.error.reason));
    } else if (bad && bad.partsAt) {
      box.dataset.partsLine = bad.partsAt.line;
      box.appendChild(el('span', '', `${bad.partsAt.line}行目で食い違っています：${bad.partsAt.note}`));
      box.appendChild(el('span', 'parts', bad.partsAt.text));
    } else if (duels.length === 0) {
      box.appendChild(el('span', '', 'ログにデュエルが見つかりません'));
    } else if (json.verdict === 'clean') {
      box.appendChild(el('span', '', duels.length === 1 ? duels[0].summary : `${duels.length}つのデュエルすべてに矛盾はありません`));
    } else {
      const first = duels.find((d) => d.verdict !== 'clean');
      box.appendChild(el('span', '', first ? first.summary : ''));
    }
    if (!(bad && bad.partsAt)) delete box.dataset.partsLine;
  }

  function playerName(p) { return p.name || ROLE_NAMES[p.role]; }

  function render() {
    $('result').hidden = false;
    verdictOf(result);
    const duels = result.duels || [];
    const nav = $('duels');
    nav.replaceChildren();
    if (duels.length > 1) {
      duels.forEach((d, i) => {
        const b = el('button', i === duelIndex ? 'current' : '', `デュエル${i + 1}（${VERDICT_WORDS[d.verdict]}）`);
        b.type = 'button';
        b.dataset.verdict = d.verdict;
        b.addEventListener('click', () => { duelIndex = i; render(); });
        nav.appendChild(b);
      });
    }
    $('duel').hidden = duels.length === 0;
    if (duels.length === 0) return;
    const d = duels[duelIndex];
    $('duel-summary').textContent = `${d.firstLine}行目〜${d.lastLine}行目：${d.summary}` +
      (d.rolesFrom ? `（役割：${d.rolesFrom}）` : '');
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
    for (const p of d.players) {
      const tr = el('tr');
      tr.appendChild(el('th', '', ROLE_NAMES[p.role]));
      tr.appendChild(el('td', '', p.name || '（名前なし）'));
      tr.appendChild(el('td', '', p.warrior ? `${p.warrior.text}（${p.warrior.line}行目）` : 'なし'));
      for (const [shown, posted] of [[p.shownVerificationId, p.verificationId], [p.shownSetId, p.setId]]) {
        const postedText = posted ? `${posted.value}（${posted.line}行目）` : 'なし';
        const td = el('td', '', `${shown === null ? '—' : shown} ／ ${postedText}`);
        if (posted && shown !== null) td.className = posted.value === shown ? 'good' : 'bad';
        tr.appendChild(td);
      }
      const result = { won: '勝ち', lost: '負け', 'mutual-won': '勝ち（相打ち）', 'mutual-lost': '負け（相打ち）', ongoing: '—' };
      tr.appendChild(el('td', '', result[p.result] || p.result));
      body.appendChild(tr);
    }
  }

  function renderNotes(d) {
    const list = $('notes').querySelector('ol');
    list.replaceChildren();
    const all = [...d.findings.map((n) => ({ ...n, finding: true })), ...d.notes].sort((a, b) => a.line - b.line);
    for (const n of all) {
      const li = el('li');
      li.appendChild(el('span', 'line', `${n.line}行目「${n.text}」`));
      li.appendChild(document.createTextNode(`：${n.finding ? '【矛盾】' : ''}${n.note}`));
      if (n.detail) li.appendChild(el('span', 'detail', `（${n.detail}）`));
      list.appendChild(li);
    }
    $('notes').hidden = all.length === 0;
  }

  function pictureOf(file) {
    return file ? file.replace(/\.bmp$/i, '.png') : '';
  }

  function renderUnit(u, index) {
    const box = el('div', 'unit');
    box.dataset.index = index;
    for (const key of ['name', 'card', 'hp', 'mp', 'badStatus', 'goodStatus', 'element']) box.dataset[key] = u[key];
    if (u.hp <= 0) box.classList.add('dead');
    const img = el('img');
    img.alt = u.name;
    if (u.picture) img.src = pictureOf(u.picture);
    box.appendChild(img);
    const text = el('div');
    // The status label as the window shows it: name, element, HP, MP, statuses.
    const lines = u.label.split('\r');
    lines.forEach((line, i) => {
      text.appendChild(el('div', i === 0 ? 'name' : i === 4 ? 'statuses' : '', line));
    });
    box.appendChild(text);
    return box;
  }

  function renderWindow(view, player, other) {
    const w = $('window-template').content.firstElementChild.cloneNode(true);
    w.dataset.role = player.role;
    w.querySelector('.owner').textContent = `${playerName(player)}（${ROLE_NAMES[player.role]}）の画面`;
    w.querySelector('.mode').textContent = view.modeLabel;
    w.querySelector('.turn').textContent = view.turnLabel;
    w.querySelector('.music').textContent = view.music ? `♪${view.music}` : '';
    w.querySelector('.own h4').textContent = `YOU（${playerName(player)}）`;
    w.querySelector('.enemy h4').textContent = `ENEMY（${playerName(other)}）`;
    const sides = [w.querySelector('.own'), w.querySelector('.enemy')];
    view.units.forEach((u, i) => sides[i < 3 ? 0 : 1].querySelector('.units').appendChild(renderUnit(u, i + 1)));
    view.icons.forEach((label, i) => {
      if (label) sides[i < 2 ? 0 : 1].querySelector('.icons').appendChild(el('span', '', `<${label}>`));
    });
    w.querySelector('.spectator').textContent = `あなた: ${view.spectator[0]}\n相手: ${view.spectator[1]}`;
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
    const d = result.duels[duelIndex];
    const i = Number($('step').value);
    const s = d.steps[i];
    const windows = $('windows');
    windows.replaceChildren();
    if (!s) {
      $('step-label').textContent = 'デュエルは始まっていません';
      return;
    }
    const [req, acc] = d.players;
    const who = s.role === 3 ? req : acc;
    $('step-label').textContent = s.line === 0
      ? `デュエル開始（${i + 1}／${d.steps.length}）`
      : `ターン${s.turn}　${playerName(who)}　${s.number}（${s.line}行目）　${i + 1}／${d.steps.length}`;
    windows.appendChild(renderWindow(s.views[0], req, acc));
    windows.appendChild(renderWindow(s.views[1], acc, req));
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

  function readFile(file) {
    $('status').textContent = file.name;
    const reader = new FileReader();
    reader.onload = () => {
      const bytes = new Uint8Array(reader.result);
      // Shown in the box only when it is UTF-8; the judge reads the bytes.
      try {
        $('log').value = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch (e) {
        $('log').value = new TextDecoder('shift_jis').decode(bytes);
      }
      if (module) judge(bytes);
    };
    reader.onerror = () => { $('status').textContent = `${file.name} を読めませんでした`; };
    reader.readAsArrayBuffer(file);
  }

  function wire() {
    const drop = $('drop');
    document.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
    document.addEventListener('dragleave', () => drop.classList.remove('over'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      const dt = e.dataTransfer;
      if (dt.files && dt.files.length) {
        readFile(dt.files[0]);
      } else {
        const text = dt.getData('text/plain');
        if (text) {
          $('log').value = text;
          if (module) judge(new TextEncoder().encode(text));
        }
      }
    });
    $('choose').addEventListener('click', () => $('file').click());
    $('file').addEventListener('change', (e) => { if (e.target.files.length) readFile(e.target.files[0]); });
    $('judge').addEventListener('click', () => judge(new TextEncoder().encode($('log').value)));
    $('log').addEventListener('paste', () => setTimeout(() => { if (module) judge(new TextEncoder().encode($('log').value)); }, 0));
    $('step').addEventListener('input', renderStep);
    $('prev').addEventListener('click', () => stepBy(-1));
    $('next').addEventListener('click', () => stepBy(1));
    document.addEventListener('keydown', (e) => {
      if (e.target.tagName === 'TEXTAREA' || e.target.tagName === 'INPUT' && e.target.type === 'text') return;
      if (e.key === 'ArrowLeft') stepBy(-1);
      if (e.key === 'ArrowRight') stepBy(1);
    });
  }

  window.kolmarPage = { ready: false, last: null };
  wire();
  KolmarModule().then((m) => {
    module = m;
    $('judge').disabled = false;
    $('status').textContent = '';
    window.kolmarPage.ready = true;
    window.kolmarPage.judgeBytes = judgeBytes;
    if ($('log').value) judge(new TextEncoder().encode($('log').value));
  }, (e) => {
    $('status').textContent = `読み込めませんでした：${e}`;
  });
})();
