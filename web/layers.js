// The layers over the picture, held in one place as program.js holds the program: their list from the bottom
// up (the order the page stacks them and Save draws them), their boxes laid over the picture's exactly, the
// plot frame's inside as the program gives it once a program starts (the one clip rectangle), showing and
// hiding them, and the picture as seen, with the layers that show something drawn over it. The parts that draw
// on a layer (region.js, orbits.js, body.js) and Save (save.js) ask here. The picture's own box is here too:
// where a pointer on it falls in canvas pixels, and how long a finger rests on it before its press reads.
'use strict';
const layers = (() => {
  const picture = document.getElementById('tidalscope');
  // each layer, bottom to top, and the word it adds to a saved file's name
  const list = [['region-layer', 'region'], ['orbit-layer', 'orbits'], ['body-layer', 'bodies'],
    ['body-marks', 'bodies']].map(([id, word]) => ({ canvas: document.getElementById(id), word }));
  let inside = [0, 0, 0, 0]; // the pixels inside the plot frame, [left, top, width, height]

  // Every layer covers the picture's box exactly, however the page scales the picture (fractions of a pixel
  // kept: a picture scaled to a narrow screen seldom has a whole height).
  function align() {
    const parent = list[0].canvas.offsetParent;
    if (!parent) return; // not shown
    const box = picture.getBoundingClientRect(), at = parent.getBoundingClientRect();
    for (const { canvas: c } of list) {
      c.style.left = box.left - at.left - parent.clientLeft + 'px';
      c.style.top = box.top - at.top - parent.clientTop + 'px';
      c.style.width = box.width + 'px';
      c.style.height = box.height + 'px';
    }
  }
  new ResizeObserver(align).observe(picture);
  addEventListener('resize', align);

  // A layer is shown only while it holds something: even empty, a canvas over the picture costs the browser
  // part of every frame's commit. Hidden, it keeps its box over the picture.
  const shown = (canvas) => canvas.style.visibility !== 'hidden';
  function show(canvas, on) {
    if (shown(canvas) !== on) canvas.style.visibility = on ? '' : 'hidden';
  }

  // Draws only inside the plot frame from now on, until the context is restored.
  function clip(ctx) {
    ctx.beginPath();
    ctx.rect(...inside);
    ctx.clip();
  }

  // A pointer event's place in canvas pixels, fractions kept: on a small screen the canvas is drawn scaled down.
  function pixel(e) {
    const box = picture.getBoundingClientRect();
    return {
      x: (e.clientX - box.left - picture.clientLeft) * picture.width / picture.clientWidth,
      y: (e.clientY - box.top - picture.clientTop) * picture.height / picture.clientHeight,
    };
  }

  // Whether a layer shows anything: shown, with a pixel that is not transparent.
  function showing(canvas) {
    if (getComputedStyle(canvas).visibility === 'hidden') return false;
    const a = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 3; i < a.length; i += 4) if (a[i] !== 0) return true;
    return false;
  }

  // The picture with the layers that show something drawn over it in their order, or the picture itself when
  // none does; and the words of those layers, each once.
  function seen() {
    const over = list.filter(({ canvas }) => showing(canvas));
    if (over.length === 0) return [picture, []];
    const all = document.createElement('canvas');
    all.width = picture.width;
    all.height = picture.height;
    const draw = all.getContext('2d');
    draw.drawImage(picture, 0, 0);
    for (const { canvas } of over) draw.drawImage(canvas, 0, 0, all.width, all.height);
    return [all, [...new Set(over.map(({ word }) => word))]];
  }

  // the frame's edges, on which its green lines lie, asked once for each program
  running.on('start', (p) => {
    const [left, top, right, bottom] = [0, 1, 2, 3].map((edge) => p._page_frame(edge));
    inside = [left + 1, top + 1, right - left - 1, bottom - top - 1];
  });
  align();

  return {
    // the layer of that id
    layer: (id) => list.find(({ canvas }) => canvas.id === id).canvas,
    show,
    clip,
    pixel,
    hold: 500, // ms a finger rests before its press reads, so a tap or a swipe does not
    seen,
  };
})();
