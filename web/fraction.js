// The mass fraction typed in a field or picked from a list of real systems. The program takes a typed value
// as the arrow keys would reach it, or refuses it; the field always shows f as the panel does.
'use strict';
{
  const field = document.getElementById('f-field');
  const message = document.getElementById('f-message');
  const presets = document.querySelectorAll('#systems button');

  let program = null;
  let shown = ''; // what the page last wrote into the field

  const ftext = () => program.UTF8ToString(program._page_ftext());

  function say(text, refused = false) {
    message.textContent = text;
    field.setAttribute('aria-invalid', refused ? 'true' : 'false');
  }

  function refresh() {
    field.value = shown = ftext();
  }

  // Typed text to a number: a decimal comma is taken as a point; blanks around it are ignored.
  function take(text) {
    const typed = text.trim().replace(',', '.');
    const v = typed === '' ? NaN : Number(typed);
    const was = ftext();
    if (typed === '') say(`Type a mass fraction from 0.001 to 0.500; f stays ${was}.`, true);
    else if (Number.isNaN(v)) say(`"${text.trim()}" is not a number; f stays ${was}.`, true);
    else if (program._page_setf(v) !== 1) say(`${typed} lies outside 0.001 to 0.500; f stays ${was}.`, true);
    else {
      const now = ftext();
      say(Number(now) === v ? '' : `${typed} lies between two steps of 0.001: f is now ${now}.`);
    }
    refresh();
  }

  // Enter or leaving the field commits the text; single keystrokes change nothing.
  field.addEventListener('change', () => {
    if (program) take(field.value);
  });
  for (const b of presets) {
    b.addEventListener('click', () => {
      if (program) take(b.dataset.f);
    });
  }
  // Text the user is still typing is left alone; otherwise the field follows the keys.
  document.getElementById('tidalscope').addEventListener('frame', () => {
    if (program && (document.activeElement !== field || field.value === shown)) refresh();
  });

  function running(yes) {
    field.disabled = !yes;
    for (const b of presets) b.disabled = !yes;
  }
  document.addEventListener('tidalscope:start', (e) => {
    program = e.detail;
    running(true);
    say('');
    refresh();
  });
  document.addEventListener('tidalscope:end', () => {
    program = null;
    running(false);
  });
}
