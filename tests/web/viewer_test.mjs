// The web edition in headless Chromium, driven by real key presses: in every state the canvas equals the
// desktop window's picture of that state (the reference pictures) to the pixel, the console shows the key
// help and nothing else, and quitting ends the program and offers a fresh start in the state it ended in. Each comparison waits for the
// first frame drawn after the keys sent, checks the state it shows, and compares the picture once.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { closePages, compare, frameAfterKeys, openPage, readCanvas, site } from '../../tools/browser.mjs';
import { readPng } from '../../tools/png.mjs';

const referenceDir =
  process.env.TIDALSCOPE_REFERENCE || fileURLToPath(new URL('../e2e/reference', import.meta.url));
const reference = {};
for (const name of ['start', 'view2', 'nolabels', 'f0.001', 'f0.500']) {
  const png = readPng(join(referenceDir, `${name}.png`));
  assert.equal(`${png.width}x${png.height}`, '800x600', `${name}.png`);
  reference[name] = png.rgba;
}
// the state each reference picture shows: f, the view, the labels switch
const shows = {
  start: [0.1, 1, 1], view2: [0.1, 2, 1], nolabels: [0.1, 1, 0], 'f0.001': [0.001, 1, 1], 'f0.500': [0.5, 1, 1],
};

const help = [
  'Left/Right keys to change mass M2',
  '[1]: normal contours  [2]: Lagrangian points',
  '[L]: show/hide labels',
  'Press ESC key to close the window',
];
// the page's own help says what Escape does in a page
const pageHelp = [...help.slice(0, 3), 'Press Escape, Q or q to end the program'];
const deadline = 10000; // ms; a frame takes a few, but a busy machine may be slow to schedule them

let server, page, logs, complaints;
const transfers = [];

// Once a frame drawn after the keys just sent is on the canvas: the state it shows is the one the picture
// shows (or, with differ, the state differs from it), and the canvas then equals that picture (or differs).
async function expectPicture(name, { differ = false } = {}) {
  const { f, view, labels } = await frameAfterKeys(page, deadline);
  if (differ) assert.notDeepEqual([f, view, labels], shows[name], `the program still shows the state of ${name}`);
  else assert.deepEqual([f, view, labels], shows[name], `the state shown instead of ${name}`);
  const { count, box } = compare(await readCanvas(page), reference[name]);
  if (differ) assert.ok(count > 0, `the canvas still shows ${name}`);
  else assert.equal(count, 0, `${count} pixels differ from ${name} (${box})`);
}

async function press(key, times = 1) {
  for (let n = 0; n < times; n++) await page.keyboard.press(key);
}

// Keys that must change nothing, proven processed by an L behind them: the picture that follows is exactly
// the labels-off picture of the state before, and a second L restores that state.
async function expectIgnored(keys, name, labelsOff) {
  for (const key of keys) await press(key);
  await press('l');
  if (labelsOff) await expectPicture(labelsOff);
  else await expectPicture(name, { differ: true });
  await press('l');
  await expectPicture(name);
}

// Two animation frames: anything the program had been asked to draw is on the canvas by then.
const settle = () =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Counts the frames put on the canvas while the page shows the program as ended.
function watchEndedFrames() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.framesWhileEnded = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (!document.getElementById('ended').hidden) window.framesWhileEnded++;
    return put.apply(this, args);
  };
}

// The L just before quitting asks for a frame that is due after the quit key. Both go out in one task, so no
// frame can fall between them; the desktop program ends before drawing that frame, and so must this one. The
// focus leaves the picture for Start again, and keys sent to the picture then reach nothing.
async function quitWith(key) {
  await page.evaluate((quit) => {
    const canvas = document.getElementById('tidalscope');
    for (const k of ['l', quit])
      canvas.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  }, key);
  await page.locator('#ended').waitFor({ state: 'visible', timeout: deadline });
  assert.equal((await page.locator('#ended p').textContent()).trim(), 'Tidalscope has ended.');
  assert.ok(await page.locator('#restart').isVisible());
  assert.equal(await page.evaluate(() => document.activeElement.id), 'restart', 'the focus after quitting');
  await page.locator('#tidalscope').focus();
  await press('2'), await press('ArrowRight');
  await settle();
  assert.equal(await page.evaluate(() => window.framesWhileEnded), 0, 'frames drawn after quitting');
}

// A fresh program: the picture of the state the program ended in (named), and its key help shown once.
async function restart(name) {
  await page.evaluate(() => window.tidalscopeFrames.mark());
  await page.locator('#restart').click();
  await expectPicture(name);
  await page.locator('#ended').waitFor({ state: 'hidden', timeout: deadline });
  assert.equal(await page.locator('#help').textContent(), pageHelp.join('\n') + '\n');
}

before(async () => {
  ({ server } = await site());
  ({ page, logs, complaints } = await openPage({ go: false, init: [watchEndedFrames] }));
  page.on('response', (r) => {
    const body = r.body().then((b) => [r.url(), gzipSync(b, { level: 9 }).length]);
    // the browser fetches the icon again whenever the page's address changes (the address follows the state);
    // one still on its way when the browser closes is no fault of the page
    body.catch(() => {});
    transfers.push(body);
  });
  await page.goto(server.url);
});

after(closePages);

// Each case answers for what the page complained of while it ran (the start of the page: the first case).
afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

describe('the web edition', () => {
  it('starts with the start picture, the help on the console and the page, and the focus', async () => {
    await expectPicture('start');
    assert.deepEqual(logs, help);
    assert.equal(await page.locator('#help').textContent(), pageHelp.join('\n') + '\n');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
  });

  // what a phone downloads from a server that compresses (gzip at its best), file by file
  it('loads at most 100 KB gzip-compressed (the program about 43, the page the rest), all from its own server', async (t) => {
    const files = await Promise.all(transfers);
    assert.ok(files.every(([url]) => url.startsWith(server.url)), files.map(([url]) => url).join(' '));
    const total = files.reduce((sum, [, bytes]) => sum + bytes, 0);
    // the figures, for the docs and whoever weighs a change
    const each = files.map(([url, bytes]) => `${url.slice(server.url.length) || '/'} ${bytes}`);
    t.diagnostic(`${total} bytes gzip-compressed: ${each.join(', ')}`);
    assert.ok(total <= 100 * 1024, `${total} bytes gzip-compressed`);
  });

  it('switches views: 2 gives the Lagrangian points, 1 the start picture again', async () => {
    await press('2');
    await expectPicture('view2');
    await press('1');
    await expectPicture('start');
  });

  it('hides and shows the labels with l and L', async () => {
    await press('l');
    await expectPicture('nolabels');
    await press('L');
    await expectPicture('start');
  });

  it('ignores Up, Down, F1, Home, 3, space and a', async () => {
    await expectIgnored(['ArrowUp', 'ArrowDown', 'F1', 'Home', '3', ' ', 'a'], 'start', 'nolabels');
  });

  it('reaches f = 0.001 with 99 Left presses and refuses a 100th', async () => {
    await press('ArrowLeft', 99);
    await expectPicture('f0.001');
    await expectIgnored(['ArrowLeft'], 'f0.001');
  });

  it('quits with q, shows the ended page, and starts afresh where it ended', async () => {
    await quitWith('q');
    await restart('f0.001');
    assert.deepEqual(logs, [...help, ...help]);
    await press('ArrowRight', 99);
    await expectPicture('start');
  });

  it('reaches f = 0.5 with 400 Right presses and refuses a 401st', async () => {
    await press('ArrowRight', 400);
    await expectPicture('f0.500');
    await expectIgnored(['ArrowRight'], 'f0.500');
  });

  it('quits with Q and with Escape as well', async () => {
    await quitWith('Q');
    await restart('f0.500');
    await quitWith('Escape');
    await restart('f0.500');
    await press('ArrowLeft', 400);
    await expectPicture('start');
  });

  it('sends the keys of the on-screen buttons', async () => {
    const click = (key) => page.locator(`#touch button[data-key="${key}"]`).click();
    await click('2');
    await expectPicture('view2');
    await click('1');
    await expectPicture('start');
    await click('L');
    await expectPicture('nolabels');
    await click('L');
    await expectPicture('start');
    // one step each way, undone by the opposite arrow key
    for (const [button, key] of [['ArrowRight', 'ArrowLeft'], ['ArrowLeft', 'ArrowRight']]) {
      await click(button);
      await expectPicture('start', { differ: true });
      await press(key);
      await expectPicture('start');
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
  });

  it('counts every auto-repeat of a held arrow key', async () => {
    await page.keyboard.down('ArrowLeft'); // one press and 98 repeats
    for (let n = 0; n < 98; n++) await page.keyboard.down('ArrowLeft');
    await page.keyboard.up('ArrowLeft');
    await expectPicture('f0.001');
  });

  it('says nothing else on the console', async () => {
    assert.deepEqual(logs, [...help, ...help, ...help, ...help]);
  });
});
