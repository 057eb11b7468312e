// The panel as text beside the picture: f, the view, the labels switch and the coordinates of the masses and
// L1-L4, as the program formats them, renewed with a frame that changed them (out of sight, once it comes
// into sight or the state rests). The picture's name tells the same state, and a polite announcement says it
// once the changes have settled, so a held key does not flood a screen reader.
'use strict';
(() => {
  const canvas = document.getElementById('tidalscope');
  const ftext = document.getElementById('panel-f');
  const view = document.getElementById('panel-view');
  const labels = document.getElementById('panel-labels');
  const rows = document.querySelectorAll('#panel-points tbody tr');
  const announce = document.getElementById('announce');
  const name = 'Contour plot of the effective potential';
  const views = { 1: 'normal contours', 2: 'Lagrangian points' };
  let said = '', latest = '';
  // the state is announced once no frame has changed it for half a second
  const settled = running.rested(500, () => latest !== said && tell(latest, true));

  function put(el, text) {
    if (el.textContent !== text) el.textContent = text;
  }

  const words = (now) => [now.ftext, views[now.view], now.labels ? 'shown' : 'hidden'];

  // the panel's text, renewed while in sight or once it catches up
  function show({ state: now, changed }) {
    if (!changed.any) return;
    const program = running.program;
    const [f, v, shown] = words(now);
    put(ftext, f);
    put(view, v);
    put(labels, shown);
    if (changed.f) rows.forEach((tr, i) => {
      // a row as the panel draws it: the name, x and y, apart by blanks
      const [point, x, y] = program.UTF8ToString(program._page_row(i)).trim().split(/ +/);
      const cells = tr.children;
      put(cells[0], point.replace(/:$/, ''));
      put(cells[1], x);
      put(cells[2], y);
    });
  }

  // the picture's name and the announcement follow every frame that changed the state
  function follow({ state: now, changed }) {
    if (!changed.any) return;
    const [f, v, shown] = words(now);
    latest = `f = ${f}, ${v}, labels ${shown}`;
    if (!said) tell(latest, false); // the first picture is named at once; the key help announces the start
    else settled.poke();
  }

  function tell(state, aloud) {
    said = state;
    canvas.setAttribute('aria-label', `${name}, ${state}`);
    if (aloud) announce.textContent = state;
  }

  running.on('frame', follow);
  running.seen(document.getElementById('panel'), show);
  running.on('end', () => settled.cancel());
})();
