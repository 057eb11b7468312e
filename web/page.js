// Starts the program (program.js holds it) once the browser can run it and says over the picture what is
// happening (loading, or why it cannot run and what to do about it), and offers a fresh start once the program
// has quit (a page cannot close its own tab). Loaded last, when every other script has registered.
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const status = document.getElementById('status');
  const help = document.getElementById('help');
  const ended = document.getElementById('ended');
  const restart = document.getElementById('restart');
  const buttons = document.querySelectorAll('#touch button');

  const fileMissing = 'Tidalscope could not be loaded: its program file, tidalscope.js, did not arrive. Keep all ' +
    'the files of the site together beside index.html, on the server or on disk, then reload the page.';
  const noWebAssembly = 'Tidalscope cannot run in this browser: it lacks WebAssembly, or has it turned off. ' +
    'Open the page in a current browser with WebAssembly allowed.';
  const policyForbids = "Tidalscope cannot run here: this site's security policy forbids WebAssembly. Whoever " +
    "hosts the page can allow it by adding 'wasm-unsafe-eval' to script-src in the Content-Security-Policy.";
  // The program's help speaks of the desktop's window; a page ends the program instead, and says so. The
  // console keeps the program's own lines.
  const closes = 'Press ESC key to close the window';
  const ends = 'Press Escape, Q or q to end the program';
  const didNotStart = 'Tidalscope could not start in this browser. Reload the page; if it fails again, open it ' +
    'in another browser.';

  // A policy without 'wasm-unsafe-eval' refuses even the smallest module, the 8 bytes of an empty one.
  function compileAllowed() {
    try {
      new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
      return true;
    } catch (e) {
      return false;
    }
  }

  // What keeps the program from running here, in words the reader can act on; null when nothing does.
  function obstacle() {
    if (typeof createTidalscope !== 'function' || typeof tidalscopeWasm !== 'string') return fileMissing;
    if (typeof WebAssembly !== 'object') return noWebAssembly;
    if (!compileAllowed()) return policyForbids;
    return null;
  }

  // A page inside another one (a course's frame) is a guest: it takes no focus until the reader gives it one,
  // by a click or Tab. Reading window.top can throw in some embeddings; then the page is a guest too.
  function topLevel() {
    try {
      return window.top === window;
    } catch (e) {
      return false;
    }
  }

  function showStatus(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
    status.hidden = false;
  }

  function enableButtons(yes) {
    for (const b of buttons) b.disabled = !yes;
  }

  function showEnded(yes) {
    ended.hidden = !yes;
    canvas.classList.toggle('ended', yes);
  }

  function start(takeFocus) {
    help.textContent = '';
    showEnded(false);
    if (takeFocus) canvas.focus({ preventScroll: true });
    running.start((line) => {
      console.log(line);
      help.textContent += (line === closes ? ends : line) + '\n';
    }).catch(() => showStatus(didNotStart, true));
  }

  running.on('start', () => enableButtons(true));
  running.on('frame', () => {
    if (!status.hidden) status.hidden = true;
  });
  running.on('end', () => {
    enableButtons(false);
    showEnded(true);
    restart.focus();
  });

  function boot() {
    const why = obstacle();
    if (why) showStatus(why, true);
    else start(topLevel());
  }

  // Offline after the first visit, reloads included, where a service worker may be had: over HTTP(S), and not
  // in a sandboxed frame, whose opaque origin refuses even the look at navigator.serviceWorker. Without one the
  // page works the same while online.
  function keepForOffline() {
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
    try {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    } catch (e) {
      // no service worker here
    }
  }

  // Start again is a press inside the page, so the picture may take the keys back.
  restart.addEventListener('click', () => {
    showStatus('Starting Tidalscope\u2026', false);
    start(true);
  });
  boot();
  addEventListener('load', keepForOffline);
}
