// The periodic orbits about L1, L2 and L3: the program finds a point's family for the current f, from the
// smallest orbit outward; this file draws the family faintly and the chosen orbit boldly on its layer
// (layers.js), gives the orbit's figures, copies its CSV as the orbits command prints it, and flies a body
// along it (through the exact form's event). Nothing is computed while no point is chosen.
'use strict';
(() => {
  const layer = layers.layer('orbit-layer');
  const draw = layer.getContext('2d');
  const points = document.querySelectorAll('#orbit-point input');
  const index = document.getElementById('orbit-index');
  const typed = document.getElementById('orbit-x0');
  const show = document.getElementById('orbit-show');
  const table = document.getElementById('orbit-table');
  const cells = table.querySelectorAll('tbody td');
  const copy = document.getElementById('orbit-copy');
  const fly = document.getElementById('orbit-fly');
  const words = document.getElementById('orbit-words');
  const all = document.getElementById('orbit-all');

  const count = 40; // orbits in a family, from the smallest outward
  let program = null;
  let apart = 0; // the program's number for an orbit through a typed x0, its most orbits in a family
  let found = 0; // orbits in the family shown, 0 for none
  let chosen = -1; // the orbit shown boldly: an index into the family, apart, or -1 for none
  let shown = null; // f and view the family was found for
  let faint = []; // the faint curves: the chosen point's family, and the other two's when all are shown

  const point = () => Number(document.querySelector('#orbit-point input:checked').value);
  const say = (text) => (words.textContent = text);
  // why the program found no orbit, in the orbits command's words
  const why = (reason) => program.UTF8ToString(program._page_orbitreason(reason));

  // Orbit i's path over one period on the layer.
  function path(i, n) {
    const k = program._page_orbitpath(i, n), p = new Path2D();
    for (let j = 0; j < k; j++) p[j ? 'lineTo' : 'moveTo'](program._page_pathx(j), program._page_pathy(j));
    if (k) p.closePath();
    return p;
  }

  function paint() {
    draw.clearRect(0, 0, layer.width, layer.height);
    layers.show(layer, found > 0); // shown only while it holds a family
    if (!found) return;
    draw.save();
    layers.clip(draw);
    draw.strokeStyle = 'rgba(255, 255, 255, 0.35)';
    draw.lineWidth = 1;
    for (const p of faint) draw.stroke(p);
    if (chosen >= 0) {
      draw.strokeStyle = '#00e5ff';
      draw.lineWidth = 2;
      draw.stroke(path(chosen, 600));
    }
    draw.restore();
  }

  // The chosen orbit's figures as the program gives them, and what flying it will show.
  function figures() {
    const v = [0, 1, 2, 3, 4].map((c) => program._page_orbit(chosen, c));
    const text = [v[0].toFixed(6), v[1].toFixed(6), v[2].toFixed(4), v[3].toFixed(6), v[4].toPrecision(6)];
    cells.forEach((td, c) => (td.textContent = text[c]));
    table.hidden = false;
    copy.disabled = fly.disabled = false;
    typed.value = String(v[0]);
    const efold = program._page_orbit(chosen, 6);
    say(Number.isFinite(efold)
      ? `Fly it releases a body on this orbit. It follows it for a period or two (T = ${v[2].toFixed(3)}) ` +
        `and then leaves it, as the orbit is unstable: ν = ${v[4].toPrecision(6)}, and a small deviation ` +
        `grows e-fold in T / ln λmax = ${efold.toFixed(3)} time units.`
      : `This orbit is stable (ν = ${v[4].toPrecision(6)}): a body flown on it stays near it.`);
  }

  function none(text) {
    chosen = -1;
    table.hidden = true;
    copy.disabled = fly.disabled = true;
    say(text);
    paint();
  }

  // The faint curves of the family the program found last.
  const curves = (n) => Array.from({ length: n }, (_, i) => path(i, 200));

  // The family of the chosen point for the current f, found afresh (after the other two, when all three are
  // shown, so that the program holds the chosen one); the smallest orbit chosen.
  function family() {
    const p = point();
    faint = [];
    if (p && program && all.checked)
      for (const q of [1, 2, 3]) if (q !== p) faint.push(...curves(program._page_family(q, count)));
    found = p && program ? program._page_family(p, count) : 0;
    faint.push(...curves(found));
    shown = program && { f: program._page_f(), view: program._page_view() };
    index.max = Math.max(0, found - 1);
    index.value = 0;
    index.disabled = typed.disabled = show.disabled = !found;
    if (!p) return none('');
    if (!found) return none(`No orbit about L${p} at this f: ${why(program._page_familywhy())}.`);
    chosen = 0;
    figures();
    paint();
  }

  index.addEventListener('input', () => {
    chosen = Number(index.value);
    figures();
    paint();
  });
  function typedOrbit() {
    const x0 = Number(typed.value.trim());
    if (!program || !found || typed.value.trim() === '' || !Number.isFinite(x0))
      return say('x0 must be a number, such as one from the table.');
    const w = program._page_orbitat(x0);
    if (w) return none(`No orbit of this family through x0 = ${typed.value.trim()}: ${why(w)}.`);
    chosen = apart;
    figures();
    paint();
  }
  show.addEventListener('click', typedOrbit);
  typed.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') typedOrbit();
  });
  for (const input of points) input.addEventListener('change', family);

  copy.addEventListener('click', () => {
    const csv = program.UTF8ToString(program._page_orbitcsv(chosen));
    navigator.clipboard.writeText(csv).then(() => say('The orbit copied as CSV.'),
      () => say('The browser refused to copy.'));
  });
  fly.addEventListener('click', () => {
    const x0 = program._page_orbit(chosen, 0), vy0 = program._page_orbit(chosen, 1);
    document.getElementById('exact').dispatchEvent(
      new CustomEvent('release', { detail: { x: x0, y: 0, vx: 0, vy: vy0 } }));
  });

  running.on('start', (p) => {
    program = p;
    apart = p._page_maxorbits();
    family();
  });
  all.addEventListener('change', family);
  // a new f or view finds the families anew, to be drawn where the picture now shows them
  running.on('frame', ({ state }) => {
    if (shown && point() && (state.f !== shown.f || state.view !== shown.view)) family();
  });
  running.on('end', () => {
    program = null;
    found = 0;
    faint = [];
    none('');
  });
})();
