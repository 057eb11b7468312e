// The mass fraction typed in a field or picked from a list of real systems. The program takes a typed value
// as the arrow keys would reach it, or refuses it; the field always shows f as the panel does.
'use strict';
{
  const field = document.getElementById('f-field');
  const message = document.getElementById('f-message');
  const presets = document.querySelectorAll('#systems button');

  let shown = ''; // what the page last wrote into the field
  let about = ''; // the f the message speaks of: once f is another, by a key say, the message goes

  const ftext = () => running.program.UTF8ToString(running.program._page_ftext());

  function say(text, refused = false) {
    message.textContent = text;
    about = running.program ? ftext() : '';
    field.setAttribute('aria-invalid', refused ? 'true' : 'false');
  }

  function refresh(text = ftext()) {
    field.value = shown = text;
  }

  // Typed text to a number: a decimal comma is taken as a point; blanks around it are ignored.
  function take(text) {
    const typed = text.trim().replace(',', '.');
    const v = typed === '' ? NaN : Number(typed);
    const was = ftext();
    if (typed === '') say(`Type a mass fraction from 0.001 to 0.500; f stays ${was}.`, true);
    else if (Number.isNaN(v)) say(`${quote(text.trim())} is not a number; f stays ${was}.`, true);
    else if (running.program._page_setf(v) !== 1) say(`${quote(typed)} lies outside 0.001 to 0.500; f stays ${was}.`, true);
    else {
      const now = ftext();
      say(Number(now) === v ? '' : `${quote(typed)} lies between two steps of 0.001: f is now ${now}.`);
    }
    refresh();
  }

  // Enter or leaving the field commits the text; single keystrokes change nothing.
  field.addEventListener('change', () => {
    if (running.program) take(field.value);
  });
  for (const b of presets) {
    b.addEventListener('click', () => {
      if (running.program) take(b.dataset.f);
    });
  }
  // Text the user is still typing is left alone; otherwise the field follows the keys.
  running.on('frame', ({ state, changed }) => {
    if (changed.f && (document.activeElement !== field || field.value === shown)) refresh(state.ftext);
    if (changed.f && message.textContent && state.ftext !== about) say('');
  });

  function enable(yes) {
    field.disabled = !yes;
    for (const b of presets) b.disabled = !yes;
  }
  running.on('start', () => {
    enable(true);
    say('');
    refresh();
  });
  running.on('end', () => enable(false));
}
