// The potential under the pointer: x, y, U and C = -2U at the world point under it, and in the Lagrangian
// view whether a body with the Jacobi constant of each critical level may be there. Every figure is the
// program's; the page only formats it. A finger shows it by pressing and holding.
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const hint = document.getElementById('readout-hint');
  const values = document.getElementById('readout');
  const reach = document.getElementById('readout-reach');
  const field = (name) => document.getElementById('read-' + name);
  const hold = 500; // ms a finger rests before the reading shows, so a tap or a swipe shows nothing

  let program = null;
  let at = null; // the pointer in canvas pixels, or null when no pointer rests on the canvas
  let timer = 0, holding = false, pending = null;

  // Canvas pixels, not CSS pixels: on a small screen the canvas is drawn scaled down.
  function place(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }

  // The number as text, with no minus sign before a zero; a dash where the program has no figure (not a
  // number: on a mass).
  function put(el, v, decimals) {
    const text = Number.isFinite(v) ? v.toFixed(decimals) : '\u2013';
    el.value = String(v);
    el.textContent = /^-0\.0*$/.test(text) ? text.slice(1) : text;
  }

  function reachable(x, y) {
    const items = [];
    for (let i = 0, n = program._page_levels(); i < n; i++) {
      const li = document.createElement('li');
      const c = document.createElement('data');
      put(c, program._page_jacobi(program._page_level(i)), 4);
      const yes = program._page_reach(x, y, i) === 1;
      li.append(`At the L${i + 1} level (C = `, c, yes ? '): reachable' : '): not reachable');
      items.push(li);
    }
    reach.replaceChildren(...items);
  }

  function show() {
    const on = program !== null && at !== null && program._page_inplot(at[0], at[1]) === 1;
    hint.hidden = on;
    values.hidden = !on;
    reach.hidden = !on || program._page_view() !== 2;
    if (!on) return;
    const x = program._page_worldx(at[0]), y = program._page_worldy(at[1]);
    const u = program._page_pot(x, y);
    put(field('x'), x, 3);
    put(field('y'), y, 3);
    put(field('u'), u, 4);
    put(field('c'), program._page_jacobi(u), 4);
    if (!reach.hidden) reachable(x, y);
  }

  function release() {
    clearTimeout(timer);
    holding = false;
    pending = null;
  }

  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerType !== 'touch' || holding) {
      at = place(e);
      show();
    } else if (pending) pending = place(e);
  });
  canvas.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'touch') return; // a finger's reading stays after it lifts
    at = null;
    show();
  });
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    release();
    pending = place(e);
    timer = setTimeout(() => {
      holding = true;
      at = pending;
      show();
    }, hold);
  });
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  // the value under a resting pointer changes with f and the view
  canvas.addEventListener('frame', show);
  document.addEventListener('tidalscope:start', (e) => {
    program = e.detail;
    show();
  });
  document.addEventListener('tidalscope:end', () => {
    program = null;
    release();
    show();
  });
}
