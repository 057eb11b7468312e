// The periodic orbits about L1, L2 and L3: a point's family for the current f, from the smallest orbit outward,
// is found beside the page (search.js) and handed to the program; this file draws the family faintly and the
// chosen orbit boldly on its layer (layers.js), gives the orbit's figures, copies its CSV as the orbits command
// prints it, and flies a body along it (through the exact form's event). While a search runs the page goes on
// and says how many orbits have come; a new f, point or x0 supersedes it. Nothing is computed while no point
// is chosen.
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
  const progress = document.getElementById('orbit-search');
  const csvBox = document.getElementById('orbit-csv');

  const count = 40; // orbits in a family, from the smallest outward
  let program = null;
  let apart = 0; // the program's number for an orbit through a typed x0, its most orbits in a family
  let found = 0; // orbits in the family shown, 0 for none
  let chosen = -1; // the orbit shown boldly: an index into the family, apart, or -1 for none
  let shown = null; // f, view and closer view the family was found for
  let faint = []; // the faint curves: the chosen point's family, and the other two's when all are shown
  let want = null; // the orbit a link asks for until its family has come: { i } its index, or { x0 } as typed

  const point = () => Number(document.querySelector('#orbit-point input:checked').value);
  // A text written only when it changes: a held key asks for a family at every step, and the same words
  // written again would lay the part out again each time.
  const put = (el, text) => el.textContent !== text && (el.textContent = text);
  const say = (text) => put(words, text);
  // why the program found no orbit, in the orbits command's words
  const why = (reason) => program.UTF8ToString(program._page_orbitreason(reason));

  // Orbit i's path over one period on the layer.
  function path(i, n) {
    const k = program._page_orbitpath(i, n), p = new Path2D();
    for (let j = 0; j < k; j++) p[j ? 'lineTo' : 'moveTo'](program._page_pathx(j), program._page_pathy(j));
    if (k) p.closePath();
    return p;
  }

  let painted = false; // whether the layer holds anything
  function paint() {
    linked.changed();
    if (painted) draw.clearRect(0, 0, layer.width, layer.height);
    layers.show(layer, found > 0); // shown only while it holds a family
    painted = found > 0;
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
    index.setAttribute('aria-valuetext', chosen === apart ? `the orbit through x0 = ${v[0]}`
      : `orbit ${chosen + 1} of ${found}`);
    const text = [v[0].toFixed(6), v[1].toFixed(6), v[2].toFixed(4), v[3].toFixed(6), v[4].toPrecision(6)];
    cells.forEach((td, c) => (td.textContent = text[c]));
    csvBox.hidden = true;
    table.hidden = false;
    copy.disabled = fly.disabled = false;
    typed.value = String(v[0]);
    const efold = program._page_orbit(chosen, 6), periods = program._page_orbit(chosen, 7);
    say(Number.isFinite(efold)
      ? `Fly it releases a body on this orbit. It follows it for about ${periods.toFixed(1)} periods ` +
        `(T = ${v[2].toFixed(3)}) before it has strayed 0.001 from it, as the orbit is unstable: ` +
        `ν = ${v[4].toPrecision(6)}, a small deviation grows e-fold in T / ln λmax = ${efold.toFixed(3)} time ` +
        'units, and the start, rounded to the computer\'s 16 digits, is off the orbit by about 10⁻¹⁶.'
      : `This orbit is stable (ν = ${v[4].toPrecision(6)}): a body flown on it stays near it.`);
  }

  function none(text) {
    chosen = -1;
    table.hidden = csvBox.hidden = true;
    copy.disabled = fly.disabled = true;
    say(text);
    paint();
  }

  // The faint curves of a family as the search drew them.
  function curves({ lengths, points }) {
    let k = 0;
    return Array.from(lengths, (n) => {
      const p = new Path2D();
      for (let j = 0; j < n; j++, k += 2) p[j ? 'lineTo' : 'moveTo'](points[k], points[k + 1]);
      if (n) p.closePath();
      return p;
    });
  }

  // The orbits of an answer copied into the program's room from orbit slot on.
  function take({ size, bytes }, slot) {
    if (size !== program._page_orbitbytes()) throw new Error('the search and the program differ in their orbits');
    new Uint8Array(program.HEAPU8.buffer, program._page_orbitroom() + slot * size, bytes.byteLength)
      .set(new Uint8Array(bytes));
  }

  // Whether a search runs, and how many orbits have come so far.
  function searching(on, got) {
    put(progress, on ? `Searching: ${got} orbit${got === 1 ? '' : 's'} found so far.` : '');
  }

  // No worker could search: the page's policy refused one, or it stopped.
  const failed = (why) => none(why === 'refused'
    ? 'The orbits are found beside the page in a worker, which this site\'s policy refuses: it must allow ' +
      'worker-src blob:.'
    : 'The search for orbits stopped: reload the page to try again.');

  // The family of the chosen point for the current f, found afresh beside the page (the chosen one first, then
  // the other two when all three are shown; only the chosen one goes to the program); the smallest orbit, or the
  // one a link names, chosen once it has come.
  function family() {
    const p = point();
    faint = [];
    found = 0;
    shown = program && { f: program._page_f(), view: program._page_view(), zoom: program._page_zoom(),
      cx: program._page_cx(), cy: program._page_cy() };
    if (index.max !== '0') index.max = 0;
    if (index.value !== '0') index.value = 0;
    for (const el of [index, typed, show]) if (!el.disabled) el.disabled = true;
    if (!p || !program) {
      search.cancel();
      searching(false);
      return none('');
    }
    const f = shown.f, asked = all.checked ? [p, ...[1, 2, 3].filter((q) => q !== p)] : [p];
    none(`Finding the orbits about L${p}…`);
    searching(true, 0);
    let got = 0;
    const { zoom, cx, cy } = shown;
    search.ask(asked.map((q) => ({ f, p: q, n: count, zoom, cx, cy })), (answer, k) => {
      if (answer.failed) return searching(false), failed(answer.failed);
      got += answer.count;
      searching(k < asked.length - 1, got);
      faint.push(...curves(answer));
      if (!k) {
        take(answer, 0);
        found = program._page_takefamily(p, f, answer.count, answer.why);
        index.max = Math.max(0, found - 1);
        index.disabled = typed.disabled = show.disabled = !found;
        if (!found) return (want = null), none(`No orbit about L${p} at this f: ${why(answer.why)}.`);
        chosen = index.value = Math.min(want?.i || 0, found - 1);
        if (!want?.x0) want = null;
        figures();
      }
      // a link's x0 once all families are in (a new search would cut them short)
      if (want && k === asked.length - 1) return (typed.value = want.x0), (want = null), typedOrbit();
      paint();
    });
  }

  index.addEventListener('input', () => {
    chosen = Number(index.value);
    figures();
    paint();
  });
  function typedOrbit() {
    const text = typed.value.trim(), x0 = Number(text.replace(',', '.')), p = point(); // a decimal comma too
    if (!program || !found || text === '' || !Number.isFinite(x0))
      return say('x0 must be a number, such as one from the table.');
    none(`Finding the orbit of this family through x0 = ${quote(text)}…`);
    searching(true, 0);
    search.ask([{ f: shown.f, p, x0 }], (answer) => {
      searching(false);
      if (answer.failed) return failed(answer.failed);
      if (answer.count) take(answer, apart);
      const w = program._page_takeorbit(answer.count ? 0 : answer.why);
      if (w) return none(`No orbit of this family through x0 = ${quote(text)}: ${why(w)}.`);
      chosen = apart;
      figures();
      paint();
    });
  }
  show.addEventListener('click', typedOrbit);
  typed.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') typedOrbit();
  });
  for (const el of [...points, all]) el.addEventListener('change', () => ((want = null), family()));

  copy.addEventListener('click', () => {
    const csv = program.UTF8ToString(program._page_orbitcsv(chosen));
    // where the browser refuses (a frame without the clipboard, say), the CSV stands selected in a box to copy
    // by hand; a frame the policy denies it is not asked at all, which would only complain on the console
    const refused = () => {
      csvBox.value = csv;
      csvBox.hidden = false;
      csvBox.focus();
      csvBox.select();
      say('The browser refused to copy: the CSV stands selected in the box below the buttons, to copy by hand.');
    };
    const policy = document.featurePolicy;
    if (policy && !policy.allowsFeature('clipboard-write')) return refused();
    navigator.clipboard.writeText(csv).then(() => say('The orbit copied as CSV.'), refused);
  });
  fly.addEventListener('click', () => {
    const x0 = program._page_orbit(chosen, 0), vy0 = program._page_orbit(chosen, 1);
    document.getElementById('exact').dispatchEvent(
      new CustomEvent('release', { detail: { x: x0, y: 0, vx: 0, vy: vy0 } }));
  });

  // the link's point, all three or not, and the orbit by its number or x0
  linked.keep(() => {
    const w = want || (chosen === apart ? { x0: typed.value } : { i: chosen });
    return point() ? `&point=L${point()}${all.checked ? '&all=on' : ''}` +
      (w.x0 ? `&x0=${w.x0}` : w.i > 0 ? `&orbit=${w.i + 1}` : '') : '';
  }, (give) => {
    points[give('point')?.[1] || 0].checked = true;
    all.checked = give('all') === 'on';
    want = give('point') ? { i: (give('orbit') || 1) - 1, x0: give('x0') } : null;
    if (program) family();
  });

  running.on('start', (p) => {
    program = p;
    apart = p._page_maxorbits();
    family();
  });
  // a new f or view finds the families anew, to be drawn where the picture now shows them
  running.on('frame', ({ state }) => {
    if (shown && point() && (state.f !== shown.f || state.view !== shown.view || state.zoom !== shown.zoom ||
      state.cx !== shown.cx || state.cy !== shown.cy)) family();
  });
  running.on('end', () => {
    search.cancel();
    searching(false);
    program = null;
    found = 0;
    faint = [];
    none('');
  });
})();
