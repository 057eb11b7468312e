// Frames of the web edition timed inside headless Chromium: the median of 60 frames at f = 0.1 in each
// view (performance.now() around one frame, the copy onto the page included), and how soon a burst of 400
// Right presses settles on the f = 0.500 picture after the last press. Needs the built site (bash
// scripts/web.sh build) and playwright-core (npm ci).
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkSite, compare, launch, readCanvas, serveSite, sleep } from '../tests/web/browser.mjs';
import { readPng } from '../tests/web/png.mjs';

const referenceDir =
  process.env.TIDALSCOPE_REFERENCE || fileURLToPath(new URL('../tests/e2e/reference', import.meta.url));
const picture = (name) => readPng(join(referenceDir, `${name}.png`)).rgba;

// The page's clock at the last keydown and at the last frame put on the canvas.
function watchTimes() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.lastFrame = performance.now();
    return put.apply(this, args);
  };
  addEventListener('keydown', () => (window.lastKey = performance.now()), true);
}

async function waitFor(page, name, seconds = 20) {
  const want = picture(name), until = Date.now() + seconds * 1000;
  while (compare(await readCanvas(page), want).count !== 0) {
    if (Date.now() > until) throw new Error(`the canvas never showed ${name}`);
    await sleep(10);
  }
}

// Median ms of a frame drawn straight from the page, after a few to warm up.
const frameMedian = (page, frames) =>
  page.evaluate((n) => {
    const ms = [];
    for (let k = 0; k < n + 5; k++) {
      const t = performance.now();
      window.tidalscope._tidalscope_frame();
      if (k >= 5) ms.push(performance.now() - t);
    }
    ms.sort((a, b) => a - b);
    return (ms[(n - 1) >> 1] + ms[n >> 1]) / 2;
  }, frames);

checkSite();
const server = await serveSite();
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.addInitScript(watchTimes);
  await page.goto(server.url);
  await waitFor(page, 'start');
  console.log(`Chromium ${browser.version()}, headless`);
  const normal = await frameMedian(page, 60);
  await page.keyboard.press('2');
  await waitFor(page, 'view2');
  const lagrange = await frameMedian(page, 60);
  await page.keyboard.press('1');
  await waitFor(page, 'start');
  for (let k = 0; k < 400; k++) await page.keyboard.press('ArrowRight');
  await waitFor(page, 'f0.500');
  const settle = await page.evaluate(() => window.lastFrame - window.lastKey);
  console.log(`web_frame/normal_view     median ${normal.toFixed(2)} ms over 60 frames (target <= 6)`);
  console.log(`web_frame/lagrange_view   median ${lagrange.toFixed(2)} ms over 60 frames (target <= 2)`);
  console.log(`web_burst/400_right       settled ${settle.toFixed(1)} ms after the last press`,
    '(target <= 500)');
} finally {
  await browser.close();
  server.close();
}
