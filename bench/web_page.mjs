// The page's own work beside the frame it shows, in headless Chromium. On a laptop (1366 × 768): the main
// thread's time per key press (the key's listeners, the frame, the page's updates, style, layout and paint: the
// growth of DevTools' ThreadTime, the main thread's CPU time, over 200 presses, Right and Left in turn so each
// changes f), set beside the WebAssembly frame plus its copy onto the page (its CPU time over 100 frames drawn
// straight from the page), in both views; CPU time, as wall time on a shared machine counts the others' work.
// Beside them the same key in a page whose scripts hear of no frame (program.js served with its frame
// handlers left out): the browser's own share of a key, which no work of the page can save; and side by side the
// same presses without and with a family of orbits shown (target: with at most 1.2 times without). On a phone
// (360 × 740, three device pixels per CSS pixel) with the CPU slowed four times
// (Emulation.setCPUThrottlingRate): the time from a key to the paint of the frame it asks for, in both views,
// and the animation frames a second with four bodies moving. Needs the built site (bash scripts/web.sh build)
// and playwright-core (npm ci). Run: node bench/web_page.mjs (laptop: the laptop's figures only)
// Where a key's main-thread time goes, from a Chromium trace of 40 presses (the devtools timeline's events, each
// counted by its CPU time less that of the events inside it): the key's listener (the program takes the key),
// the frame (the animation frame: the WebAssembly frame and the copy of the picture onto the canvas), the
// page's listeners of the frame (and their timers), style, layout, paint (pre-paint, paint, layerize),
// commit (handing the layers, the canvas's picture among them, to the compositor) and the rest (the task
// loop, messages); the page's own work is its listeners, style, layout and paint, set beside the frame.
// Beside them two controls: a bare page whose only work per key is one putImageData of an 800 x 600
// picture, which shows what any canvas update costs the browser here, and the same page writing one text
// field per key, as ours writes f.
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

// The part of a key's time each event of the main thread's trace belongs to; an event not named here belongs
// to the part of the event around it (the rest at the top).
function part(e) {
  if (e.name === 'EventDispatch') return { keydown: 'key', frame: 'listeners' }[e.args.data?.type];
  return {
    FireAnimationFrame: 'frame', TimerFire: 'listeners', UpdateLayoutTree: 'style', Layout: 'layout',
    PrePaint: 'paint', Paint: 'paint', Layerize: 'paint', Commit: 'commit',
  }[e.name];
}
const parts = ['key', 'frame', 'listeners', 'style', 'layout', 'paint', 'commit', 'rest'];

// CPU ms per key press in each part, from a trace of n presses in the page.
async function breakdown(page, n) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  const categories = 'toplevel,devtools.timeline,disabled-by-default-devtools.timeline';
  await cdp.send('Tracing.start', { categories, transferMode: 'ReportEvents' });
  await page.evaluate(pressAll, n);
  await cdp.send('Tracing.end');
  await done;
  await cdp.detach();
  // the page's main thread: the renderer's main thread that dispatched the keys
  const keys = (t) => events.filter((e) => e.pid === t.pid && e.tid === t.tid && part(e) === 'key').length;
  const main = events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')
    .sort((a, b) => keys(b) - keys(a))[0];
  const timed = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.tdur >= 0)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const ms = Object.fromEntries(parts.map((p) => [p, 0]));
  const open = []; // the events around the present one, each with its part
  for (const e of timed) {
    while (open.length && open.at(-1).end <= e.ts) open.pop();
    const around = open.at(-1);
    const mine = part(e) || (around ? around.part : 'rest');
    ms[mine] += e.tdur / 1000 / n;
    if (around) ms[around.part] -= e.tdur / 1000 / n;
    open.push({ end: e.ts + e.dur, part: mine });
  }
  return ms;
}

const shares = (ms) => parts.map((p) => `${p} ${ms[p].toFixed(2)}`).join(', ');

// The page's own share of a key: its listeners of the frame, style, layout and paint.
const own = (ms) => ms.listeners + ms.style + ms.layout + ms.paint;

// The controls: a canvas of the picture's size whose only work per key is one putImageData of a picture that
// changes with each key, in the next animation frame, told by the same 'frame' event the program sends; and
// the same with one text field beside it, written with each key as the page writes f.
const control = (field) => `<!DOCTYPE html><title>control</title><canvas id="tidalscope" width="800" height="600">
</canvas>${field ? '<input id="f" value="0.100">' : ''}
<script>
const canvas = document.getElementById('tidalscope'), context = canvas.getContext('2d');
const image = new ImageData(800, 600);
const field = document.getElementById('f');
let n = 0;
canvas.addEventListener('keydown', () => requestAnimationFrame(() => {
  image.data.fill(++n % 256);
  context.putImageData(image, 0, 0);
  if (field) field.value = (n / 1000).toFixed(3);
  canvas.dispatchEvent(new CustomEvent('frame', { detail: n }));
}));
</script>`;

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
    const parts = await breakdown(laptop, 40);
    console.log(`web_page/key_view${view}_parts CPU ms a key press: ${shares(parts)}`);
    console.log(`web_page/page_view${view}        the page's own work a key press (listeners, style, layout, paint)`,
      `${own(parts).toFixed(2)} ms; frame plus copy ${frame.toFixed(2)} ms; ratio ${(own(parts) / frame).toFixed(2)}`,
      '(target <= 1.5)');
    console.log(`web_page/bare_view${view}_parts with no page updates: ${shares(await breakdown(bare, 40))}`);
  }
  // Side by side, the same presses without and with a family shown (Earth–Moon's L1 family chosen first): each
  // key's new f asks the worker beside the page for the family again, whose answers the page takes, draws and
  // shows when they come; the worker's own work is on another thread and not counted here.
  console.log('web_page: laptop 1366 x 768, main-thread time per key press without and with a family shown');
  const point = (v) => laptop.locator(`#orbit-point input[value="${v}"]`).check();
  for (const view of ['1', '2']) {
    await laptop.locator('#systems button[data-f="0.012"]').click();
    const without = (await perKey(laptop, view)).ms;
    await laptop.locator('#systems button[data-f="0.012"]').click();
    await point(1);
    await laptop.locator('#orbit-table').waitFor();
    const shown = (await perKey(laptop, view)).ms;
    await point(0);
    console.log(`web_page/family_view${view}    main thread CPU ${without.toFixed(2)} ms a key press without a family,`,
      `${shown.toFixed(2)} ms with the L1 family shown; ratio ${(shown / without).toFixed(2)} (target <= 1.2)`);
  }
  for (const field of [false, true]) {
    const { page: bareCanvas } = await openPage({ go: false, context: { viewport: { width: 1366, height: 768 } } });
    const body = control(field);
    await bareCanvas.route('**/control.html', (route) => route.fulfill({ contentType: 'text/html', body }));
    await bareCanvas.goto((await site()).server.origin + '/control.html');
    await bareCanvas.evaluate(pressAll, 20); // warm up
    const controlCdp = await bareCanvas.context().newCDPSession(bareCanvas);
    await controlCdp.send('Performance.enable');
    const controlBefore = await threadTime(controlCdp);
    await bareCanvas.evaluate(pressAll, presses);
    const controlMs = ((await threadTime(controlCdp)) - controlBefore) / presses;
    const parts = await breakdown(bareCanvas, 40);
    console.log(`web_page/control_${field ? 'field ' : 'canvas'}    main thread CPU ${controlMs.toFixed(2)} ms a key`,
      `press in a page that only copies an 800 x 600 picture${field ? ' and writes one text field' : ''};`,
      `its own work ${own(parts).toFixed(2)} ms; its parts: ${shares(parts)}`);
  }
  if (process.argv[2] !== 'laptop') {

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
  }
} finally {
  await closePages();
}
