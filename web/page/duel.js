// The game page's duel window: built from the duel window's table as the
// core hands it over, drawn from the state the core sends, every press,
// key and paste forwarded by the control's name. The duel's waits (a
// message written out, a click awaited, a flash, an animation) are promises
// the core awaits. No rule, no text and no place is here.
'use strict';

window.KolmarDuel = (() => {
  let L = null;                // the table: { size, frameHeight, controls }
  const els = new Map();       // control name -> element
  const rows = new Map();      // control name -> its row of the table
  const sentWith = new Map();  // button name -> the field whose text its press carries
  let form = null;
  let api = null;              // { call, callNow, pending, copyText, font, fit, table }
  let state = null;
  let waiter = null;           // ends the click wait
  let revealing = false;
  let canvas = null;
  let said = null;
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
  const busy = () => api.pending() > 0 || waiter !== null;
  const shownOnScreen = (el) => !el.hidden && el.offsetParent !== null;

  // --- Input --------------------------------------------------------------------------
  function opened(s) {
    if (s && s.open) window.open(s.open, '_blank', 'noopener');
  }
  async function press(name) {
    if (busy()) {
      // A press while a sequence runs would land after it, on a window that
      // has moved on: the desktop's window has it hidden by then too. The
      // options act at once, as on the desktop.
      if (rows.get(name).actsInWaits) opened(api.callNow('kolmar_duel_press_now', name));
      return;
    }
    const field = sentWith.get(name);
    const text = field ? els.get(field).value : '';
    opened(await api.call('kolmar_duel_press', ['string', 'string', 'string'], [name, field || '', text]));
  }
  // A click on the message area, a label, a box or the window itself.
  function goOn(name) {
    if (waiter) { const w = waiter; waiter = null; w(); return; }
    if (api.pending() === 0 && !revealing) api.call('kolmar_duel_press', ['string', 'string', 'string'], [name, '', '']);
  }
  function entered(name, text) {
    if (!busy()) api.call('kolmar_duel_entered', ['string', 'string'], [name, text]).then(opened);
  }
  function numberTyped(el, c) {
    const t = el.value.trim();
    if (t === '' || t === '-') return;  // still typing
    const n = /^-?\d+$/.test(t) ? Number(t) : NaN;
    if (Number.isNaN(n) || n < c.min || n > c.max) {
      el.value = String(state.controls[c.name].n);  // as a spin edit refuses the key
      return;
    }
    el.typed = true;
    api.call('kolmar_duel_value', ['string', 'number'], [c.name, n]).finally(() => { el.typed = false; });
  }

  function label(c) {
    const el = document.createElement('div');
    const [h, v] = c.align.split(' ');
    el.className = `label ${c.wrap ? '' : 'nowrap'} h-${h} v-${v}`;
    el.textContent = lines(c.text);
    return el;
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
        el.addEventListener('click', (e) => { if (e.target === el || e.target === cap) goOn(c.name); });
        break;
      }
      case 'label':
      case 'message':
        el = label(c);
        el.addEventListener('click', () => goOn(c.name));
        break;
      case 'picture':
        el = document.createElement('div');
        el.className = 'picture';
        if (c.unit) {
          // Chosen by a click, a tap, or Enter or Space once Tab or an arrow has brought the focus here.
          el.classList.add('unit');
          el.setAttribute('role', 'button');
          el.tabIndex = 0;
          el.addEventListener('click', () => press(c.name));
          el.addEventListener('keydown', (e) => {
            if (e.key === 'Enter' || e.key === ' ') {
              if (busy()) return;  // at a click wait the key goes on
              e.preventDefault();
              press(c.name);
            } else if (c.arrows[e.key] !== undefined) {
              e.preventDefault();
              const to = els.get(c.arrows[e.key]);
              if (to && shownOnScreen(to)) to.focus();
            }
          });
        } else {
          el.setAttribute('role', 'img');
          el.addEventListener('click', () => goOn(c.name));
        }
        break;
      case 'marker':
        el = document.createElement('div');
        el.className = 'marker';
        el.textContent = '▽';
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = c.text;
        el.addEventListener('click', () => press(c.name));
        break;
      case 'copy':
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = c.text;
        el.classList.add('copy');
        el.addEventListener('click', () => {
          const f = els.get(c.target);
          api.copyText(f.value, el);
          f.focus();
          f.select();
        });
        break;
      case 'field':
        el = document.createElement('input');
        el.type = 'text';
        el.autocomplete = 'off';
        el.spellcheck = false;
        el.readOnly = !!c.readOnly;
        if (c.numericKeypad) el.inputMode = 'numeric';
        el.addEventListener('focus', () => el.select());
        // What is typed stays in the field, as in the desktop's, until the
        // button it goes with (or Enter) sends it.
        el.addEventListener('keydown', (e) => {
          if (e.key !== 'Enter') return;
          e.preventDefault();
          entered(c.name, el.value);
        });
        if (c.enter && !c.readOnly) sentWith.set(c.enter, c.name);
        break;
      case 'number':
        el = document.createElement('input');
        el.type = 'text';
        el.inputMode = 'numeric';
        el.autocomplete = 'off';
        el.className = 'spin';
        el.addEventListener('focus', () => el.select());
        el.addEventListener('input', () => numberTyped(el, c));
        el.addEventListener('paste', async (e) => {
          // A whole 「戦士No. …」 fills all five; anything else is typed.
          e.preventDefault();
          const t = (e.clipboardData || window.clipboardData).getData('text');
          const took = await api.call('kolmar_duel_paste', ['string', 'string'], [c.name, t], 'number');
          if (!took) { el.value = t.trim(); numberTyped(el, c); }
        });
        el.addEventListener('keydown', (e) => {
          const n = state ? state.controls[c.name].n : 0;
          if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
            e.preventDefault();
            const to = n + (e.key === 'ArrowUp' ? 1 : -1);
            if (to >= c.min && to <= c.max) { el.value = String(to); numberTyped(el, c); }
          } else if (e.key === 'Enter') {
            e.preventDefault();
            entered(c.name, '');
          }
        });
        break;
      default:  // the flash, the acting unit's frame
        el = document.createElement('div');
    }
    el.classList.add('ctl');
    el.id = 'Form2.' + c.name;
    el.dataset.name = c.name;
    place(el, c.rect);
    el.style.font = api.font(c.font);
    if (!['button', 'copy', 'field', 'number'].includes(c.kind)) el.style.color = c.colour;
    if (c.paper) el.style.background = c.paper;
    if (c.line) el.style.border = `${c.line}px solid ${c.lineColour}`;
    if (c.passThrough) el.style.pointerEvents = 'none';
    if (c.accessibleName) el.setAttribute('aria-label', c.accessibleName);
    if (c.description) el.setAttribute('aria-description', c.description);
    if (c.tip) el.title = c.tip;
    if (c.disabled) el.disabled = true;
    if (c.hidden) el.hidden = true;
    if (c.onTop) el.style.zIndex = '100000';
    return el;
  }

  function build(stage, a) {
    api = a;
    L = api.table;
    form = document.createElement('div');
    form.id = 'form2';
    form.setAttribute('role', 'application');
    form.hidden = true;
    form.style.width = L.size[0] + 'px';
    form.style.height = L.size[1] + 'px';
    for (const c of L.controls) {
      rows.set(c.name, c);
      if (c.kind === 'window') {
        form.style.font = api.font(c.font);
        form.style.color = c.colour;
        if (c.paper) form.style.background = c.paper;
        els.set(c.name, form);
        continue;
      }
      const el = make(c);
      (els.get(c.parent) || form).append(el);
      els.set(c.name, el);
    }
    form.addEventListener('click', (e) => { if (e.target === form) goOn('Form2'); });
    said = document.createElement('div');
    said.className = 'said';
    said.setAttribute('aria-live', 'polite');
    form.append(said);
    canvas = document.createElement('canvas');
    canvas.className = 'ctl animation';
    canvas.hidden = true;
    form.append(canvas);
    stage.insertBefore(form, stage.firstChild);
    // Enter or Space goes on at a click wait (not in a field or on a button).
    document.addEventListener('keydown', (e) => {
      if (!waiter || (e.key !== 'Enter' && e.key !== ' ')) return;
      if (document.querySelector('.dialog')) return;
      const t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'BUTTON' || t.tagName === 'TEXTAREA')) return;
      e.preventDefault();
      goOn('moji_l');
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
      const c = rows.get(name);
      if (!el || !c) continue;
      if (el === form) {
        form.setAttribute('aria-label', v.t);
        if (s.shown) document.title = v.t || document.title;
        continue;
      }
      // The flash rectangles and the wait's marker are the flash's and the wait's alone.
      if (c.kind !== 'flash' && c.kind !== 'marker') {
        // A control that comes into view comes to the top of its box, as
        // the desktop's does.
        if (el.hidden && v.v && !c.onTop) el.style.zIndex = String(++raised);
        el.hidden = !v.v;
      }
      if (v.at) { el.style.left = v.at[0] + 'px'; el.style.top = v.at[1] + 'px'; }
      switch (c.kind) {
        case 'box':
          if (el.caption.textContent !== v.t) el.caption.textContent = v.t;
          break;
        case 'button':
          if (el.textContent !== v.t) el.textContent = v.t;
          break;
        case 'field':
          el.readOnly = !!v.r;
          // What the player is typing stays until the logic writes the field.
          if (el.written !== v.w) {
            el.written = v.w;
            if (el.value !== v.t) el.value = v.t;
          }
          break;
        case 'number':
          if (el.value !== String(v.n) && !el.typed) el.value = String(v.n);
          break;
        case 'picture':
          drawPicture(el, v.p || '');
          if (v.a && el.getAttribute('aria-label') !== v.a) el.setAttribute('aria-label', v.a);
          break;
        case 'label': {
          const t = lines(v.t);
          if (el.textContent !== t) el.textContent = t;
          // An empty label that stands for its box is named after it.
          if (c.namedAfterBox) {
            if (t) el.removeAttribute('aria-label'); else el.setAttribute('aria-label', s.controls[c.parent].t);
          }
          break;
        }
        default:
      }
    }
    for (const c of L.controls) {
      if (c.follows) els.get(c.name).hidden = els.get(c.target).hidden;
    }
    for (const [name, x, y, w, h] of s.skills) place(els.get(name), [x, y, w, h]);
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

  // The pulsing ▽ until a click, a tap, Enter or Space.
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
      waiter = () => {
        if (pulse) pulse.cancel();
        m.hidden = true;
        delete document.documentElement.dataset.duelWait;
        resolve();
      };
    });
  }

  // rect blinks at x, y; the other side's rectangle is hidden meanwhile.
  async function flash(rectName, otherName, x, y, rgb, blinks, ms) {
    const rect = els.get(rectName);
    els.get(otherName).hidden = true;
    rect.style.background = '#' + rgb.toString(16).padStart(6, '0');
    rect.style.left = x + 'px';
    rect.style.top = y + 'px';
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
