// The on-screen buttons: each sends the program the keydown of its key. Enter and Space leave the focus on the
// button, so a keyboard user keeps their place; a press with a pointer gives the keys back to the picture.
// Holding ← or → repeats like a held key: one step now, then after a pause one step per repeat tick.
'use strict';
(() => {
  const canvas = document.getElementById('tidalscope');
  const delay = 500, interval = 33; // ms, as a keyboard's auto-repeat
  let timer = 0;

  function send(key) {
    canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  }

  function stop() {
    clearTimeout(timer);
    clearInterval(timer);
    timer = 0;
  }

  for (const b of document.querySelectorAll('#touch button')) {
    const key = b.dataset.key;
    const repeats = b.hasAttribute('data-repeat');
    // the step a pointer press has already sent, so that the click which ends it sends no second one
    let pressed = false;
    if (repeats) {
      b.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        stop();
        b.setPointerCapture(e.pointerId);
        pressed = true;
        send(key);
        timer = setTimeout(() => {
          timer = setInterval(() => send(key), interval);
        }, delay);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(type, stop);
      // a long touch would otherwise open the menu of the page
      b.addEventListener('contextmenu', (e) => e.preventDefault());
    }
    b.addEventListener('click', (e) => {
      const byPointer = e.detail > 0;
      if (!(byPointer && pressed)) send(key);
      pressed = false;
      if (byPointer) canvas.focus({ preventScroll: true });
    });
  }
  running.on('end', stop);
})();
