// Saves the picture: the canvas's own pixels as a PNG file named by the state it shows, such as
// tidalscope-f0.012-view2.png (with -nolabels when the labels are hidden).
'use strict';
{
  const canvas = document.getElementById('tidalscope');
  const button = document.getElementById('save');
  const message = document.getElementById('save-message');
  function name() {
    const program = running.program;
    const f = program.UTF8ToString(program._page_ftext());
    return `tidalscope-f${f}-view${program._page_view()}${program._page_labels() === 1 ? '' : '-nolabels'}.png`;
  }

  // The name and the pixels are taken at the same moment, before any later frame can change either.
  function save() {
    const file = name();
    message.textContent = '';
    canvas.toBlob((blob) => {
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
