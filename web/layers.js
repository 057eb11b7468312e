// The layers over the picture: their list bottom up (as stacked and saved), their boxes, the plot frame's
// inside (the one clip), showing and hiding, the picture as seen; and a pointer's pixel. The others ask here.
'use strict';
const layers = (() => {
  const picture = document.getElementById('tidalscope');
  // each layer and the word it adds to a file's name
  const list = [['region-layer', 'region'], ['orbit-layer', 'orbits'], ['body-layer', 'bodies'],
    ['body-marks', 'bodies']].map(([id, word]) => ({ canvas: document.getElementById(id), word }));
  let inside = [0, 0, 0, 0]; // inside the plot frame: [left, top, width, height]

  // over the picture's box exactly, fractions kept (a scaled picture seldom has a whole height)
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

  // A layer shows only while it holds something: even empty, it costs part of each commit.
  function show(canvas, on) {
    if ((canvas.style.visibility !== 'hidden') !== on) canvas.style.visibility = on ? '' : 'hidden';
  }

  // only inside the plot frame until restored
  function clip(ctx) {
    ctx.beginPath();
    ctx.rect(...inside);
    ctx.clip();
  }

  // A pointer's place in canvas pixels, fractions kept.
  function pixel(e) {
    const box = picture.getBoundingClientRect();
    return {
      x: (e.clientX - box.left - picture.clientLeft) * picture.width / picture.clientWidth,
      y: (e.clientY - box.top - picture.clientTop) * picture.height / picture.clientHeight,
    };
  }

  // shown, with a pixel not transparent
  function showing(canvas) {
    if (getComputedStyle(canvas).visibility === 'hidden') return false;
    const a = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 3; i < a.length; i += 4) if (a[i] !== 0) return true;
    return false;
  }

  // The picture with the layers that show something over it, and their words.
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

  // the frame's edges, asked once a program
  running.on('start', (p) => {
    const [l, t, r, b] = [0, 1, 2, 3].map((edge) => p._page_frame(edge));
    inside = [l + 1, t + 1, r - l - 1, b - t - 1];
  });
  align();

  return {
    layer: (id) => list.find(({ canvas }) => canvas.id === id).canvas,
    show,
    clip,
    pixel,
    hold: 500, // ms a finger rests before its press reads (a tap or a swipe does not)
    seen,
  };
})();
