// Bodies in motion over the picture: where the switch beside the picture says a press releases, a click
// inside the plot frame releases a body at rest and a drag gives it a velocity; a finger held still reads
// (readout.js) and never releases. The exact form (exact.js) releases at a typed point. The program moves
// them and traces their zero-velocity curves; this file draws what it answers on two layers (layers.js):
// paths and curves, and the marks that move above them; and lists each body's t, C and drift of C.
'use strict';
(() => {
  const picture = document.getElementById('tidalscope');
  const layer = layers.layer('body-layer');
  const keep = layer.getContext('2d');
  const over = layers.layer('body-marks');
  const draw = over.getContext('2d');
  const pause = document.getElementById('body-pause');
  const clear = document.getElementById('body-clear');
  const speed = document.getElementById('body-speed');
  const speedShown = document.getElementById('body-speed-value');
  const table = document.getElementById('body-table');
  const rows = table.querySelector('tbody');
  const status = document.getElementById('body-status');

  const colours = ['#ff55ff', '#ff9933', '#ff7f7f', '#b48cff']; // one for each place
  const substeps = 4; // points of the path per animation frame, so fast passes stay smooth
  const still = 3; // a drag shorter than this many pixels is a click: the body starts at rest
  const slop = 10; // CSS pixels a resting finger may wander and still be holding
  const press = document.querySelectorAll('#press input');
  const stage = picture.parentElement;

  let program = null; // running.program, kept at hand as it is asked many times a frame
  let shown = null; // f and view the bodies were released in
  let clock = 0; // the bodies' clock, in time units
  let paused = false;
  let last = 0; // the page's time of the last animation frame that moved the bodies, 0 if none
  let request = 0;
  let written = 0; // the page's time the figures were last written
  let drag = null; // { id, x, y, px, py } in canvas pixels while the pointer is down in the frame
  let holding = 0; // the timer that turns a resting finger's press into a reading, 0 if none
  let marked = []; // the boxes drawn on the marks, cleared before the next marks are drawn
  let named = 0; // bodies released since the clear, which names the next one
  const bodies = []; // by the program's place: the body's colour, last point drawn and its row of text

  // Shown only while they hold a body or a drag's arrow: even empty, these two cost 0.6 ms of each commit.
  function showLayer() {
    const on = bodies.length > 0 || drag !== null;
    for (const c of [layer, over]) layers.show(c, on);
  }

  // Draws only inside the plot frame, from now on or while fn draws: the paths keep the clip, the marks
  // clip the dots alone (a drag's arrow may leave the frame).
  function clip(ctx, fn) {
    ctx.save();
    layers.clip(ctx);
    if (!fn) return;
    fn();
    ctx.restore();
  }

  function say(text) {
    status.textContent = text;
  }

  function buttons() {
    pause.disabled = clear.disabled = bodies.length === 0;
    pause.textContent = paused ? 'Resume' : 'Pause';
    table.hidden = bodies.length === 0;
  }

  // Forgets every body: the program's, the drawing and the text.
  function forget(why) {
    if (program) program._page_clear();
    bodies.length = 0;
    named = 0;
    clock = 0;
    letGo();
    keep.clearRect(0, 0, layer.width, layer.height);
    draw.clearRect(0, 0, over.width, over.height);
    marked = [];
    rows.replaceChildren();
    showLayer();
    buttons();
    say(why);
  }

  function arrow(x0, y0, x1, y1) {
    const a = Math.atan2(y1 - y0, x1 - x0), head = 10;
    draw.strokeStyle = draw.fillStyle = '#ffffff';
    draw.lineWidth = 2;
    draw.beginPath();
    draw.moveTo(x0, y0);
    draw.lineTo(x1, y1);
    draw.stroke();
    draw.beginPath();
    draw.moveTo(x1, y1);
    draw.lineTo(x1 - head * Math.cos(a - 0.4), y1 - head * Math.sin(a - 0.4));
    draw.lineTo(x1 - head * Math.cos(a + 0.4), y1 - head * Math.sin(a + 0.4));
    draw.fill();
  }

  // The marks over the paths: each body as a dot, and the drag's arrow. Only the boxes drawn last time are
  // cleared: clearing the whole canvas would cost more than all the rest.
  function paint() {
    showLayer();
    for (const [x, y, w, h] of marked) draw.clearRect(x, y, w, h);
    marked = [];
    clip(draw, () => {
      for (const b of bodies) {
        draw.fillStyle = b.colour;
        draw.beginPath();
        draw.arc(b.x, b.y, 3.5, 0, 2 * Math.PI);
        draw.fill();
        marked.push([b.x - 5, b.y - 5, 10, 10]);
      }
    });
    if (drag && Math.hypot(drag.px - drag.x, drag.py - drag.y) >= still) {
      arrow(drag.x, drag.y, drag.px, drag.py);
      const m = 12; // the head and the line's width
      marked.push([Math.min(drag.x, drag.px) - m, Math.min(drag.y, drag.py) - m,
        Math.abs(drag.px - drag.x) + 2 * m, Math.abs(drag.py - drag.y) + 2 * m]);
    }
  }

  function cell(row, name, label) {
    const td = document.createElement(row.children.length ? 'td' : 'th');
    td.className = name;
    if (label) td.textContent = label;
    row.append(td);
    return td;
  }

  // A figure in plain decimals; a dash for no figure (not a number) or one too large for plain decimals.
  const decimals = (v, places) => (Math.abs(v) < 1e21 ? v.toFixed(places) : '\u2013');
  // A drift to its first two digits that are not 0, and no fewer than 4 places.
  const small = (d) =>
    decimals(d, d === 0 ? 0 : Math.min(100, Math.max(4, 1 - Math.floor(Math.log10(Math.abs(d))))));

  // Each body's figures as the program gives them: t, C to 4 decimals, the drift of C and the state.
  function text() {
    bodies.forEach((b, i) => {
      const t = program._page_bodyt(i).toFixed(2), c = decimals(program._page_bodyjacobi(i), 4);
      const drift = small(program._page_bodydrift(i));
      const state = program._page_bodymoving(i) && paused
        ? 'paused' : program.UTF8ToString(program._page_bodystate(i));
      for (const [td, s] of [[b.t, t], [b.c, c], [b.drift, drift], [b.state, state]])
        if (td.textContent !== s) td.textContent = s;
    });
  }

  const moving = () => bodies.some((b, i) => program._page_bodymoving(i));

  function go() {
    if (!request && program && !paused && moving()) request = requestAnimationFrame(tick);
  }

  // One animation frame: the clock moves on by the speed times the time since the last frame (at most 0.1 s,
  // so a hidden tab does not jump); each path grows by the points the program gives on the way.
  function tick(now) {
    request = 0;
    if (!program || paused) return void (last = 0);
    const t1 = clock + (last ? Math.min(now - last, 100) / 1000 : 0) * Number(speed.value);
    last = now;
    keep.lineWidth = 2;
    const paths = bodies.map((b) => {
      const path = new Path2D();
      path.moveTo(b.x, b.y);
      return path;
    });
    for (let k = 1; k <= substeps; k++) {
      program._page_advance(k === substeps ? t1 : clock + (t1 - clock) * k / substeps);
      bodies.forEach((b, i) => {
        b.x = program._page_bodyx(i), b.y = program._page_bodyy(i);
        paths[i].lineTo(b.x, b.y);
      });
    }
    clock = t1;
    bodies.forEach((b, i) => {
      keep.strokeStyle = b.colour;
      keep.stroke(paths[i]);
    });
    paint();
    // the figures ten times a second, as many as a reader can follow; at once when a path ends
    const on = moving();
    if (!on || now - written >= 100) text(), (written = now);
    if (on) request = requestAnimationFrame(tick);
    else last = 0;
  }

  // The zero-velocity curve of body i, as the program traces it, onto the layer.
  function curve(i, colour) {
    const n = program._page_curve(i), path = new Path2D(), seg = program._page_curveseg;
    for (let k = 0; k < n; k++) {
      path.moveTo(seg(k, 0) + 0.5, seg(k, 1) + 0.5);
      path.lineTo(seg(k, 2) + 0.5, seg(k, 3) + 0.5);
    }
    keep.globalAlpha = 0.8;
    keep.lineWidth = 1.5;
    keep.strokeStyle = colour;
    keep.stroke(path);
    keep.globalAlpha = 1;
  }

  // A release as the program answered it: the place the body takes, or -1 when refused.
  function add(i, moving) {
    if (i < 0) {
      say(bodies.length > 0
        ? 'No room for another body: Clear makes room.'
        : 'The program refused that release.');
      return;
    }
    shown = { f: program._page_f(), view: program._page_view() };
    const b = { colour: colours[i], x: program._page_bodyx(i), y: program._page_bodyy(i) };
    const row = document.createElement('tr');
    const swatch = document.createElement('span');
    swatch.textContent = '\u25cf ', swatch.style.color = b.colour;
    cell(row, 'name', `Body ${++named}`).prepend(swatch);
    b.t = cell(row, 't'), b.c = cell(row, 'c'), b.drift = cell(row, 'drift'), b.state = cell(row, 'state');
    b.row = row;
    // a body that left the picture gives its place and its row to the new one
    if (bodies[i]) bodies[i].row.replaceWith(row);
    else rows.append(row);
    bodies[i] = b;
    curve(i, b.colour);
    buttons();
    paint();
    text();
    say(`Body ${named} released${moving ? ' with a velocity' : ' at rest'}.`);
    go();
  }

  // What a press on the picture does, as the switch says: a mouse releases by default, a finger reads.
  const releasing = () => press[1].checked;
  function switched() {
    stage.classList.toggle('releasing', releasing());
  }
  press[matchMedia('(pointer: fine)').matches ? 1 : 0].checked = true;
  for (const input of press) input.addEventListener('change', switched);
  switched();

  function letGo() {
    clearTimeout(holding);
    holding = 0;
    drag = null;
  }

  picture.addEventListener('pointerdown', (e) => {
    if (!program || drag || e.button !== 0 || !releasing()) return;
    const p = layers.pixel(e);
    if (!program._page_inplot(p.x, p.y)) return;
    drag = { id: e.pointerId, x: p.x, y: p.y, px: p.x, py: p.y, cx: e.clientX, cy: e.clientY };
    picture.setPointerCapture(e.pointerId);
    // a finger that rests is reading, not releasing
    if (e.pointerType === 'touch') holding = setTimeout(() => (letGo(), paint()), layers.hold);
  });
  picture.addEventListener('pointermove', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const p = layers.pixel(e);
    drag.px = p.x, drag.py = p.y;
    if (holding && Math.hypot(e.clientX - drag.cx, e.clientY - drag.cy) > slop) clearTimeout(holding), (holding = 0);
    if (!request) paint();
  });
  picture.addEventListener('pointerup', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const p = layers.pixel(e), d = drag;
    letGo();
    const dx = p.x - d.x, dy = p.y - d.y, rest = Math.hypot(dx, dy) < still;
    add(program._page_release(d.x, d.y, rest ? 0 : dx, rest ? 0 : dy), !rest);
  });
  picture.addEventListener('pointercancel', () => {
    letGo();
    paint();
  });
  document.getElementById('exact').addEventListener('release', (e) => {
    const { x, y, vx, vy } = e.detail;
    if (program) add(program._page_releaseat(x, y, vx, vy), vx !== 0 || vy !== 0);
  });

  // A new f or view, as the program reads back after drawing it, removes the bodies; labels do not.
  running.on('frame', ({ state }) => {
    if (!shown) return;
    if (state.f !== shown.f || state.view !== shown.view) {
      shown = null;
      if (bodies.length) forget('A new f or view removed the bodies.');
    }
  });

  pause.addEventListener('click', (e) => {
    paused = !paused;
    last = 0;
    buttons();
    if (program) text();
    go();
    if (e.detail) picture.focus({ preventScroll: true }); // a mouse click: the keys stay with the picture
  });
  clear.addEventListener('click', (e) => {
    forget('');
    if (e.detail) picture.focus({ preventScroll: true });
  });
  speed.addEventListener('input', () => (speedShown.textContent = speed.value));

  running.on('start', (p) => {
    program = p;
    keep.restore(); // the clip of a program before, if any
    clip(keep);
    forget('');
  });
  // the program that quit answers no more questions
  running.on('end', () => {
    program = null;
    forget('');
  });
  buttons();
})();
