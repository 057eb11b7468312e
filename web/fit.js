// Squares for pixels wherever the screen has at least one pixel for each canvas pixel (so the picture stays
// crisp at whole device-pixel ratios), smoothing where the picture is shrunk to fit a narrow screen.
'use strict';
(() => {
  const canvas = document.getElementById('tidalscope');
  if (typeof ResizeObserver !== 'function') return;
  const observer = new ResizeObserver(([entry]) => {
    canvas.classList.toggle('shrunk', entry.contentRect.width * devicePixelRatio < canvas.width);
  });
  // watching the device-pixel box also hears of zooming, where the CSS size may stay the same
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (e) {
    observer.observe(canvas);
  }
})();
