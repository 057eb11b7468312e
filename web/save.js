// Saves what is seen: the canvas's own pixels as a PNG file named by the state the last frame shows, such as
// tidalscope-f0.012-view2.png (-nolabels when the labels are hidden); with the layers that show something
// (layers.js) drawn over it and named so (-region, -orbits, -bodies), as the plain picture is the desktop's.
'use strict';
{
  const button = document.getElementById('save');
  const message = document.getElementById('save-message');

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
