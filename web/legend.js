// The legend: the levels of the view as text from the program's own level table. In the normal view the 30
// levels of U with the swatch of each colour band; in the Lagrangian view the three critical levels with U
// and C = -2U. Rebuilt only when f or the view changes.
'use strict';
{
  const caption = document.getElementById('legend-caption');
  const list = document.getElementById('legend');
  const captions = {
    1: 'Normal contours: the 30 levels of U, highest first, in their colour bands.',
    2: 'Lagrangian points: the three critical levels, each a hair below U at its point, and the Jacobi ' +
      'constant C = \u22122U of a body at rest on it.',
  };
  let program = null;
  let drawn = ''; // the f and view the legend shows

  function value(v) {
    const d = document.createElement('data');
    d.value = String(v);
    d.textContent = v.toFixed(4);
    return d;
  }

  // The colour as the program hands it to OpenGL; set through the style object, which the page's
  // content security policy allows where a style attribute in the markup would not be.
  function swatch(k) {
    const s = document.createElement('span');
    s.className = 'swatch';
    s.setAttribute('aria-hidden', 'true');
    const [r, g, b] = [0, 1, 2].map((c) => program._page_rgb(k, c));
    s.style.backgroundColor = `color(srgb ${r} ${g} ${b})`;
    return s;
  }

  // Consecutive levels of one colour make one band.
  function bands(n) {
    const items = [];
    for (let i = 0; i < n;) {
      const k = program._page_palette(i);
      let j = i;
      while (j < n && program._page_palette(j) === k) j++;
      const li = document.createElement('li');
      li.append(swatch(k), `levels ${i + 1}–${j}: U = `);
      for (let m = i; m < j; m++) li.append(m > i ? ', ' : '', value(program._page_level(m)));
      items.push(li);
      i = j;
    }
    return items;
  }

  function critical(n) {
    const items = [];
    for (let i = 0; i < n; i++) {
      const u = program._page_level(i);
      const li = document.createElement('li');
      li.append(swatch(program._page_palette(i)), `L${i + 1}: U = `, value(u), ', C = ',
        value(program._page_jacobi(u)));
      items.push(li);
    }
    return items;
  }

  function update() {
    if (!program) return;
    const view = program._page_view();
    const state = program.UTF8ToString(program._page_ftext()) + ' ' + view;
    if (state === drawn) return;
    drawn = state;
    const n = program._page_levels();
    caption.textContent = captions[view];
    list.replaceChildren(...(view === 1 ? bands(n) : critical(n)));
  }

  document.getElementById('tidalscope').addEventListener('frame', update);
  document.addEventListener('tidalscope:start', (e) => {
    program = e.detail;
    drawn = '';
  });
  document.addEventListener('tidalscope:end', () => {
    program = null;
  });
}
