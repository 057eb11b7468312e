// Saves what is seen: the canvas's own pixels as a PNG file named by the state it shows, such as
// tidalscope-f0.012-view2.png (with -nolabels when the labels are hidden); with the layers over it that show
// something (the region, the orbits, the bodies' paths, curves and marks) drawn over it, and named so
// (-region, -orbits, -bodies), as the plain picture alone is the desktop's. layers.js lays them over the
// picture in their order; the state is the one the last frame shows (program.js).
'use strict';
{
  const button = document.getElementById('save');
  const message = document.getElementById('save-message');

  // The name of the state the last frame shows, as program.js read it back.
  function name(state, words) {
    const labels = state.labels === 1 ? '' : '-nolabels';
    return `tidalscope-f${state.ftext}-view${state.view}${labels}${words.map((w) => '-' + w).join('')}.png`;
  }

  // The name and the pixels are taken at the same moment, before any later frame can change either.
  function save() {
    const [picture, words] = layers.seen();
    const file = name(running.state, words);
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
    if (running.program && running.state) save();
  });
  running.on('start', () => (button.disabled = false));
  running.on('end', () => (button.disabled = true));
}
