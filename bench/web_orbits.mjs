// The periodic orbits and the allowed region in the web edition, timed inside headless Chromium: a family of 40
// orbits about L1 at f = 0.012 at the usual step (from the smallest to C = 3.10, past C(L2) = 3.172), asked of the
// worker beside the page and answered with its paths (search.ask to the answer), a path of 400 points and the
// region of a new C through the page's questions; then the page's Orbits and region parts: from choosing L1 to
// its family drawn (the first orbits on the screen; target 100 ms) and the main thread's longest task
// meanwhile, at full speed and with the CPU slowed 4 times (Emulation.setCPUThrottlingRate), and from a C
// typed to the region shaded. Medians of repeated runs, performance.now() around each. Needs the built site
// (bash scripts/web.sh build) and playwright-core (npm ci). Run: node bench/web_orbits.mjs
import { closePages, openPage, site } from '../tools/browser.mjs';

// Runs in the page before its scripts: the longest task of the main thread (50 ms or more) since the latest reset.
function watchLongest() {
  window.longest = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longest = Math.max(window.longest, e.duration);
  }).observe({ type: 'longtask' });
}

try {
  const { page } = await openPage({ init: [watchLongest] });
  console.log(`Chromium ${(await site()).browser.version()}, headless`);
  const times = await page.evaluate(async () => {
    const p = window.tidalscope;
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const answer = (q) => new Promise((resolve) => search.ask([q], resolve));
    p._page_setf(0.012);
    const f = p._page_f();
    const v = [];
    let got = null;
    for (let k = 0; k < 7; k++) {
      const t = performance.now();
      got = await answer({ f, p: 1, n: 40 });
      v.push(performance.now() - t);
    }
    // the answer handed to the program, as the page does, for its paths
    new Uint8Array(p.HEAPU8.buffer, p._page_orbitroom(), got.bytes.byteLength).set(new Uint8Array(got.bytes));
    p._page_takefamily(1, f, got.count, got.why);
    const time = (n, fn) => {
      const w = [];
      for (let k = 0; k < n; k++) {
        const t = performance.now();
        fn(k);
        w.push(performance.now() - t);
      }
      return median(w);
    };
    const path = time(11, () => p._page_orbitpath(20, 400));
    const region = time(21, (k) => p._page_region(3.0 + 0.01 * k));
    return { family: median(v), found: got.count, last: p._page_orbit(got.count - 1, 3), path, region };
  });
  console.log(`family of ${times.found} orbits about L1 at f = 0.012 (the last at C = ${times.last.toFixed(4)}) ` +
    `with their paths, from the worker: ${times.family.toFixed(1)} ms median`);
  console.log(`a path of 400 points: ${times.path.toFixed(2)} ms; the region of a new C: ${times.region.toFixed(2)} ms`);
  // the page's own parts: choosing L1 to its family drawn (the table shown and the layer painted, a frame
  // later), the longest task of the main thread meanwhile; a C typed into the region's field (runs and shading)
  const choose = () => page.evaluate(async () => {
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const [none, l1] = ['0', '1'].map((v) => document.querySelector(`#orbit-point input[value="${v}"]`));
    const table = document.getElementById('orbit-table');
    const drawn = [];
    window.longest = 0;
    for (let k = 0; k < 7; k++) {
      none.click();
      await new Promise((r) => setTimeout(r, 50));
      const t = performance.now();
      l1.click();
      await new Promise((resolve) => {
        const seen = new MutationObserver(() => {
          if (table.hidden) return;
          seen.disconnect();
          requestAnimationFrame(resolve);
        });
        seen.observe(table, { attributes: true });
      });
      drawn.push(performance.now() - t);
    }
    none.click();
    return { drawn: median(drawn), longest: window.longest };
  });
  const full = await choose();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const slow = await choose();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  for (const [name, r] of [['full speed', full], ['CPU slowed 4 times', slow]])
    console.log(`the page choosing L1, ${name}: family drawn ${r.drawn.toFixed(1)} ms median (target 100 at full ` +
      `speed), the main thread's longest task meanwhile ` +
      `${r.longest ? `${r.longest.toFixed(0)} ms` : 'none of 50 ms or more'} (target < 50)`);
  const region = await page.evaluate(() => {
    const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const typed = document.getElementById('region-typed');
    const v = [];
    for (let k = 0; k < 21; k++) {
      typed.value = String(3.0 + 0.01 * k);
      const t = performance.now();
      typed.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
      v.push(performance.now() - t);
    }
    return median(v);
  });
  console.log(`a C typed, the region shaded: ${region.toFixed(2)} ms`);
} finally {
  await closePages();
}
