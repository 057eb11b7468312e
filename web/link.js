// The state in the address: #f=0.012&view=2&labels=off, with a closer view &zoom=8&cx=0.988&cy=0 (the
// magnification and the world point at the plot's centre; left out, the whole picture), kept current as the picture changes (without a
// history entry per key), and opened when the page is opened with it or the fragment changes. A part left out
// keeps its start value; a link with any bad part is named in a message and the start state shown instead. A
// link is untrusted text: it is read in time linear in its length, up to 2000 characters, and quoted in short.
// Quitting keeps the address and the link: Start again opens the state the program ended in.
'use strict';
// The parts other scripts hold (orbits, region): linked.keep(get, set), get() giving them ('&c=3.2'), set(give)
// taking a link's (give(name): the text, or undefined); linked.changed() when they change.
const linked = { parts: [], keep: (get, set) => linked.parts.push({ get, set }), changed() {} };
{
  const link = document.getElementById('link');
  const message = document.getElementById('link-message');

  let first = null; // the settings the program starts with, read from it: [f, view, labels]
  let writable = true; // false where the page may not change its address (some sandboxed frames)
  let kept = ''; // the state last shown, which the address names once written, for Start again where the
  // address cannot hold it
  // Writing the address costs the browser more than a frame (and it looks at the icon again), so a program's
  // first state is written at once and a change once the state has rested a quarter second.
  const writeKept = () => location.hash !== kept && address(kept);
  const later = running.rested(250, writeKept);

  // the closer view's numbers as JavaScript writes them, which read back to the same doubles
  const closer = (s) => s.zoom === 1 && s.cx === 0 && s.cy === 0 ? '' : `&zoom=${s.zoom}&cx=${s.cx}&cy=${s.cy}`;
  const now = (state) => `#f=${state.ftext}&view=${state.view}&labels=${state.labels === 1 ? 'on' : 'off'}` +
    closer(state) + linked.parts.map((p) => p.get()).join('');

  function address(hash) {
    if (!writable) return;
    try {
      history.replaceState(history.state, '', hash || location.pathname + location.search);
    } catch (err) {
      writable = false;
      message.textContent = `The address cannot follow the picture here (${err.message}); the link below does.`;
    }
  }

  const longest = 2000; // characters of a fragment that are read at all: a longer one is refused whole
  const named = 3; // bad parts a message names (each quoted short by quote.js); the rest are counted

  // Digits with at most one point among them (0.012, .5, 3.), read a character at a time, so a long text
  // costs no more than its length.
  function decimal(text) {
    let digits = 0, points = 0;
    for (const c of text) {
      if (c >= '0' && c <= '9') digits++;
      else if (c === '.') points++;
      else return false;
    }
    return digits > 0 && points <= 1;
  }

  // The other scripts' parts: what each may be, in words. A number as the page writes one, in one pass.
  const is = (re) => (v) => re.test(v), on = [is(/^(on|off)$/), 'on or off'];
  const number = [(v) => /^-?(\d+(\.\d*)?|\.\d+)(e[+-]?\d+)?$/.test(v) && isFinite(v), 'a number'];
  const kinds = {
    point: [is(/^L[123]$/), 'point=L1, L2 or L3'], orbit: [is(/^([1-9]|[1-3]\d|40)$/), 'orbit=1 to 40'], x0: number,
    all: on, c: number, shade: on, zoom: number, cx: number, cy: number,
  };
  const kind = (name) => Object.hasOwn(kinds, name) && kinds[name];

  // The parts of a fragment as the program's settings (by name: f, view, labels), and the parts that could not
  // be read, in words.
  function parse(text) {
    const want = new Map(), bad = [];
    for (const part of text.split('&')) {
      if (part === '') continue;
      const eq = part.indexOf('=');
      const name = eq < 0 ? part : part.slice(0, eq), value = eq < 0 ? null : part.slice(eq + 1);
      if (want.has(name)) bad.push(`${quote(part)} gives ${name} a second time`);
      else if (name === 'f' && value !== null && decimal(value)) want.set('f', [Number(value), part]);
      else if (name === 'f') bad.push(`${quote(part)} is not a mass fraction such as f=0.012`);
      else if (name === 'view' && (value === '1' || value === '2')) want.set('view', [Number(value), part]);
      else if (name === 'view') bad.push(`${quote(part)} is not view=1 or view=2`);
      else if (name === 'labels' && (value === 'on' || value === 'off'))
        want.set('labels', [value === 'on' ? 1 : 0, part]);
      else if (name === 'labels') bad.push(`${quote(part)} is not labels=on or labels=off`);
      else if (kind(name) && value !== null && kind(name)[0](value)) want.set(name, [value, part]);
      else if (kind(name)) bad.push(`${quote(part)} is not ${kind(name)[1]}`);
      else bad.push(`${quote(part)} is no part of a link here (f, view, labels, ${Object.keys(kinds).join(', ')} are)`);
    }
    return { want, bad };
  }

  // The settings a fragment gives and the parts that could not be read; a fragment too long to read is refused
  // whole, before any of it is decoded.
  function read(hash) {
    const raw = hash.startsWith('#') ? hash.slice(1) : hash;
    if (raw.length > longest)
      return { want: new Map(), bad: [`it is ${raw.length} characters long, more than the ${longest} a link may be`] };
    try {
      return parse(decodeURIComponent(raw));
    } catch {
      return parse(raw); // left as it stands; its parts are named
    }
  }

  // Every setting from the link or, left out, its start value; the program refuses what lies out of range.
  function open(hash) {
    const { want, bad } = read(hash);
    const program = running.program;
    if (bad.length === 0) {
      const [f, view, labels] = ['f', 'view', 'labels'].map((name, i) => want.get(name)?.[0] ?? first[i]);
      if (program._page_setf(f) !== 1) bad.push(`${quote(want.get('f')[1])} lies outside 0.001 to 0.500`);
      if (program._page_setview(view) !== 1) bad.push(`${quote(want.get('view')[1])} is not view=1 or view=2`);
      program._page_setlabels(labels);
      const given = ['zoom', 'cx', 'cy'].filter((name) => want.has(name));
      const [zoom, cx, cy] = ['zoom', 'cx', 'cy'].map((name, i) => Number(want.get(name)?.[0] ?? [1, 0, 0][i]));
      if (program._page_setzoom(zoom, cx, cy) !== 1)
        bad.push(`${quote(given.map((name) => want.get(name)[1]).join('&'))} is no closer view (zoom 1 to ` +
          `${program._page_maxzoom()}, cx and cy within the picture, -1.5 to 1.5)`);
    }
    for (const p of linked.parts) p.set((name) => (bad.length ? undefined : want.get(name)?.[0]));
    if (bad.length > 0) {
      program._page_setf(first[0]), program._page_setview(first[1]), program._page_setlabels(first[2]);
      program._page_setzoom(1, 0, 0);
      const more = bad.length > named ? `; and ${bad.length - named} more` : '';
      message.textContent = `The link could not be opened: ${bad.slice(0, named).join('; ')}${more}. ` +
        'The start state is shown instead.';
    } else if (writable) message.textContent = '';
  }

  // a part of another script changed: the address and the link follow, as after a frame
  linked.changed = () => {
    const state = running.state; // null until a program's first frame and once it has ended
    if (!state || now(state) === kept) return;
    follow({ state, changed: { any: true } });
    show({ state, changed: { any: true } });
  };

  // the address follows a frame that changed the state
  function follow({ n, state, changed }) {
    if (!changed.any) return;
    kept = now(state);
    if (n === 1) writeKept();
    else later.poke();
  }

  // and so does the link, once in sight
  function show({ state, changed }) {
    if (!changed.any) return;
    const hash = now(state);
    link.href = hash;
    link.textContent = location.href.replace(/#.*$/, '') + hash;
  }

  running.on('frame', follow);
  running.seen(document.getElementById('share'), show);
  // the address names the state the program ended in
  running.on('end', () => later.now());
  // the fragment navigated to, not the address now: an address written since (the state's, a quarter second
  // late) must not stand in for what the user typed
  addEventListener('hashchange', (e) => {
    if (running.program) open(new URL(e.newURL).hash);
  });
  running.on('start', (program) => {
    first = [program._page_f(), program._page_view(), program._page_labels()];
    if (writable) message.textContent = '';
    open(writable || !kept ? location.hash : kept);
  });
}
