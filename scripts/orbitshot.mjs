// The README's pictures of the page's orbits and region, taken in headless Chromium: the laptop's screen
// (1366 × 900) at Earth–Moon in the Lagrangian view with the L1 family chosen and all three families shown,
// the Orbits part beside the picture, and the shading of the region a body cannot reach at three values of
// C (between C(L1) and C(L2), C(L2) and C(L3), C(L3) and C(L4)), each the picture as the page shows it,
// joined side by side by ImageMagick. Needs the built site (bash scripts/web.sh build) and playwright-core
// (npm ci).
// Run: node scripts/orbitshot.mjs, which writes docs/page-orbits.png, docs/page-moon.png (the picture around
// the Moon enlarged) and docs/page-region.png.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { closePages, openPage } from '../tools/browser.mjs';

const doc = (name) => fileURLToPath(new URL(`../docs/${name}`, import.meta.url));
const tmp = mkdtempSync(join(tmpdir(), 'orbitshot-'));
try {
  const { page } = await openPage({ hash: '#f=0.012&view=2&labels=on',
    context: { viewport: { width: 1366, height: 900 } } });
  await page.locator('#orbit-all').check();
  await page.locator('#orbit-point input[value="1"]').check();
  await page.locator('#orbit-table').waitFor();
  await page.locator('#orbit-index').fill('30');
  await page.locator('#orbits').scrollIntoViewIfNeeded();
  await page.evaluate(() => scrollTo(0, 0));
  await page.screenshot({ path: doc('page-orbits.png') });
  console.log(doc('page-orbits.png'));
  // the picture around the Moon, three times enlarged, where the L1 and L2 families lie
  const stage = join(tmp, 'stage.png');
  await page.locator('.stage').screenshot({ path: stage });
  execFileSync('convert', [stage, '-crop', '160x120+597+240', '+repage', '-scale', '300%', doc('page-moon.png')]);
  console.log(doc('page-moon.png'));

  await page.locator('#orbit-point input[value="0"]').check();
  const c = await page.evaluate(() => [0, 1, 2, 3].map((i) => window.tidalscope._page_critical(i)));
  const shots = [];
  for (const [k, v] of [(c[0] + c[1]) / 2, (c[1] + c[2]) / 2, (c[2] + c[3]) / 2].entries()) {
    await page.locator('#region-typed').fill(v.toFixed(4));
    await page.locator('#region-typed').press('Enter');
    shots.push(join(tmp, `region-${k}.png`));
    await page.locator('.stage').screenshot({ path: shots[k] });
  }
  execFileSync('convert', [...shots, '-crop', '600x600+200+0', '+repage', '-scale', '50%', '+append',
    doc('page-region.png')]);
  console.log(doc('page-region.png'));
} finally {
  await closePages();
  rmSync(tmp, { recursive: true });
}
