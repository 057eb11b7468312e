// The exact form: a point (x, y) and a velocity (vx, vy) typed as numbers, in units of the separation (per
// time unit), so that the keyboard alone can read U there or release a body there, and a teacher can repeat a
// release exactly. This file only reads the numbers and says what is wrong with them; readout.js reads at the
// point and body.js releases there, hearing of it through the form's events 'read' and 'release' (detail:
// { x, y, vx, vy }).
'use strict';
{
  const form = document.getElementById('exact');
  const message = document.getElementById('exact-message');
  const names = ['x', 'y', 'vx', 'vy'];
  const fields = names.map((n) => document.getElementById('exact-' + n));
  const read = document.getElementById('exact-read');
  const release = document.getElementById('exact-release');

  // The four numbers, or null when one is not a number (a decimal comma is read as a point, blanks around a
  // number are ignored); the field at fault is marked and named.
  function numbers() {
    const got = {};
    for (const [k, field] of fields.entries()) {
      const typed = field.value.trim().replace(',', '.');
      const v = typed === '' ? NaN : Number(typed);
      field.setAttribute('aria-invalid', Number.isFinite(v) ? 'false' : 'true');
      if (!Number.isFinite(v)) {
        message.textContent = `${names[k]}: type a number, such as 0.5 or -1.2.`;
        return null;
      }
      got[names[k]] = v;
    }
    message.textContent = '';
    return got;
  }

  function send(type) {
    const detail = running.program && numbers();
    if (detail) form.dispatchEvent(new CustomEvent(type, { detail }));
  }

  form.addEventListener('submit', (e) => {
    e.preventDefault();
    send('read');
  });
  read.addEventListener('click', () => send('read'));
  release.addEventListener('click', () => send('release'));
  running.on('start', () => (read.disabled = release.disabled = false));
  running.on('end', () => (read.disabled = release.disabled = true));
}
