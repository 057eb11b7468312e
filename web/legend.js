// The legend: the levels of the view as text from the program's own level table. In the normal view the 30
// levels of U with the swatch of each colour band; in the Lagrangian view the three critical levels with U
// and C = -2U. Renewed only when f or the view changes, and rebuilt only when the bands change: a new f
// alone rewrites the figures in place, so the browser lays out and paints a few words rather than the list.
'use strict';
{
  const caption = document.getElementById('legend-caption');
  const list = document.getElementById('legend');
  const captions = {
    1: 'Normal contours: the 30 levels of U, highest first, in their colour bands.',
    2: 'Lagrangian points: the three critical levels, each a hair below U at its point, and the Jacobi ' +
      'constant C = \u22122U of a body at rest on it.',
  };

  let built = ''; // the view and the levels' colours the list was built for
  let figures = []; // its figures' elements in the order of the list

  // The figure as the list shows it, written only where it changed.
  function put(d, v) {
    const text = v.toFixed(4);
    if (d.value !== String(v)) d.value = String(v);
    if (d.textContent !== text) d.textContent = text;
  }

  function value(v) {
    const d = document.createElement('data');
    put(d, v);
    return d;
  }

  // The list's figures in its order: the levels of U, or U and C of each critical level.
  function values(program, view, n) {
    const v = [];
    for (let i = 0; i < n; i++) {
      const u = program._page_level(i);
      if (view === 1) v.push(u);
      else v.push(u, program._page_jacobi(u));
    }
    return v;
  }

  // The colour as the program hands it to OpenGL; set through the style object, which the page's
  // content security policy allows where a style attribute in the markup would not be.
  function swatch(program, k) {
    const s = document.createElement('span');
    s.className = 'swatch';
    s.setAttribute('aria-hidden', 'true');
    const [r, g, b] = [0, 1, 2].map((c) => program._page_rgb(k, c));
    s.style.backgroundColor = `color(srgb ${r} ${g} ${b})`;
    return s;
  }

  // Consecutive levels of one colour make one band.
  function bands(program, n) {
    const items = [];
    for (let i = 0; i < n;) {
      const k = program._page_palette(i);
      let j = i;
      while (j < n && program._page_palette(j) === k) j++;
      const li = document.createElement('li');
      li.append(swatch(program, k), `levels ${i + 1}–${j}: U = `);
      for (let m = i; m < j; m++) li.append(m > i ? ', ' : '', value(program._page_level(m)));
      items.push(li);
      i = j;
    }
    return items;
  }

  function critical(program, n) {
    const items = [];
    for (let i = 0; i < n; i++) {
      const u = program._page_level(i);
      const li = document.createElement('li');
      li.append(swatch(program, program._page_palette(i)), `L${i + 1}: U = `, value(u), ', C = ',
        value(program._page_jacobi(u)));
      items.push(li);
    }
    return items;
  }

  function update({ state, changed }) {
    if (!changed.f && !changed.view) return;
    const program = running.program;
    const view = state.view;
    const n = program._page_levels();
    const shape = `${view}: ${Array.from({ length: n }, (_, i) => program._page_palette(i))}`;
    if (shape === built) {
      values(program, view, n).forEach((v, i) => put(figures[i], v));
      return;
    }
    caption.textContent = captions[view];
    list.replaceChildren(...(view === 1 ? bands(program, n) : critical(program, n)));
    figures = [...list.querySelectorAll('data')];
    built = shape;
  }

  running.seen(document.getElementById('levels'), update);
}
