// Starts the program on the canvas, shows its key help, sends the keys of the on-screen buttons, and offers a
// fresh start once the program has quit (a page cannot close its own tab).
'use strict';
const canvas = document.getElementById('tidalscope');
const help = document.getElementById('help');
const ended = document.getElementById('ended');
const restart = document.getElementById('restart');
const buttons = document.querySelectorAll('#touch button');

// exit() leaves the program's stack by throwing; when the program has ended that way, it is no error.
addEventListener('error', (e) => {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
});

function showEnded(yes) {
  ended.hidden = !yes;
  canvas.classList.toggle('ended', yes);
  for (const b of buttons) b.disabled = yes;
}

function start() {
  help.textContent = '';
  showEnded(false);
  canvas.focus();
  // the running program stays reachable from the console (and the benchmark): tidalscope._tidalscope_frame()
  createTidalscope({
    print(line) {
      console.log(line);
      help.textContent += line + '\n';
    },
    onExit() {
      showEnded(true);
      restart.focus();
    },
  }).then((program) => {
    window.tidalscope = program;
  }, (err) => {
    help.textContent = 'Tidalscope could not start: ' + err;
  });
}

// A button press is the same keydown the keyboard gives, sent to the canvas; the focus goes back there so the
// keyboard keeps working after a click.
for (const b of buttons) {
  b.addEventListener('click', () => {
    const key = b.dataset.key;
    canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    canvas.focus({ preventScroll: true });
  });
}
restart.addEventListener('click', start);
start();
