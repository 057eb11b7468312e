// The region a body of Jacobi constant C may not enter, shaded on its layer (layers.js) from the runs of
// pixels the program finds for the current f. The slider is marked at the critical values
// C(L1) to C(L4), where the region's necks open one by one as C falls, and the words say which have opened.
'use strict';
(() => {
  const layer = layers.layer('region-layer');
  const draw = layer.getContext('2d');
  const on = document.getElementById('region-on');
  const slider = document.getElementById('region-c');
  const typed = document.getElementById('region-typed');
  const marks = document.getElementById('region-marks');
  const critical = document.getElementById('region-critical');
  const words = document.getElementById('region-words');

  // what holds between one critical value and the next, from above C(L1) down to below C(L4)
  const stages = [
    'Above C(L1): the neck at L1 is closed, so a body near M1 or near M2 stays there.',
    'Below C(L1): the neck at L1 opens, and a body may pass between M1 and M2.',
    'Below C(L2): the neck at L2 opens too, and a body may leave past M2.',
    'Below C(L3): the neck at L3 opens as well; only the regions about L4 and L5 are closed.',
    'Below C(L4): the whole plane is open to the body.',
  ];
  let program = null;
  let c = []; // the critical values for the f shown
  let value = 0; // the C shaded: the slider's, or the one typed to all its digits
  let mine = null; // the C as the slider or the field gave it, or as a link did; null for the start's, for each f

  function shade() {
    linked.changed();
    draw.clearRect(0, 0, layer.width, layer.height);
    if (program && on.checked) c = criticals(); // the slider's may wait out of sight
    const v = value;
    words.textContent = on.checked ? stages[c.filter((k) => v < k).length] : '';
    layers.show(layer, program !== null && on.checked); // shown only while shaded
    if (!program || !on.checked) return;
    const n = program._page_region(v), run = program._page_regionrun;
    const p = new Path2D();
    for (let k = 0; k < n; k++) p.rect(run(k, 1), run(k, 0), run(k, 2) - run(k, 1) + 1, 1);
    draw.fillStyle = 'rgba(150, 150, 150, 0.6)';
    draw.fill(p);
  }

  const criticals = () => [0, 1, 2, 3].map((i) => program._page_critical(i));

  // The slider's range and marks for the current f: from a little below C(L4) to a little above C(L1).
  function range() {
    c = criticals();
    const span = c[0] - c[3];
    slider.min = (c[3] - 0.3 * span).toFixed(4);
    slider.max = (c[0] + 0.3 * span).toFixed(4);
    marks.replaceChildren(...c.map((k, i) => {
      const o = document.createElement('option');
      o.value = k;
      o.label = `L${i + 1}`;
      return o;
    }));
    critical.textContent = c.map((k, i) => `C(L${i + 1}) = ${k.toFixed(4)}`).join(', ');
  }

  slider.addEventListener('input', () => {
    value = Number(slider.value);
    mine = typed.value = value.toFixed(4);
    shade();
  });
  on.addEventListener('change', shade);
  typed.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    const v = Number(typed.value.trim().replace(',', '.')); // a decimal comma too
    if (typed.value.trim() === '' || !Number.isFinite(v))
      return void (words.textContent = 'C must be a number.');
    value = v;
    mine = typed.value = String(v);
    slider.value = v; // shown within the slider's range
    on.checked = true;
    shade();
  });

  // The C chosen, or the start's a little above C(L1), shown on the slider (within its range) and the field.
  function chosen() {
    range();
    value = mine ? Number(mine) : Number((c[0] + 0.1 * (c[0] - c[3])).toFixed(4));
    slider.value = value;
    typed.value = mine ?? value.toFixed(4);
    shade();
  }

  // the link names the C chosen and whether it is shaded
  linked.keep(() => (mine ? `&c=${mine}` : '') + (on.checked ? '&shade=on' : ''), (give) => {
    mine = give('c') ?? null;
    on.checked = give('shade') === 'on';
    if (program) chosen();
  });

  running.on('start', (p) => {
    program = p;
    chosen();
  });
  // a new f moves the region over the picture, and the critical values once the slider is in sight
  running.on('frame', ({ changed }) => changed.any && on.checked && shade()); // off, it was emptied and hidden
  running.seen(slider, ({ changed }) => changed.f && range());
  running.on('end', () => {
    program = null;
    on.checked = false;
    shade();
  });
})();
