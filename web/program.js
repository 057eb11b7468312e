// The running program, held in one place, and the three moments the page's other scripts follow: start (the
// program answers the page's questions from now on), frame (it has drawn a frame) and end (it has quit and
// answers no more). The page's one state is read here once a frame, { f, ftext, view, labels } as the frame
// shows it with the closer view (zoom, cx, cy), and each frame's handlers hear { n, state, changed }: the
// frame's number from 1, that state and which of f, view, labels and zoom (the closer view) it changed (any:
// one of them), so each part of the page is renewed only when
// its own inputs changed. Each script registers with running.on() and asks running.program, null while
// no program runs; none of them wires itself to the runtime or minds the order the scripts load in. The same
// moments reach the document as the events 'tidalscope:start' (detail: the program) and 'tidalscope:end', and
// the canvas's own 'frame', for whoever watches from outside (the tests, the benchmarks). A part that may lie
// out of sight registers with running.seen() instead, so a held key costs only what shows. running.bytes()
// gives the program's WebAssembly, for the searches' worker.
'use strict';
const running = (() => {
  const canvas = document.getElementById('tidalscope');
  const heard = { start: [], frame: [], end: [] };
  let program = null;
  let state = null; // what the last frame showed, null before the first frame of a program
  let wasm = null; // a promise of the program's WebAssembly, unpacked once from tidalscope.js
  const behind = new Set(); // the catch-ups of the parts out of sight that missed a change
  let waiting = []; // the resolves of settled(), called once nothing is behind
  // the parts out of sight catch up once no frame has changed the state for 150 ms
  const catchups = rested(150, () => behind.forEach((catchup) => catchup()));

  function tell(moment, arg) {
    for (const fn of heard[moment]) fn(arg);
  }

  // exit() leaves the program's stack by throwing; when the program has ended that way, it is no error.
  addEventListener('error', (e) => {
    if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  });

  canvas.addEventListener('frame', (e) => {
    if (!program) return;
    const now = { f: program._page_f(), ftext: program.UTF8ToString(program._page_ftext()), view: program._page_view(),
      labels: program._page_labels(), zoom: program._page_zoom(), cx: program._page_cx(), cy: program._page_cy() };
    const was = state || {};
    const changed = { f: now.f !== was.f, view: now.view !== was.view, labels: now.labels !== was.labels,
      zoom: now.zoom !== was.zoom || now.cx !== was.cx || now.cy !== was.cy };
    changed.any = changed.f || changed.view || changed.labels || changed.zoom;
    state = now;
    tell('frame', { n: e.detail, state, changed });
  });

  // fn for each start (with the program; at once if one runs already), frame (with { n, state, changed }) or
  // end.
  function on(moment, fn) {
    heard[moment].push(fn);
    if (moment === 'start' && program) fn(program);
  }

  // fn once ms have passed since the latest poke(). A held key pokes every frame: one timer, set again only
  // when it fires early, costs less than clearing and setting one each time. cancel() drops the call, now()
  // makes it at once if one is due.
  function rested(ms, fn) {
    let timer = 0, due = 0;
    const fire = () => {
      const wait = due - performance.now();
      if (wait > 0) return void (timer = setTimeout(fire, wait));
      timer = 0;
      fn();
    };
    const cancel = () => {
      clearTimeout(timer);
      timer = 0;
    };
    return {
      poke() {
        due = performance.now() + ms;
        if (!timer) timer = setTimeout(fire, ms);
      },
      cancel,
      now() {
        if (!timer) return;
        cancel();
        fn();
      },
    };
  }

  // fn for each frame while el shows on the screen; the frames it misses out of sight are gathered into one
  // (the changes of them all) for fn once el comes into sight or the state has rested.
  function seen(el, fn) {
    let inSight = true, missed = null;
    const catchup = () => {
      behind.delete(catchup);
      const arg = missed;
      missed = null;
      if (arg && program) fn(arg);
      if (!behind.size) waiting.splice(0).forEach((resolve) => resolve());
    };
    new IntersectionObserver((entries) => {
      inSight = entries[entries.length - 1].isIntersecting;
      if (inSight && missed) catchup();
    }).observe(el);
    on('frame', (arg) => {
      if (inSight) return void fn(arg);
      if (!arg.changed.any) return;
      const was = missed ? missed.changed : {};
      const changed = {};
      for (const k of ['f', 'view', 'labels', 'zoom', 'any']) changed[k] = arg.changed[k] || !!was[k];
      missed = { ...arg, changed };
      behind.add(catchup);
      catchups.poke();
    });
    on('end', catchup);
  }

  // The program's WebAssembly: tidalscope.js carries it gzip-compressed, in base64, which a server's own gzip
  // leaves about as small as the bytes themselves compressed (base64 of the bytes alone compresses to a third
  // more). The browser unpacks it without fetching anything. Resolves to the bytes.
  function bytes() {
    wasm = wasm || Promise.resolve().then(() => {
      const packed = Uint8Array.from(atob(tidalscopeWasm), (c) => c.charCodeAt(0));
      const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer();
    }).then((b) => new Uint8Array(b));
    return wasm;
  }

  // Starts a fresh program, handing each line it prints to print; resolves to the program once it runs and
  // rejects when the browser could not start it. The runtime puts its own words on the console.
  function start(print) {
    return bytes().then((wasmBinary) => createTidalscope({
      wasmBinary,
      print,
      onExit() {
        program = null;
        state = null;
        tell('end');
        document.dispatchEvent(new CustomEvent('tidalscope:end'));
      },
    })).then((p) => {
      program = p;
      // the running program stays reachable from the console (and the benchmark): tidalscope._tidalscope_frame()
      window.tidalscope = p;
      tell('start', p);
      document.dispatchEvent(new CustomEvent('tidalscope:start', { detail: p }));
      return p;
    });
  }

  return {
    bytes,
    get program() {
      return program;
    },
    // the state the last frame showed, or null
    get state() {
      return state;
    },
    on,
    rested,
    seen,
    // resolves once every part out of sight has caught up
    settled() {
      return new Promise((resolve) => (behind.size ? waiting.push(resolve) : resolve()));
    },
    start,
  };
})();
