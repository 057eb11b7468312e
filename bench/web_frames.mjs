// Frames of the web edition timed inside headless Chromium: the median of 100 frames at f = 0.1 in each
// view (performance.now() around one frame, the copy onto the page included) and the page thread's CPU time
// per frame, set beside the same frame of the native build with OpenGL replaced by do-nothing functions
// (bench/frame_compute, built from the same tree; its real and CPU times). On a shared machine the CPU
// times are the steadier figures; the targets are for the real time of an idle one. Also how soon a burst of 400 Right presses settles on the f = 0.500 picture after the last press.
// Needs the built site (bash scripts/web.sh build), the native benchmark (cmake --build build --target
// frame_compute; TIDALSCOPE_FRAME_COMPUTE names another) and playwright-core (npm ci).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkSite, compare, launch, readCanvas, serveSite, sleep } from '../tools/browser.mjs';
import { readPng } from '../tools/png.mjs';

const referenceDir =
  process.env.TIDALSCOPE_REFERENCE || fileURLToPath(new URL('../tests/e2e/reference', import.meta.url));
const picture = (name) => readPng(join(referenceDir, `${name}.png`)).rgba;
const top = fileURLToPath(new URL('..', import.meta.url));
const frameCompute = process.env.TIDALSCOPE_FRAME_COMPUTE || join(top, 'build', 'bench', 'frame_compute');
const frames = 100;

// The native compute-only frame of each view (cont 1 and 2): medians of ten repetitions, real and CPU ms.
function nativeFrames() {
  if (!existsSync(frameCompute))
    throw new Error(`${frameCompute} is missing: build it first: cmake --build build --target frame_compute`);
  const out = execFileSync(frameCompute,
    ['--benchmark_filter=^frame/', '--benchmark_format=json', '--benchmark_time_unit=ms'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const ms = {};
  for (const b of JSON.parse(out).benchmarks)
    if (b.aggregate_name === 'median') ms[b.run_name.match(/cont:(\d)/)[1]] = { real: b.real_time, cpu: b.cpu_time };
  return ms;
}

// The commit the two builds were made from, marked when the tree had changes.
const commit = () =>
  execFileSync('git', ['-C', top, 'describe', '--always', '--dirty'], { encoding: 'utf8' }).trim();

// The page's clock at the last keydown and at the last frame put on the canvas.
function watchTimes() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.lastFrame = performance.now();
    return put.apply(this, args);
  };
  addEventListener('keydown', () => (window.lastKey = performance.now()), true);
}

async function waitFor(page, name, seconds = 20) {
  const want = picture(name), until = Date.now() + seconds * 1000;
  while (compare(await readCanvas(page), want).count !== 0) {
    if (Date.now() > until) throw new Error(`the canvas never showed ${name}`);
    await sleep(10);
  }
}

// The page thread's CPU time so far, in ms, as DevTools counts it.
async function threadTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ThreadTime').value * 1000;
}

// Median ms of a frame drawn straight from the page, after a few to warm up, and CPU ms per frame.
async function frameTimes(page, cdp) {
  const before = await threadTime(cdp);
  const median = await page.evaluate((n) => {
    const ms = [];
    for (let k = 0; k < n + 5; k++) {
      const t = performance.now();
      window.tidalscope._tidalscope_frame();
      if (k >= 5) ms.push(performance.now() - t);
    }
    ms.sort((a, b) => a - b);
    return (ms[(n - 1) >> 1] + ms[n >> 1]) / 2;
  }, frames);
  return { real: median, cpu: ((await threadTime(cdp)) - before) / (frames + 5) };
}

checkSite();
const native = nativeFrames();
// Cross-origin isolated, so the page's clock ticks in microseconds rather than the tenth of a millisecond it is
// coarsened to otherwise, a step as large as the differences being measured.
const server = await serveSite({
  headers: { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' },
});
const browser = await launch();
try {
  const page = await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.addInitScript(watchTimes);
  await page.goto(server.url);
  await waitFor(page, 'start');
  if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error('the page is not cross-origin isolated');
  console.log(`Chromium ${browser.version()}, headless; commit ${commit()}`);
  const normal = await frameTimes(page, cdp);
  await page.keyboard.press('2');
  await waitFor(page, 'view2');
  const lagrange = await frameTimes(page, cdp);
  await page.keyboard.press('1');
  await waitFor(page, 'start');
  for (let k = 0; k < 400; k++) await page.keyboard.press('ArrowRight');
  await waitFor(page, 'f0.500');
  const settle = await page.evaluate(() => window.lastFrame - window.lastKey);
  const row = (name, web, cont, target) =>
    console.log(`web_frame/${name.padEnd(14)} median ${web.real.toFixed(2)} ms (target <= ${target}),`,
      `CPU ${web.cpu.toFixed(2)} ms; native compute-only ${native[cont].real.toFixed(2)} ms,`,
      `CPU ${native[cont].cpu.toFixed(2)} ms; browser/native ${(web.real / native[cont].real).toFixed(2)},`,
      `CPU ${(web.cpu / native[cont].cpu).toFixed(2)}`);
  row('normal_view', normal, 1, '3.0');
  row('lagrange_view', lagrange, 2, '0.8');
  console.log(`web_burst/400_right       settled ${settle.toFixed(1)} ms after the last press`,
    '(target <= 500)');
} finally {
  await browser.close();
  server.close();
}
