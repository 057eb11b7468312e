// The README's pictures of the page, taken in headless Chromium at the screens a course meets: a laptop's first
// screen (1366 × 768) in the Lagrangian view at f = 0.100 with the pointer resting on the plot (a ring marks it,
// as a screenshot shows no pointer), its reading beside the picture, and two bodies paused; a phone upright
// (360 × 740, two device pixels per CSS pixel) scrolled down to the bodies' form and table, the picture held at
// the top meanwhile; and the laptop's state without the pointer on a tablet upright (768 × 1024) and on its side
// (1024 × 768), and on the laptop zoomed to 200 % (683 × 384 CSS pixels at two device pixels each), where the
// whole picture fits the screen's height. Each is saved with a palette of 256 colours by ImageMagick, in 40 to
// 60 % of the plain screenshot's bytes. Needs the built site (bash scripts/web.sh build) and playwright-core
// (npm ci).
// Run: node scripts/pageshot.mjs [NAME...], which writes docs/NAME.png for each name given (laptop, phone,
// tablet, tablet-side, zoom), all five by default.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { closePages, openPage } from '../tools/browser.mjs';

const doc = (name) => fileURLToPath(new URL(`../docs/${name}.png`, import.meta.url));
const at = [500, 62]; // canvas pixels: outside the horseshoe of the L3 level, inside the outer branch of L2
const two = [[0.3, 0.75, 0, 0], [-0.2, -0.9, 0.3, 0]]; // the laptop's bodies: x, y, vx, vy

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

// The pointer resting on the plot at canvas pixel at, with a ring drawn around it.
async function point(page) {
  const canvas = await page.locator('#tidalscope').boundingBox();
  const [x, y] = [canvas.x + at[0], canvas.y + at[1]];
  await page.mouse.move(x, y);
  await page.evaluate(([x, y]) => {
    const ring = document.createElement('div');
    ring.id = 'ring';
    document.body.append(ring);
    // the page's policy allows style set from script, not a style attribute in markup
    Object.assign(ring.style, {
      position: 'absolute', left: `${x - 7 + scrollX}px`, top: `${y - 7 + scrollY}px`, width: '14px', height: '14px',
      border: '2px solid #f0f', borderRadius: '50%', boxSizing: 'border-box', pointerEvents: 'none', zIndex: 2,
    });
  }, [x, y]);
  await page.locator('#readout').waitFor({ state: 'visible' });
}

const laptop = '#f=0.100&view=2&labels=on';
const first = (page) => page.evaluate(() => scrollTo(0, 0)); // the first screen, left when the form was used
const tablet = { width: 768, height: 1024 };
const shots = {
  laptop: { hash: laptop, context: { viewport: { width: 1366, height: 768 } }, bodies: two, then: point },
  phone: {
    hash: '#f=0.012', bodies: [[0.5, 0.6, 0, 0]],
    context: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    then: (page) => page.locator('#body-table').scrollIntoViewIfNeeded(),
  },
  tablet: { hash: laptop, context: { viewport: tablet, hasTouch: true }, bodies: two, then: first },
  'tablet-side': {
    hash: laptop, context: { viewport: { width: tablet.height, height: tablet.width }, hasTouch: true }, bodies: two,
    then: first,
  },
  zoom: { hash: laptop, context: { viewport: { width: 683, height: 384 }, deviceScaleFactor: 2 }, bodies: two,
    then: first },
};

const names = process.argv.length > 2 ? process.argv.slice(2) : Object.keys(shots);
for (const name of names)
  if (!(name in shots)) throw new Error(`pageshot: no picture named ${name}; the names: ${Object.keys(shots)}`);
try {
  for (const name of names) {
    const { hash, context: options, bodies: list, then } = shots[name];
    const { page, context } = await openPage({ hash, context: options });
    await bodies(page, list);
    if (then) await then(page);
    const png = await page.screenshot();
    execFileSync('convert', ['png:-', '+dither', '-colors', '256', `PNG8:${doc(name)}`], { input: png });
    await context.close();
    console.log(doc(name));
  }
} finally {
  await closePages();
}
