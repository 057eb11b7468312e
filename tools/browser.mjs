// What the browser tests, the web benchmarks and the screenshot scripts share: a small static server for the
// built site, headless Chromium driven through playwright-core, and reading the page's canvas.
import { createServer } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const top = fileURLToPath(new URL('..', import.meta.url));
export const siteDir = process.env.TIDALSCOPE_WEB_SITE || join(top, 'build-web', 'site');
export const width = 800, height = 600;

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
};

export function checkSite() {
  for (const name of ['index.html', 'tidalscope.js', 'sw.js'])
    if (!existsSync(join(siteDir, name)))
      throw new Error(`${join(siteDir, name)} is missing: build the web edition first: bash scripts/web.sh build`);
}

// Serves the site folder on a free port of 127.0.0.1; resolves to { origin, url, close }. Options: the
// folder (dir) and the path it sits under (prefix, '/a/b/'), more folders under other paths of the same
// origin (also, { '/c/': folder }), headers added to the sites' answers (such as a Content-Security-Policy),
// files answered with 404 (missing), and pages of the server's own ({ '/host.html': html }).
export function serveSite({ dir = siteDir, prefix = '/', also = {}, headers = {}, missing = [], pages = {} } = {}) {
  const sites = [[prefix, dir], ...Object.entries(also)];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path in pages) {
      res.writeHead(200, { 'content-type': types['.html'] }).end(pages[path]);
      return;
    }
    const [under, root] = sites.find(([p]) => path.startsWith(p)) || ['', ''];
    const name = path.slice(under.length);
    const asked = name === '' || name.endsWith('/') ? name + 'index.html' : name;
    const file = root && normalize(join(root, asked));
    if (!root || !file.startsWith(normalize(root)) || !existsSync(file) || missing.includes(name)) {
      res.writeHead(404, headers).end();
      return;
    }
    res.writeHead(200, { ...headers, 'content-type': types[extname(file)] || 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({
        origin, url: origin + prefix,
        // offline for real: no more answers, open connections cut
        close: () => { server.close(); server.closeAllConnections(); },
      });
    });
  });
}

// Opens in page a course page, served by serve (serveSite, or one that closes what it serves later), that holds
// the site (served by serve too) in a frame: the tag given, such as the README's snippet, its src pointed at
// the site. Resolves to the frame, checked to run in an opaque origin, as a learning platform would have it.
export async function openInFrame(page, serve, tag) {
  const site = await serve();
  const frame = tag.replace(/src="[^"]*"/, `src="${site.url}index.html"`);
  const course = `<!DOCTYPE html><title>A course</title><link rel="icon" href="${site.url}tidalscope.svg">`;
  const host = await serve({ pages: { '/course.html': course + frame } });
  await page.goto(`${host.origin}/course.html`);
  const contained = await (await page.waitForSelector('iframe')).contentFrame();
  if (await contained.evaluate(() => origin) !== 'null') throw new Error('the frame runs in an origin of its own');
  return contained;
}

export const launch = () =>
  chromium.launch({
    executablePath: process.env.TIDALSCOPE_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });

// The canvas as RGBA bytes, read the way a page script would (getImageData).
export async function readCanvas(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('tidalscope');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000)
      s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// Pixels that differ between two RGBA pictures of the canvas's size (or another), and the box around them.
export function compare(got, want, w = width, h = height) {
  let count = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (let p = 0; p < w * h; p++) {
    const i = p * 4;
    if (got.readUInt32BE(i) !== want.readUInt32BE(i)) {
      const x = p % w, y = (p - x) / w;
      count++, x0 = Math.min(x0, x), y0 = Math.min(y0, y), x1 = Math.max(x1, x), y1 = Math.max(y1, y);
    }
  }
  return { count, box: count ? `columns ${x0}-${x1}, rows ${y0}-${y1}` : '' };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Puts the page's timers (and its animation frames) on a clock of the test's, stopped: from here they fire only
// as the test runs the clock on (page.clock.runFor), so no wait is too short on a busy machine.
export async function stopClock(page) {
  const now = Date.now();
  await page.clock.install({ time: now });
  await page.clock.pauseAt(now + 60000);
}

// Runs in every page and frame before its scripts: counts the frames drawn on the canvas over every program the
// page starts, and the programs started, and notes how many frames had been drawn when the latest key reached
// the page (or a mark was set), so a test can wait for the first frame drawn after its keys and read back the
// state that frame shows: { f, view, labels, frames }. The frame event does not bubble, so it is caught on its
// way down; the first frame may come before the document is whole.
export function watchFrames() {
  let frames = 0, mark = 0, started = 0;
  const waiting = [];
  const state = () => {
    const p = window.tidalscope;
    return p ? { f: p._page_f(), view: p._page_view(), labels: p._page_labels(), frames } : { frames };
  };
  addEventListener('frame', (e) => {
    if (e.target.id !== 'tidalscope') return;
    frames++;
    if (frames > mark) for (const resolve of waiting.splice(0)) resolve(state());
  }, true);
  addEventListener('keydown', () => (mark = frames), true);
  document.addEventListener('tidalscope:start', () => started++);
  window.tidalscopeFrames = {
    count: () => frames,
    started: () => started,
    mark: () => (mark = frames),
    after: () => new Promise((resolve) => (frames > mark ? resolve(state()) : waiting.push(resolve))),
  };
}

// The state shown by the first frame drawn after the latest key sent (or mark set) in the page; it fails when
// no such frame comes.
export const frameAfterKeys = (page, ms = 10000) =>
  within(page.evaluate(() => window.tidalscopeFrames.after()), ms, 'no frame drawn within ms of the latest key');

// Resolves once the parts of the page out of sight, renewed late, show the latest state; fails when they do
// not within ms.
export const settled = (page, ms = 10000) =>
  within(page.evaluate(() => running.settled()), ms, 'the parts out of sight not renewed within ms');

// What the promise gives, or a failure that says what did not come when it has not come within ms.
async function within(promise, ms, missing) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(missing.replace('ms', `${ms} ms`))), ms);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

// Chromium's advice on a test's own repeated getImageData is no complaint about the page.
const readback = 'Canvas2D: Multiple readback operations';

let shared = null; // the browser and the site's server that openPage starts at its first call

// The site served and the browser, both started once for a test file; closePages ends them.
export function site() {
  shared ??= (async () => {
    checkSite();
    const [server, browser] = await Promise.all([serveSite(), launch()]);
    return { server, browser };
  })();
  return shared;
}

export async function closePages() {
  if (!shared) return;
  const { server, browser } = await shared;
  shared = null;
  await browser.close();
  server.close();
}

// A page in a browser context of its own (no cache or service worker shared with another page), with the frame
// watcher and the scripts of init in all its frames. It collects what a page should never show into complaints:
// console output other than log lines (which go to logs), uncaught errors, failed requests and answers of 400
// or more; several pages may share one list. Unless go is false it opens the served site at hash and
// waits for the program's first frame. Resolves to { page, context, complaints, logs }.
export async function openPage({ hash = '', go = true, context: options = {}, init = [], complaints = [],
  logs = [] } = {}) {
  const { server, browser } = await site();
  const context = await browser.newContext(options);
  for (const script of [watchFrames, ...init]) await context.addInitScript(script);
  context.on('console', (m) => {
    if (m.type() === 'log') logs.push(m.text());
    else if (!m.text().startsWith(readback)) complaints.push(`console ${m.type()}: ${m.text()}`);
  });
  context.on('weberror', (e) => complaints.push(`uncaught: ${e.error().message}`));
  // a request cut short by the test going elsewhere (such as the icon of the page it leaves) is no failure
  context.on('requestfailed', (r) => {
    const why = r.failure()?.errorText;
    if (why !== 'net::ERR_ABORTED') complaints.push(`failed: ${r.url()} ${why}`);
  });
  context.on('response', (r) => {
    if (r.status() >= 400) complaints.push(`${r.status()}: ${r.url()}`);
  });
  const page = await context.newPage();
  if (go) {
    await page.goto(server.url + hash);
    await firstFrame(page);
  }
  return { page, context, complaints, logs };
}

// Waits until the program has started in the page or frame and drawn its first frame.
export async function firstFrame(target, ms = 10000) {
  const drawn = () => window.tidalscopeFrames.started() >= 1 && window.tidalscopeFrames.count() >= 1;
  await target.waitForFunction(drawn, null, { timeout: ms });
}
