// Saves what is seen: the canvas's own pixels as a PNG file named by the state it shows, such as
// tidalscope-f0.012-view2.png (with -nolabels when the labels are hidden); with the layers over it that show
// something (the region, the orbits, the bodies' paths, curves and marks) drawn over it, and named so
// (-region, -orbits, -bodies), as the plain picture alone is the desktop's.
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const button = document.getElementById('save');
  const message = document.getElementById('save-message');
  // each layer over the picture, bottom to top, and the word it adds to the file's name
  const layers = [['region-layer', 'region'], ['orbit-layer', 'orbits'], ['body-layer', 'bodies'],
    ['body-marks', 'bodies']].map(([id, word]) => [document.getElementById(id), word]);

  function name(words) {
    const program = running.program;
    const f = program.UTF8ToString(program._page_ftext());
    const labels = program._page_labels() === 1 ? '' : '-nolabels';
    return `tidalscope-f${f}-view${program._page_view()}${labels}${words.map((w) => '-' + w).join('')}.png`;
  }

  // Whether a layer shows anything: shown, with a pixel that is not transparent.
  function showing(layer) {
    if (getComputedStyle(layer).visibility === 'hidden') return false;
    const a = layer.getContext('2d').getImageData(0, 0, layer.width, layer.height).data;
    for (let i = 3; i < a.length; i += 4) if (a[i] !== 0) return true;
    return false;
  }

  // The picture with the layers that show something over it, or the picture itself when none does.
  function seen() {
    const shown = layers.filter(([layer]) => showing(layer));
    if (shown.length === 0) return [canvas, []];
    const all = document.createElement('canvas');
    all.width = canvas.width;
    all.height = canvas.height;
    const draw = all.getContext('2d');
    draw.drawImage(canvas, 0, 0);
    for (const [layer] of shown) draw.drawImage(layer, 0, 0, all.width, all.height);
    return [all, [...new Set(shown.map(([, word]) => word))]];
  }

  // The name and the pixels are taken at the same moment, before any later frame can change either.
  function save() {
    const [picture, words] = seen();
    const file = name(words);
    message.textContent = '';
    picture.toBlob((blob) => {
      if (!blob) {
        message.textContent = 'The browser could not turn the picture into a PNG file.';
        return;
      }
      const url = URL.createObjectURL(blob);
      const a = document.createElement('a');
      a.href = url;
      a.download = file;
      a.click();
      // the download has its own copy by the time a minute has passed
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      message.textContent = `Handed to the browser to save as ${file}.`;
    }, 'image/png');
  }

  button.addEventListener('click', () => {
    if (running.program) save();
  });
  running.on('start', () => (button.disabled = false));
  running.on('end', () => (button.disabled = true));
}
