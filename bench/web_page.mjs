// The page's own work beside the frame it shows, in headless Chromium. On a laptop (1366 × 768): the main
// thread's time per key press (the key's listeners, the frame, the page's updates, style, layout and paint: the
// growth of DevTools' ThreadTime, the main thread's CPU time, over 200 presses, Right and Left in turn so each
// changes f), set beside the WebAssembly frame plus its copy onto the page (its CPU time over 100 frames drawn
// straight from the page), in both views; CPU time, as wall time on a shared machine counts the others' work.
// Beside them the same key in a page whose scripts hear of no frame (program.js served with its frame
// handlers left out): the browser's own share of a key, which no work of the page can save. On a phone (360 × 740, three device pixels per CSS pixel) with the CPU slowed four times
// (Emulation.setCPUThrottlingRate): the time from a key to the paint of the frame it asks for, in both views,
// and the animation frames a second with four bodies moving. Needs the built site (bash scripts/web.sh build)
// and playwright-core (npm ci). Run: node bench/web_page.mjs
import { closePages, firstFrame, openPage, site } from '../tools/browser.mjs';

const presses = 200;
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2;
};

// In the page: presses keys on the canvas, Right and Left in turn, each after the frame of the one before has
// been painted; resolves to the ms from each key to that paint (a message posted from the frame runs once the
// frame's rendering, paint included, is done).
function pressAll(n) {
  const canvas = document.getElementById('tidalscope');
  const times = [];
  return new Promise((resolve) => {
    let k = 0, sent = 0;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      times.push(performance.now() - sent);
      if (++k < n) setTimeout(next, 0);
      else resolve(times);
    };
    canvas.addEventListener('frame', () => channel.port2.postMessage(0));
    function next() {
      sent = performance.now();
      const key = k % 2 ? 'ArrowLeft' : 'ArrowRight';
      canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
    next();
  });
}

// The main thread's CPU time so far, in ms.
async function threadTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ThreadTime').value * 1000;
}

// CPU ms of the WebAssembly frame plus its copy, over 100 frames drawn straight from the page.
async function frameTime(page, cdp) {
  await page.evaluate(() => window.tidalscope._tidalscope_frame()); // warm up
  const before = await threadTime(cdp);
  await page.evaluate(() => {
    for (let k = 0; k < 100; k++) window.tidalscope._tidalscope_frame();
  });
  return ((await threadTime(cdp)) - before) / 100;
}

// Cross-origin isolation would sharpen the page's clock, but the shared server sends no such headers: the
// figures are means over many presses, where a clock of 0.1 ms does no harm.
try {
  const { page: laptop } = await openPage({ context: { viewport: { width: 1366, height: 768 } } });
  const { page: bare } = await openPage({ go: false, context: { viewport: { width: 1366, height: 768 } } });
  await bare.route('**/program.js', async (route) => {
    const text = await (await route.fetch()).text();
    const cut = text.replace('heard[moment].push(fn);', "if (moment !== 'frame') heard[moment].push(fn);");
    if (cut === text) throw new Error('program.js no longer registers its handlers as this benchmark expects');
    await route.fulfill({ contentType: 'text/javascript', body: cut });
  });
  await bare.goto((await site()).server.url);
  await firstFrame(bare);
  // main-thread CPU ms a key press in the page, over the presses
  async function perKey(page, view) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.evaluate((v) => window.tidalscope._page_setview(Number(v)), view);
    await page.evaluate(pressAll, 20); // warm up
    const before = await threadTime(cdp);
    await page.evaluate(pressAll, presses);
    const ms = ((await threadTime(cdp)) - before) / presses;
    return { ms, cdp };
  }
  console.log('web_page: laptop 1366 x 768, main-thread time per key press beside the frame');
  for (const view of ['1', '2']) {
    const { ms, cdp } = await perKey(laptop, view);
    const frame = await frameTime(laptop, cdp);
    const floor = (await perKey(bare, view)).ms;
    console.log(`web_page/key_view${view}       main thread CPU ${ms.toFixed(2)} ms a key press;`,
      `frame plus copy ${frame.toFixed(2)} ms; ratio ${(ms / frame).toFixed(2)} (target <= 1.5);`,
      `with no page updates ${floor.toFixed(2)} ms, ratio ${(floor / frame).toFixed(2)}`);
  }

  const { page: phone } = await openPage({ context: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true } });
  const slow = await phone.context().newCDPSession(phone);
  await slow.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  console.log('web_page: phone 360 x 740 at 3 device pixels per CSS pixel, CPU slowed 4 times');
  for (const view of ['1', '2']) {
    await phone.evaluate((v) => window.tidalscope._page_setview(Number(v)), view);
    await phone.evaluate(pressAll, 10);
    const ms = await phone.evaluate(pressAll, 60);
    console.log(`web_page/phone_key_view${view} key to paint median ${median(ms).toFixed(1)} ms,`,
      `largest ${Math.max(...ms).toFixed(1)} ms over ${ms.length} presses (target <= 60)`);
  }
  await phone.evaluate(() => window.tidalscope._page_setview(1));
  await phone.locator('#body-speed').fill('3');
  for (const [x, y, vx, vy] of [[0.4, 0.85, 0, 0], [0.45, -0.85, 0, 0], [-1, 0.15, 0, 0], [-0.9, -0.4, 0, 0]]) {
    for (const [name, v] of [['x', x], ['y', y], ['vx', vx], ['vy', vy]])
      await phone.locator(`#exact-${name}`).fill(String(v));
    await phone.locator('#exact-release').click();
  }
  const fps = await phone.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      if (stamps.length < 200) requestAnimationFrame(step);
      else {
        const moving = [0, 1, 2, 3].filter((i) => window.tidalscope._page_bodymoving(i) === 1).length;
        resolve({ rate: (stamps.length - 1) * 1000 / (stamps.at(-1) - stamps[0]), moving });
      }
    };
    requestAnimationFrame(step);
  }));
  console.log(`web_page/phone_four_bodies ${fps.rate.toFixed(1)} animation frames a second over 200,`,
    `${fps.moving} of 4 bodies still moving at the end (target >= 55)`);
} finally {
  await closePages();
}
