// The periodic orbits and the allowed region in the web edition, timed inside headless Chromium through the
// page's questions: a family of 40 orbits about L1 at f = 0.012 at the usual step (from the smallest to
// C = 3.10, past C(L2) = 3.172), a path of 400 points, and the region of a new C over the plot; then the
// page's Orbits and region parts from the event to the layer drawn. Medians of repeated calls,
// performance.now() around each. Needs the built site (bash scripts/web.sh build) and
// playwright-core (npm ci).
import { closePages, openPage, site } from '../tools/browser.mjs';

try {
  const { page } = await openPage();
  console.log(`Chromium ${(await site()).browser.version()}, headless`);
  const times = await page.evaluate(() => {
    const p = window.tidalscope;
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const time = (n, fn) => {
      const v = [];
      for (let k = 0; k < n; k++) {
        const t = performance.now();
        fn(k);
        v.push(performance.now() - t);
      }
      return median(v);
    };
    p._page_setf(0.012);
    const family = time(7, () => p._page_family(1, 40));
    const found = p._page_family(1, 40);
    const last = p._page_orbit(found - 1, 3);
    const path = time(11, () => p._page_orbitpath(20, 400));
    const region = time(21, (k) => p._page_region(3.0 + 0.01 * k));
    return { family, found, last, path, region };
  });
  console.log(`family of ${times.found} orbits about L1 at f = 0.012 (the last at C = ${times.last.toFixed(4)}): ` +
    `${times.family.toFixed(1)} ms median`);
  console.log(`a path of 400 points: ${times.path.toFixed(2)} ms; the region of a new C: ${times.region.toFixed(2)} ms`);
  // the page's own parts, event to layer drawn (both run in the event's handler): choosing L1 (the family,
  // its 40 faint curves and the bold orbit) and a C typed into the region's field (runs and shading)
  const parts = await page.evaluate(() => {
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const [none, l1] = ['0', '1'].map((v) => document.querySelector(`#orbit-point input[value="${v}"]`));
    const typed = document.getElementById('region-typed');
    const family = [], region = [];
    for (let k = 0; k < 7; k++) {
      none.click();
      const t = performance.now();
      l1.click();
      family.push(performance.now() - t);
    }
    for (let k = 0; k < 21; k++) {
      typed.value = String(3.0 + 0.01 * k);
      const t = performance.now();
      typed.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
      region.push(performance.now() - t);
    }
    return { family: median(family), region: median(region) };
  });
  console.log(`the page choosing L1 (family found and drawn): ${parts.family.toFixed(1)} ms; ` +
    `a C typed, the region shaded: ${parts.region.toFixed(2)} ms`);
} finally {
  await closePages();
}
