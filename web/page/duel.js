// The game page's duel window: built from the desktop's duel window as
// kolmar-duel-layout wrote it (duel_layout.js), drawn from the state the
// core sends, every press, key and paste forwarded by the control's name.
// The duel's waits (a message written out, a click awaited, a flash, an
// animation) are promises the core awaits. No rule and no text is here.
'use strict';

window.KolmarDuel = (() => {
  const L = window.KOLMAR_DUEL_LAYOUT;
  const els = new Map();       // control name -> element
  const ranges = new Map();    // number field -> [min, max]
  let form = null;
  let api = null;              // { call, pending, copyText, font }
  let state = null;
  let waiter = null;           // ends the click wait: (coin) => void
  let revealing = false;
  let canvas = null;
  // The fields whose copy button is shown exactly while they are.
  const COPIES = { num_copy_b: 'num_l2', kensyou_copy_b: 'kensyou_l', bn_copy_b: 'battle_num_l' };
  const FOLLOWS = { num_copy_b: 'num_l2', kensyou_copy_b: 'kensyou_l' };
  const PICTURES = new Set(['my_cg1', 'my_cg2', 'my_cg3', 'e_cg1', 'e_cg2', 'e_cg3']);
  // The flash rectangles belong to the flash alone.
  const FLASHES = new Set(['red_l', 'red_l2']);
  const UNIT_TOPS = [20, 88, 156];
  // Above whatever else comes into view: the pass and the wait marker.
  const ON_TOP = new Set(['pass_l', 'pass_b', 'click_l']);
  let raised = 0;

  const place = (el, r) => {
    el.style.left = r[0] + 'px';
    el.style.top = r[1] + 'px';
    el.style.width = r[2] + 'px';
    el.style.height = r[3] + 'px';
  };
  const lines = (t) => t.replace(/\r\n?/g, '\n');
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  // The screen's next frame; a hidden tab has none, so a timer stands in.
  const nextFrame = (f) => {
    if (document.visibilityState === 'visible') requestAnimationFrame(f);
    else setTimeout(() => f(performance.now()), 16);
  };

  // --- Input --------------------------------------------------------------------------
  async function press(name) {
    // A press while a sequence runs would land after it, on a window that
    // has moved on: the desktop's window has it hidden by then too.
    if (api.pending() > 0 || waiter) return;
    const s = await api.call('kolmar_duel_press', ['string'], [name]);
    if (s && s.open) window.open(s.open, '_blank', 'noopener');
  }
  function goOn() {
    if (waiter) { const w = waiter; waiter = null; w(Math.random() < 0.5 ? 0 : 1); return; }
    if (api.pending() === 0 && !revealing) api.call('kolmar_duel_click', [], []);
  }
  function numberTyped(el, name) {
    const t = el.value.trim();
    const [min, max] = ranges.get(name);
    if (t === '' || t === '-') return;  // still typing
    const n = /^-?\d+$/.test(t) ? Number(t) : NaN;
    if (Number.isNaN(n) || n < min || n > max) {
      el.value = String(state.controls[name].n);  // as a spin edit refuses the key
      return;
    }
    el.typed = true;
    api.call('kolmar_duel_value', ['string', 'number'], [name, n]).finally(() => { el.typed = false; });
  }

  function make(c) {
    let el;
    switch (c.kind) {
      case 'box': {
        el = document.createElement('div');
        el.className = 'box';
        const cap = document.createElement('div');
        cap.className = 'caption';
        cap.textContent = c.text;
        el.caption = cap;
        el.append(cap);
        if (c.text) el.setAttribute('aria-label', c.text);
        el.addEventListener('click', (e) => { if (e.target === el || e.target === cap) goOn(); });
        break;
      }
      case 'label':
        el = document.createElement('div');
        if (c.scaled) {
          el.className = 'picture';
          el.setAttribute('role', 'img');
          if (c.accessibleName) el.setAttribute('aria-label', c.accessibleName);
          if (PICTURES.has(c.name)) {
            el.classList.add('unit');
            el.addEventListener('click', () => press(c.name));
          } else {
            el.addEventListener('click', goOn);
          }
        } else {
          const [h, v] = c.align.split(' ');
          el.className = `label ${c.wrap ? '' : 'nowrap'} h-${h} v-${v}`;
          el.textContent = lines(c.text);
          el.addEventListener('click', goOn);
        }
        if (c.line) el.style.border = `1px solid ${c.lineColour || c.colour}`;
        break;
      case 'marker':
        el = document.createElement('div');
        el.className = 'marker';
        el.textContent = '▽';
        el.setAttribute('aria-label', c.accessibleName);
        el.hidden = true;
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = c.text;
        if (COPIES[c.name]) {
          el.classList.add('copy');
          el.addEventListener('click', () => {
            const f = els.get(COPIES[c.name]);
            api.copyText(f.value, el);
            f.focus();
            f.select();
          });
        } else {
          el.addEventListener('click', () => press(c.name));
        }
        break;
      case 'edit':
        el = document.createElement('input');
        el.type = 'text';
        el.autocomplete = 'off';
        el.spellcheck = false;
        el.readOnly = !!c.readOnly;
        el.addEventListener('focus', () => el.select());
        el.addEventListener('input', () => {
          el.typed = true;
          api.call('kolmar_duel_edited', ['string', 'string'], [c.name, el.value]).finally(() => { el.typed = false; });
        });
        el.addEventListener('keydown', (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          if (api.pending() === 0 && !waiter) api.call('kolmar_duel_entered', ['string'], [c.name]);
        });
        break;
      case 'spin':
        el = document.createElement('input');
        el.type = 'text';
        el.inputMode = 'numeric';
        el.autocomplete = 'off';
        el.className = 'spin';
        ranges.set(c.name, [c.min, c.max]);
        el.addEventListener('focus', () => el.select());
        el.addEventListener('input', () => numberTyped(el, c.name));
        el.addEventListener('paste', async (e) => {
          // A whole 「戦士No. …」 fills all five; anything else is typed.
          e.preventDefault();
          const t = (e.clipboardData || window.clipboardData).getData('text');
          const took = await api.call('kolmar_duel_paste', ['string', 'string'], [c.name, t], 'number');
          if (!took) { el.value = t.trim(); numberTyped(el, c.name); }
        });
        el.addEventListener('keydown', (e) => {
          const n = state ? state.controls[c.name].n : 0;
          if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
            e.preventDefault();
            const to = n + (e.key === 'ArrowUp' ? 1 : -1);
            if (to >= c.min && to <= c.max) { el.value = String(to); numberTyped(el, c.name); }
          } else if (e.key === 'Enter') {
            e.preventDefault();
            if (api.pending() === 0 && !waiter) api.call('kolmar_duel_entered', ['string'], [c.name]);
          }
        });
        break;
      case 'frame':
        el = document.createElement('div');
        el.style.border = `${c.line}px solid ${c.colour}`;
        el.style.pointerEvents = 'none';
        break;
      default:
        el = document.createElement('div');
        el.style.pointerEvents = 'none';
        if (c.paper) el.style.background = c.paper;
    }
    el.classList.add('ctl');
    if (c.name) {
      el.id = 'Form2.' + c.name;
      el.dataset.name = c.name;
    }
    place(el, c.rect);
    el.style.font = api.font(c.font);
    if (c.kind !== 'button' && c.kind !== 'edit' && c.kind !== 'spin') el.style.color = c.colour;
    if (c.paper && c.kind !== 'rect') el.style.background = c.paper;
    if (c.accessibleName && !el.hasAttribute('aria-label')) el.setAttribute('aria-label', c.accessibleName);
    if (c.tip) el.title = c.tip;
    if (c.hidden) el.hidden = true;
    return el;
  }

  function build(stage, a) {
    api = a;
    form = document.createElement('div');
    form.id = 'form2';
    form.setAttribute('role', 'application');
    form.hidden = true;
    form.style.width = L.size[0] + 'px';
    form.style.height = L.size[1] + 'px';
    els.set('Form2', form);
    for (const c of L.controls) {
      if (c.parent === '') {
        form.style.font = api.font(c.font);
        form.style.color = c.colour;
        continue;
      }
      const el = make(c);
      (els.get(c.parent) || form).append(el);
      if (c.name) els.set(c.name, el);
      if (ON_TOP.has(c.name)) el.style.zIndex = '100000';
    }
    form.addEventListener('click', (e) => { if (e.target === form) goOn(); });
    said = document.createElement('div');
    said.className = 'said';
    said.setAttribute('aria-live', 'polite');
    form.append(said);
    canvas = document.createElement('canvas');
    canvas.className = 'ctl animation';
    canvas.hidden = true;
    form.append(canvas);
    stage.insertBefore(form, stage.firstChild);
    // Enter or Space goes on at a click wait (not in a field or a box).
    document.addEventListener('keydown', (e) => {
      if (!waiter || (e.key !== 'Enter' && e.key !== ' ')) return;
      if (document.querySelector('.dialog')) return;
      const t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'BUTTON' || t.tagName === 'TEXTAREA')) return;
      e.preventDefault();
      goOn();
    });
  }

  // --- Drawing the state ------------------------------------------------------------------
  function draw(s) {
    state = s;
    form.hidden = !s.shown;
    // The main window goes while the duel's window shows (the core says so
    // again once the call that opened it returns).
    if (s.shown) document.getElementById('form1').hidden = true;
    form.style.height = (s.height - L.frameHeight) + 'px';
    for (const [name, v] of Object.entries(s.controls)) {
      const el = els.get(name);
      if (!el || el === form) {
        if (name === 'Form2') { form.setAttribute('aria-label', v.t); if (s.shown) document.title = v.t || document.title; }
        continue;
      }
      if (!FLASHES.has(name)) {
        // A control that comes into view comes to the top of its box, as
        // the desktop's does.
        if (el.hidden && v.v && !ON_TOP.has(name)) el.style.zIndex = String(++raised);
        el.hidden = !v.v;
      }
      if (v.at) { el.style.left = v.at[0] + 'px'; el.style.top = v.at[1] + 'px'; }
      if (el.caption) {
        if (el.caption.textContent !== v.t) el.caption.textContent = v.t;
      } else if (el.tagName === 'BUTTON') {
        if (!el.classList.contains('copy') && el.textContent !== v.t) el.textContent = v.t;
      } else if (el.tagName === 'INPUT') {
        el.readOnly = !!v.r;
        const want = v.n !== undefined ? String(v.n) : v.t;
        // What the player is typing stays until the core has it.
        if (el.value !== want && !el.typed) el.value = want;
      } else if (el.classList.contains('picture')) {
        drawPicture(el, v.p || '');
      } else if (el.classList.contains('label') && name !== 'moji_l') {
        const t = lines(v.t);
        if (el.textContent !== t) el.textContent = t;
      }
    }
    for (const [f, field] of Object.entries(FOLLOWS)) els.get(f).hidden = els.get(field).hidden;
    for (const [name, x, y, w, h] of s.skills) place(els.get(name), [x, y, w, h]);
    const pics = ['my_cg1', 'my_cg2', 'my_cg3', 'e_cg1', 'e_cg2', 'e_cg3'];
    s.units.forEach((n, i) => { const el = els.get(pics[i]); if (el.getAttribute('aria-label') !== n) el.setAttribute('aria-label', n); });
    if (!revealing) { setMessage(s.message); announce(); }
    if (api.fit) api.fit();
  }

  function setMessage(t) {
    const el = els.get('moji_l');
    const text = lines(t);
    if (el.textContent !== text) el.textContent = text;
  }
  // Screen readers are told each message once it stands, not every step of
  // its reveal.
  function announce() {
    const t = els.get('moji_l').textContent;
    if (said.textContent !== t) said.textContent = t;
  }
  let said = null;

  function drawPicture(el, src) {
    if (el.dataset.src === src) return;
    el.dataset.src = src;
    el.textContent = '';
    if (!src) return;
    const img = document.createElement('img');
    img.src = src;
    img.alt = '';
    img.draggable = false;
    img.onerror = () => img.remove();
    el.append(img);
  }

  // --- The waits the core awaits ------------------------------------------------------------
  // The message written out a step every ms, on the screen's clock.
  function reveal(steps, ms) {
    return new Promise((resolve) => {
      revealing = true;
      const start = performance.now();
      const tick = () => {
        const k = Math.min(steps.length - 1, Math.floor((performance.now() - start) / ms));
        setMessage(steps[k]);
        if (k === steps.length - 1) { revealing = false; announce(); resolve(); return; }
        nextFrame(tick);
      };
      tick();
    });
  }

  // The pulsing ▽ until a click, a tap, Enter or Space; the coin picks
  // the click's channel.
  function waitClick(steps, ms) {
    const m = els.get('click_l');
    // Drawn once at the largest size; each step only moves and scales it,
    // an animation the compositor runs without the page's main thread.
    const largest = Math.max(...steps.map((s) => s[0]));
    m.style.fontSize = largest + 'px';
    m.hidden = false;
    const x0 = m.offsetLeft, y0 = m.offsetTop;
    const at = ([size, left, top]) => `translate(${left - x0}px, ${top - y0}px) scale(${size / largest})`;
    const frames = steps.map((s, i) => ({ offset: i / steps.length, transform: at(s), easing: 'steps(1, end)' }));
    frames.push({ offset: 1, transform: at(steps[0]) });
    m.style.transform = at(steps[0]);
    const pulse = m.animate ? m.animate(frames, { duration: steps.length * ms, iterations: Infinity }) : null;
    document.documentElement.dataset.duelWait = 'true';
    return new Promise((resolve) => {
      waiter = (coin) => {
        if (pulse) pulse.cancel();
        m.hidden = true;
        delete document.documentElement.dataset.duelWait;
        resolve(coin);
      };
    });
  }

  async function flash(unit, rgb, blinks, ms) {
    const own = unit <= 3;
    const rect = els.get(own ? 'red_l' : 'red_l2');
    els.get(own ? 'red_l2' : 'red_l').hidden = true;
    rect.style.background = '#' + rgb.toString(16).padStart(6, '0');
    rect.style.left = '8px';
    rect.style.top = UNIT_TOPS[(unit - 1) % 3] + 'px';
    for (let i = 0; i < blinks; i += 1) {
      rect.hidden = false;
      await sleep(ms);
      rect.hidden = true;
      await sleep(ms);
    }
  }

  // The summon and the sparkle: the core's steps drawn on the screen's clock;
  // a step due is drawn at the next frame. The times between frames are kept
  // for the browser test.
  const pictures = new Map();
  function picture(src) {
    if (!pictures.has(src)) { const i = new Image(); i.src = src; pictures.set(src, i); }
    return pictures.get(src);
  }
  function animate(a) {
    return new Promise((resolve) => {
      const [w, h] = a.size;
      const ratio = window.devicePixelRatio || 1;
      canvas.width = w * ratio;
      canvas.height = h * ratio;
      place(canvas, [0, 0, w, h]);
      const g = canvas.getContext('2d');
      g.setTransform(ratio, 0, 0, ratio, 0, 0);
      g.clearRect(0, 0, w, h);
      canvas.hidden = false;
      const img = a.picture ? picture(a.picture) : null;
      const due = [];
      let t = 0;
      for (const s of a.steps) { due.push(t); t += s.ms; }
      const stats = { kind: a.kind, frames: [], steps: a.steps.length, late: 0 };
      let next = 0;
      let drawn = [];
      let start = performance.now();
      let last = start;
      let heldSince = null;
      const frame = (now) => {
        stats.frames.push(now - last);
        last = now;
        // Tests hold an animation at a step to look at it (kolmarAnimationHold).
        const hold = window.kolmarAnimationHold;
        if (typeof hold === 'number' && next >= hold) {
          if (heldSince === null) { heldSince = now; document.documentElement.dataset.animationHeld = 'true'; }
          nextFrame(frame);
          return;
        }
        if (heldSince !== null) {
          start += now - heldSince;
          heldSince = null;
          delete document.documentElement.dataset.animationHeld;
        }
        const elapsed = now - start;
        let latest = -1;
        while (next < a.steps.length && due[next] <= elapsed) {
          const s = a.steps[next];
          if (s.wipe.length) {
            for (const [x, y, ww, hh] of s.wipe) g.clearRect(x, y, ww, hh);
          } else {
            latest = next;
          }
          next += 1;
        }
        if (latest >= 0) {
          const s = a.steps[latest];
          for (const [x, y, ww, hh] of drawn) g.clearRect(x - 1, y - 1, ww + 2, hh + 2);
          drawn = [];
          if (s.picture && img && img.complete && img.naturalWidth) {
            g.drawImage(img, s.picture[0], s.picture[1], s.picture[2], s.picture[3]);
            drawn.push(s.picture);
          }
          for (const [x, y, ww, hh, rgb] of s.sparks) {
            g.fillStyle = '#' + rgb.toString(16).padStart(6, '0');
            g.beginPath();
            g.ellipse(x + ww / 2, y + hh / 2, ww / 2, hh / 2, 0, 0, 2 * Math.PI);
            g.fill();
            drawn.push([x, y, ww, hh]);
          }
        }
        if (next >= a.steps.length) {
          canvas.hidden = true;
          g.clearRect(0, 0, w, h);
          stats.frames.shift();
          window.kolmarAnimations = (window.kolmarAnimations || []).concat([stats]);
          resolve();
          return;
        }
        nextFrame(frame);
      };
      nextFrame(frame);
    });
  }

  return {
    build, draw, reveal, waitClick, flash, animate,
    // For tests and tools: a click wait is open.
    waiting: () => waiter !== null,
  };
})();
