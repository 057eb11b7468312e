// The README's pictures of the page, taken in headless Chromium: a laptop's first screen (1366 × 768) in the
// Lagrangian view at f = 0.100 with the pointer resting on the plot (a ring marks it, as a screenshot shows no
// pointer), its reading beside the picture, and two bodies paused; and a phone upright (360 × 740, two device
// pixels per CSS pixel) scrolled down to the bodies' form and table, the picture held at the top meanwhile. Needs the built
// site (bash scripts/web.sh build) and playwright-core (npm ci).
// Run: node scripts/pageshot.mjs [laptop.png phone.png], docs/laptop.png and docs/phone.png by default.
import { fileURLToPath } from 'node:url';
import { closePages, openPage } from '../tools/browser.mjs';

const doc = (name) => fileURLToPath(new URL(`../docs/${name}`, import.meta.url));
const [laptopOut = doc('laptop.png'), phoneOut = doc('phone.png')] = process.argv.slice(2);
const at = [500, 62]; // canvas pixels: outside the horseshoe of the L3 level, inside the outer branch of L2

// Releases bodies at typed points, lets them move a few time units and pauses them.
async function bodies(page, list) {
  await page.locator('#body-speed').fill('10');
  for (const [x, y, vx, vy] of list) {
    for (const [name, v] of [['x', x], ['y', y], ['vx', vx], ['vy', vy]])
      await page.locator(`#exact-${name}`).fill(String(v));
    await page.locator('#exact-release').click();
  }
  await page.waitForFunction(() => window.tidalscope._page_bodyt(0) > 6, null, { timeout: 60000 });
  await page.locator('#body-pause').click();
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

try {
  const laptop = (await openPage({ hash: '#f=0.100&view=2&labels=on',
    context: { viewport: { width: 1366, height: 768 } } })).page;
  await bodies(laptop, [[0.3, 0.75, 0, 0], [-0.2, -0.9, 0.3, 0]]);
  const canvas = await laptop.locator('#tidalscope').boundingBox();
  const [x, y] = [canvas.x + at[0], canvas.y + at[1]];
  await laptop.mouse.move(x, y);
  await laptop.evaluate(([x, y]) => {
    const ring = document.createElement('div');
    ring.id = 'ring';
    document.body.append(ring);
    // the page's policy allows style set from script, not a style attribute in markup
    Object.assign(ring.style, {
      position: 'absolute', left: `${x - 7 + scrollX}px`, top: `${y - 7 + scrollY}px`, width: '14px', height: '14px',
      border: '2px solid #f0f', borderRadius: '50%', boxSizing: 'border-box', pointerEvents: 'none', zIndex: 2,
    });
  }, [x, y]);
  await laptop.locator('#readout').waitFor({ state: 'visible' });
  await laptop.screenshot({ path: laptopOut });
  console.log(laptopOut);

  const phone = (await openPage({ hash: '#f=0.012',
    context: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } })).page;
  await bodies(phone, [[0.5, 0.6, 0, 0]]);
  await phone.locator('#body-table').scrollIntoViewIfNeeded();
  await phone.screenshot({ path: phoneOut });
  console.log(phoneOut);
} finally {
  await closePages();
}
