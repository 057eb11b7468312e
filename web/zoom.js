// The closer view's ways in: the wheel around the pointer, the buttons Closer, Farther and Whole picture, and
// the keys + and - on the picture (the program's own keys ignore them). The program magnifies and keeps the
// point under the pointer in place; the page only says where and by how much.
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const buttons = document.querySelectorAll('#zoom button');
  let middle = [0, 0]; // the plot frame's centre in canvas pixels

  const at = (factor, x, y) => running.program && running.program._page_zoomat(factor, x, y);

  // a wheel's notch (100 pixels of scroll) magnifies 1.25 times, a touchpad's small steps in proportion
  canvas.addEventListener('wheel', (e) => {
    if (!running.program) return;
    e.preventDefault();
    const p = layers.pixel(e), scroll = e.deltaY * (e.deltaMode === 1 ? 33 : e.deltaMode === 2 ? 600 : 1);
    at(1.25 ** (-scroll / 100), p.x, p.y);
  }, { passive: false });

  canvas.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return; // the browser's own zoom
    const factor = e.key === '+' || e.key === '=' ? 2 : e.key === '-' ? 0.5 : 0;
    if (factor && at(factor, ...middle) !== undefined) e.preventDefault();
  });

  for (const b of buttons)
    b.addEventListener('click', () => {
      const p = running.program;
      if (!p) return;
      if (b.dataset.zoom === 'whole') p._page_setzoom(1, 0, 0);
      else at(Number(b.dataset.zoom), ...middle);
    });

  running.on('start', (p) => {
    middle = [(p._page_frame(0) + p._page_frame(2)) / 2, (p._page_frame(1) + p._page_frame(3)) / 2];
    for (const b of buttons) b.disabled = false;
  });
  running.on('end', () => buttons.forEach((b) => (b.disabled = true)));
}
