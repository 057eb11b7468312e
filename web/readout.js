// The potential under the pointer: x, y, U and C = -2U at the world point under it, and in the Lagrangian
// view whether a body with the Jacobi constant of each critical level may be there. Every figure is the
// program's; the page only formats it. A finger shows it by pressing and holding, or by a tap where the switch
// says a press reads. A point typed in the exact form (exact.js) is read the same way, and shown whenever no
// pointer is over the plot.
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const hint = document.getElementById('readout-hint');
  const values = document.getElementById('readout');
  const reach = document.getElementById('readout-reach');
  const field = (name) => document.getElementById('read-' + name);

  let at = null; // the pointer in canvas pixels, or null when no pointer rests on the canvas
  let typed = null; // the world point last typed in the exact form, or null
  let timer = 0, holding = false, pending = null;

  // The number as text, with no minus sign before a zero; a dash where the program has no figure (not a
  // number: on a mass). The element is written only when it changes.
  function put(el, v, decimals) {
    const fixed = Number.isFinite(v) ? v.toFixed(decimals) : '\u2013';
    const text = /^-0\.0*$/.test(fixed) ? fixed.slice(1) : fixed;
    if (el.value !== String(v)) el.value = String(v);
    if (el.textContent !== text) el.textContent = text;
  }

  function reachable(program, x, y) {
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
    const program = running.program;
    const pointed = program !== null && at !== null && program._page_inplot(at.x, at.y) === 1;
    const on = pointed || (program !== null && typed !== null);
    const reaching = on && program._page_view() === 2;
    if (hint.hidden !== on) hint.hidden = on;
    if (values.hidden === on) values.hidden = !on;
    if (reach.hidden === reaching) reach.hidden = !reaching;
    if (!on) return;
    const [x, y] = pointed ? [program._page_worldx(at.x), program._page_worldy(at.y)] : typed;
    const u = program._page_pot(x, y);
    // as many decimals as a pixel of the view needs to change the last one
    const places = Math.max(3, Math.ceil(-Math.log10(Math.abs(program._page_worldx(1) - program._page_worldx(0)))));
    put(field('x'), x, places);
    put(field('y'), y, places);
    put(field('u'), u, 4);
    put(field('c'), program._page_jacobi(u), 4);
    if (!reach.hidden) reachable(program, x, y);
  }

  function release() {
    clearTimeout(timer);
    holding = false;
    pending = null;
  }

  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerType !== 'touch' || holding) {
      at = layers.pixel(e);
      show();
    } else if (pending) pending = layers.pixel(e);
  });
  canvas.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'touch') return; // a finger's reading stays after it lifts
    at = null;
    show();
  });
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    release();
    pending = layers.pixel(e);
    timer = setTimeout(() => {
      holding = true;
      at = pending;
      show();
    }, layers.hold);
  });
  const reads = document.querySelector('#press input[value=read]');
  // a finger lifted before the hold reads where it lifted, unless a press releases a body
  canvas.addEventListener('pointerup', (e) => {
    if (e.pointerType === 'touch' && pending && reads.checked) (at = pending), show();
    release();
  });
  canvas.addEventListener('pointercancel', release);
  document.getElementById('exact').addEventListener('read', (e) => {
    typed = [e.detail.x, e.detail.y];
    show();
  });
  // the value under a resting pointer changes with f and the view
  running.on('frame', ({ changed }) => (changed.f || changed.view || changed.zoom) && show());
  running.on('start', show);
  running.on('end', () => {
    release();
    show();
  });
}
