// The state in the address: #f=0.012&view=2&labels=off, kept current as the picture changes (without a
// history entry per key), and opened when the page is opened with it or the fragment changes. A part left out
// keeps its start value; a link with any bad part is named in a message and the start state shown instead.
// Quitting keeps the address and the link: Start again opens the state the program ended in.
'use strict';
{
  const link = document.getElementById('link');
  const message = document.getElementById('link-message');

  let first = null; // the settings the program starts with, read from it: [f, view, labels]
  let writable = true; // false where the page may not change its address (some sandboxed frames)
  let kept = ''; // the state the address last named, for Start again where the address cannot hold it

  const now = () => {
    const program = running.program;
    const labels = program._page_labels() === 1 ? 'on' : 'off';
    return `#f=${program.UTF8ToString(program._page_ftext())}&view=${program._page_view()}&labels=${labels}`;
  };

  function address(hash) {
    if (!writable) return;
    try {
      history.replaceState(history.state, '', hash || location.pathname + location.search);
    } catch (err) {
      writable = false;
      message.textContent = `The address cannot follow the picture here (${err.message}); the link below does.`;
    }
  }

  // The parts of a fragment as the program's settings, and the parts that could not be read, in words.
  function parse(hash) {
    const want = {}, bad = [];
    for (const part of hash.replace(/^#/, '').split('&')) {
      if (part === '') continue;
      const eq = part.indexOf('=');
      const name = eq < 0 ? part : part.slice(0, eq), value = eq < 0 ? null : part.slice(eq + 1);
      if (name in want) bad.push(`"${part}" gives ${name} a second time`);
      else if (name === 'f' && /^(\d+\.?\d*|\.\d+)$/.test(value)) want.f = [Number(value), part];
      else if (name === 'f') bad.push(`"${part}" is not a mass fraction such as f=0.012`);
      else if (name === 'view' && /^\d+$/.test(value)) want.view = [Number(value), part];
      else if (name === 'view') bad.push(`"${part}" is not view=1 or view=2`);
      else if (name === 'labels' && (value === 'on' || value === 'off')) want.labels = [value === 'on' ? 1 : 0, part];
      else if (name === 'labels') bad.push(`"${part}" is not labels=on or labels=off`);
      else bad.push(`"${part}" is no part of a link here (f, view and labels are)`);
    }
    return { want, bad };
  }

  // Every setting from the link or, left out, its start value; the program refuses what lies out of range.
  function open(hash) {
    let text = hash;
    try {
      text = decodeURIComponent(hash);
    } catch {
      // left as it stands; its parts are named below
    }
    const { want, bad } = parse(text);
    const program = running.program;
    if (bad.length === 0) {
      const [f, view, labels] = [want.f?.[0] ?? first[0], want.view?.[0] ?? first[1], want.labels?.[0] ?? first[2]];
      if (program._page_setf(f) !== 1) bad.push(`"${want.f[1]}" lies outside 0.001 to 0.500`);
      if (program._page_setview(view) !== 1) bad.push(`"${want.view[1]}" is not view=1 or view=2`);
      program._page_setlabels(labels);
    }
    if (bad.length > 0) {
      program._page_setf(first[0]), program._page_setview(first[1]), program._page_setlabels(first[2]);
      message.textContent = `The link could not be opened: ${bad.join('; ')}. The start state is shown instead.`;
    } else if (writable) message.textContent = '';
  }

  function follow() {
    const hash = now();
    kept = hash;
    link.href = hash;
    link.textContent = location.href.replace(/#.*$/, '') + hash;
    if (location.hash !== hash) address(hash);
  }

  running.on('frame', follow);
  addEventListener('hashchange', () => {
    if (running.program) open(location.hash);
  });
  running.on('start', (program) => {
    first = [program._page_f(), program._page_view(), program._page_labels()];
    if (writable) message.textContent = '';
    open(writable || !kept ? location.hash : kept);
  });
}
