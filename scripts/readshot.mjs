// The README's picture of the page reading the picture, taken in headless Chromium: the Lagrangian view at
// f = 0.100 with the pointer resting on the plot (a ring marks it, as a screenshot shows no pointer), the
// readout under it and the legend. Needs the built site (bash scripts/web.sh build) and playwright-core
// (npm ci). Run: node scripts/readshot.mjs [out.png], docs/reading.png by default.
import { fileURLToPath } from 'node:url';
import { checkSite, launch, serveSite } from '../tools/browser.mjs';

const out = process.argv[2] || fileURLToPath(new URL('../docs/reading.png', import.meta.url));
const at = [500, 62]; // canvas pixels: outside the horseshoe of the L3 level, inside the outer branch of L2

checkSite();
const server = await serveSite();
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 860, height: 1600 } });
  await page.goto(server.url + '#f=0.100&view=2&labels=on');
  await page.waitForFunction(() => window.tidalscope && !document.getElementById('legend').hidden
    && document.querySelectorAll('#legend li').length === 3);
  const canvas = await page.locator('#tidalscope').boundingBox();
  const [x, y] = [canvas.x + at[0], canvas.y + at[1]];
  await page.mouse.move(x, y);
  await page.evaluate(([x, y]) => {
    const ring = document.createElement('div');
    Object.assign(ring.style, {
      position: 'absolute', left: `${x - 7 + scrollX}px`, top: `${y - 7 + scrollY}px`, width: '14px', height: '14px',
      border: '2px solid #f0f', borderRadius: '50%', boxSizing: 'border-box', pointerEvents: 'none',
    });
    document.body.append(ring);
  }, [x, y]);
  const reading = await page.locator('.reading').boundingBox();
  const left = Math.min(canvas.x, reading.x) - 10, right = Math.max(canvas.x + canvas.width, reading.x + reading.width);
  await page.screenshot({ path: out, clip: { x: left, y: canvas.y - 10, width: right + 10 - left,
    height: reading.y + reading.height - canvas.y + 20 } });
  console.log(out);
} finally {
  await browser.close();
  server.close();
}
