// A moving body in the web edition, timed inside headless Chromium: the integrator's steps per second (a body
// on Arenstorf's start at f = 0.012, moved 17 time units through the page's questions, paused so nothing
// else runs), the page's work in each animation frame with one body and with four moving (advance, path and
// layer drawn, text; performance.now() around each animation frame callback), and a release (the click's
// pointerup, the zero-velocity curve traced and drawn). Needs the built site (bash scripts/web.sh build) and
// playwright-core (npm ci).
import { closePages, openPage, site } from '../tools/browser.mjs';

// Every animation frame callback timed, and every pointerup from its first listener to its last.
function watchTimes() {
  window.ticks = [];
  window.releases = [];
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = (fn) =>
    raf((now) => {
      const t = performance.now();
      fn(now);
      window.ticks.push(performance.now() - t);
    });
  addEventListener('pointerup', () => (window.upAt = performance.now()), true);
  addEventListener('pointerup', (e) => {
    if (e.target.id === 'tidalscope') window.releases.push(performance.now() - window.upAt);
  });
}

// The page's clock is coarsened to 0.1 ms (no cross-origin isolation here), so single frames read 0 or 0.1:
// the mean over many frames is the figure, the largest one a bound.
const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2;
};

try {
  const { page } = await openPage({ init: [watchTimes] });
  console.log(`Chromium ${(await site()).browser.version()}, headless`);
  // canvas pixels on the screen, the page scrolled to its top (a button's click may have scrolled it)
  const at = async (px, py) => {
    await page.evaluate(() => scrollTo(0, 0));
    const box = await page.locator('#tidalscope').boundingBox();
    return [box.x + px, box.y + py];
  };
  const clear = async () => {
    if (await page.locator('#body-clear').isEnabled()) await page.locator('#body-clear').click();
  };

  // Steps per second: Arenstorf's start (x = 0.994, vy = -2.0016) is pixel 678.92 and a drag of 360.29 down.
  await page.evaluate(() => window.tidalscope._page_setf(0.012));
  const rates = [];
  for (let k = 0; k < 7; k++) {
    rates.push(await page.evaluate(() => {
      const p = window.tidalscope;
      p._page_clear();
      p._page_release(678.92, 300, 0, 360.285);
      const t = performance.now();
      while (p._page_bodyt(0) < 17 && p._page_bodymoving(0)) p._page_advance(17);
      return p._page_bodysteps(0) / ((performance.now() - t) / 1000);
    }));
  }
  await page.evaluate(() => window.tidalscope._page_clear());
  await page.evaluate(() => window.tidalscope._page_setf(0.1));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

  // Frames with bodies moving at the top speed; each batch starts after the release, once frames run.
  async function frames(points, n) {
    await clear();
    await page.locator('#body-speed').fill('10');
    for (const [x, y, dx, dy] of points) {
      await page.mouse.move(...(await at(x, y)));
      await page.mouse.down();
      await page.mouse.move(...(await at(x + dx, y + dy)), { steps: 2 });
      await page.mouse.up();
    }
    const got = await page.evaluate(() => window.tidalscope._page_bodies());
    if (got !== points.length) throw new Error(`${got} bodies released of ${points.length}`);
    // the first frames after a release compile the page's code; they are left out
    await page.evaluate(() => (window.ticks = []));
    await page.waitForFunction((k) => window.ticks.length >= k, n + 30, { timeout: 60000 });
    return page.evaluate(() => window.ticks.slice(30));
  }
  const one = await frames([[600, 200, 0, 0]], 300);
  const four = await frames([[600, 200, 0, 0], [420, 380, 45, -30], [700, 120, -20, 90], [300, 300, 0, 60]], 300);
  await page.evaluate(() => (window.releases = []));
  for (let k = 0; k < 8; k++) {
    await clear();
    await page.mouse.click(...(await at(560 + 10 * k, 180)));
    if ((await page.evaluate(() => window.tidalscope._page_bodies())) !== 1) throw new Error('no body released');
  }
  const releases = await page.evaluate(() => window.releases);
  if (releases.length !== 8) throw new Error(`${releases.length} releases timed of 8`);

  const over = (v, limit) => v.filter((x) => x > limit).length;
  const ms = (v) =>
    `mean ${mean(v).toFixed(3)} ms, largest ${Math.max(...v).toFixed(1)} ms, ${over(v, 1)} over 1 ms`;
  console.log(`web_body/steps            median ${(median(rates) / 1e6).toFixed(2)} million steps a second`,
    `(7 runs of 17 time units)`);
  console.log(`web_body/frame_one_body   ${ms(one)} over ${one.length} frames (target <= 2)`);
  console.log(`web_body/frame_four       ${ms(four)} over ${four.length} frames`);
  console.log(`web_body/release          ${ms(releases)} over ${releases.length} releases`);
} finally {
  await closePages();
}
