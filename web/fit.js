// Squares for pixels wherever the screen has at least one pixel for each canvas pixel (so the picture stays
// crisp at whole device-pixel ratios), smoothing where the picture is shrunk to fit a narrow screen.
'use strict';
(() => {
  const canvas = document.getElementById('tidalscope');
  if (typeof ResizeObserver !== 'function') return;
  const observer = new ResizeObserver(([entry]) => {
    const box = entry.devicePixelContentBoxSize;
    const screenwidth = box ? box[0].inlineSize : entry.contentRect.width * devicePixelRatio;
    canvas.classList.toggle('shrunk', screenwidth < canvas.width);
  });
  // watching the device pixels also hears of zooming; a browser that cannot reports CSS pixels only
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (e) {
    observer.observe(canvas);
  }
})();
