// The README's picture of a body in motion: the web edition in headless Chromium, a body released at rest
// above M1 and one thrown past M2, paused after a while; the picture with its layer and, joined under it by
// ImageMagick, the page's part on the bodies (their controls, figures and state), which the page shows lower
// down or beside the picture; saved with a palette of 256 colours.
// Usage: node scripts/body_screenshot.mjs [OUT.png] (default docs/body.png), after bash scripts/web.sh build
// and npm ci.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkSite, launch, serveSite } from '../tools/browser.mjs';

const out = process.argv[2] || fileURLToPath(new URL('../docs/body.png', import.meta.url));
checkSite();
const tmp = mkdtempSync(join(tmpdir(), 'body-screenshot-'));
const server = await serveSite();
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 1400 } });
  await page.addInitScript(() => {
    document.addEventListener('tidalscope:start', () => (window.started = true));
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.started, null, { timeout: 20000 });
  const box = await page.locator('#tidalscope').boundingBox();
  const at = (px, py) => [box.x + px, box.y + py];
  await page.locator('#body-speed').fill('10');
  await page.mouse.click(...at(600, 200));
  await page.mouse.move(...at(700, 300));
  await page.mouse.down();
  await page.mouse.move(...at(700, 240), { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction(() => window.tidalscope._page_bodyt(0) > 14, null, { timeout: 60000 });
  await page.locator('#body-pause').click();
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const parts = [['.stage', 'picture.png'], ['#body', 'bodies.png']].map(([s, name]) => [s, join(tmp, name)]);
  for (const [s, file] of parts) await page.locator(s).screenshot({ path: file });
  execFileSync('convert', ['-background', 'white', ...parts.map(([, file]) => file), '-smush', '10', '+dither',
    '-colors', '256', `PNG8:${out}`]);
  console.log(out);
} finally {
  await browser.close();
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
