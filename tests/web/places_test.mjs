// The web edition where a course puts it: on a phone, a tablet and a laptop screen, from a file on disk,
// under a subfolder, in a sandboxed frame from the snippet in docs/web.md, offline, under a strict
// Content-Security-Policy, and where it cannot start (it must say why, in view, with the buttons off).
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  closePages, compare, firstFrame, height, openInFrame, openPage, readCanvas, serveSite, siteDir, width,
} from '../../tools/browser.mjs';
import { decodePng, readPng } from '../../tools/png.mjs';

const top = fileURLToPath(new URL('../..', import.meta.url));
const referenceDir = process.env.TIDALSCOPE_REFERENCE || join(top, 'tests', 'e2e', 'reference');
const start = readPng(join(referenceDir, 'start.png')).rgba;
const policy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'";
const deadline = 10000; // ms

after(closePages);

// The policy violations in every page and frame, which the test reads back (a violation need not reach the
// console).
function watchPolicy() {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) =>
    window.violations.push(`${e.violatedDirective} refused ${e.blockedURI}`));
}

// A fresh browser context (no cache, no service worker) that collects everything a page should never show.
const open = (options = {}) => openPage({ go: false, context: options, init: [watchPolicy] });

// Waits for the program's first frame in the page or frame, then compares the canvas once.
async function expectStart(target) {
  await firstFrame(target, deadline);
  const { count, box } = compare(await readCanvas(target), start);
  assert.equal(count, 0, `${count} pixels differ from the start picture (${box})`);
}

// The state the page's service worker settles in: 'activated' once its cache is full and older ones are gone.
const activeWorker = (page) => page.evaluate(async () => {
  const worker = (await navigator.serviceWorker.ready).active;
  const settled = () => worker.state === 'activated' || worker.state === 'redundant';
  if (!settled()) await new Promise((r) => worker.addEventListener('statechange', () => settled() && r()));
  return worker.state;
});

// The tag a course page is told to use, as docs/web.md gives it.
const webDoc = readFileSync(join(top, 'docs', 'web.md'), 'utf8');
const snippet = webDoc.match(/```html\n(<iframe [^]*?<\/iframe>)\n```/)?.[1];

describe('the layout', () => {
  const screens = [
    { name: 'a phone, 375 × 812, touch', viewport: { width: 375, height: 812 }, isMobile: true, hasTouch: true,
      deviceScaleFactor: 1, shrunk: true },
    { name: 'the same phone at 3 device pixels per CSS pixel', viewport: { width: 375, height: 812 },
      isMobile: true, hasTouch: true, deviceScaleFactor: 3, shrunk: false },
    { name: 'a tablet, 768 × 1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, shrunk: true },
    { name: 'a laptop, 1366 × 768: the picture and its buttons in view', viewport: { width: 1366, height: 768 },
      deviceScaleFactor: 1, shrunk: false, allInView: true },
  ];
  for (const { name, shrunk, allInView, ...options } of screens) {
    it(`fits ${name}`, async () => {
      const { context, page, complaints } = await open(options);
      const server = await serveSite();
      try {
        await page.goto(server.url);
        await expectStart(page);
        const got = await page.evaluate(() => {
          const box = (e) => e.getBoundingClientRect().toJSON();
          const canvas = document.getElementById('tidalscope');
          return {
            view: { width: document.documentElement.clientWidth, height: innerHeight },
            scrollWidth: document.documentElement.scrollWidth,
            canvas: box(canvas), size: `${canvas.width}x${canvas.height}`,
            rendering: getComputedStyle(canvas).imageRendering,
            buttons: [...document.querySelectorAll('#touch button')].map(box),
            help: box(document.getElementById('help')),
          };
        });
        const { view, canvas } = got;
        assert.ok(got.scrollWidth <= view.width, `the page is ${got.scrollWidth} px wide in ${view.width}`);
        assert.equal(got.size, '800x600', 'the canvas keeps its pixels');
        assert.ok(canvas.left >= 0 && canvas.right <= view.width, `canvas ${canvas.left}-${canvas.right}`);
        // whole: not cut, not stretched; and one canvas pixel per CSS pixel wherever 800 fit
        assert.ok(Math.abs(canvas.height - canvas.width * 0.75) < 1, `canvas ${canvas.width}x${canvas.height}`);
        assert.equal(canvas.width, Math.min(800, view.width - 20), 'the width between the margins, at most 800');
        assert.ok(got.help.right <= view.width, 'the help box stays inside the screen');
        assert.equal(got.rendering, shrunk ? 'auto' : 'pixelated');
        for (const b of got.buttons) assert.ok(b.left >= 0 && b.right <= view.width, 'a button off the side');
        if (allInView) {
          assert.ok(canvas.top >= 0 && canvas.bottom <= view.height, `canvas rows ${canvas.top}-${canvas.bottom}`);
          for (const b of got.buttons) assert.ok(b.bottom <= view.height, `a button at ${b.top}-${b.bottom}`);
        }
        assert.deepEqual(complaints, []);
      } finally {
        await context.close();
        server.close();
      }
    });
  }

  // The screen's own pixels, as a screenshot of the canvas's box, each canvas pixel a square of scale².
  for (const scale of [1, 2]) {
    it(`shows the canvas pixel for pixel at ${scale} device pixel(s) per CSS pixel, 1280 wide`, async () => {
      const { context, page } = await open({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: scale });
      const server = await serveSite();
      try {
        await page.goto(server.url);
        await expectStart(page);
        await page.locator('#tidalscope').blur();
        const shot = decodePng(await page.locator('#tidalscope').screenshot({ scale: 'device' }));
        assert.equal(`${shot.width}x${shot.height}`, `${width * scale}x${height * scale}`);
        const want = Buffer.alloc(shot.width * shot.height * 4);
        for (let y = 0; y < shot.height; y++)
          for (let x = 0; x < shot.width; x++)
            start.copy(want, (y * shot.width + x) * 4, ((y / scale | 0) * width + (x / scale | 0)) * 4,
              ((y / scale | 0) * width + (x / scale | 0)) * 4 + 4);
        const { count, box } = compare(shot.rgba, want, shot.width, shot.height);
        assert.equal(count, 0, `${count} screen pixels differ from the start picture (${box})`);
      } finally {
        await context.close();
        server.close();
      }
    });
  }
});

// A copy of the built site in a folder of its own.
function copySite() {
  const dir = mkdtempSync(join(tmpdir(), 'tidalscope-site-'));
  cpSync(siteDir, dir, { recursive: true });
  return dir;
}

// Makes the site in dir the next build: one file changed, and the build's own step writes its service worker.
function nextBuild(dir) {
  appendFileSync(join(dir, 'tidalscope.css'), '/* the next build */\n');
  const files = readdirSync(dir).filter((name) => name !== 'sw.js');
  execFileSync(process.env.CMAKE || 'cmake', [`-DSITE=${dir}`, `-DFILES=${files.join(',')}`,
    `-DTEMPLATE=${join(top, 'web', 'sw.js')}`, '-P', join(top, 'cmake', 'sw.cmake')]);
}

describe('the places a course puts it', () => {
  const places = [
    {
      name: 'a file on disk, file://…/index.html',
      async open(page) {
        await page.goto(pathToFileURL(join(siteDir, 'index.html')).href);
        return page;
      },
    },
    {
      name: 'a subfolder of a server',
      async open(page, serve) {
        const server = await serve({ prefix: '/courses/orbits/tidalscope/' });
        await page.goto(server.url);
        return page;
      },
    },
    {
      name: "a host page with the iframe snippet of docs/web.md (sandbox=\"allow-scripts\")",
      async open(page, serve) {
        assert.ok(snippet, 'docs/web.md shows an <iframe> snippet in an html block');
        assert.match(snippet, /sandbox="allow-scripts"/);
        return openInFrame(page, serve, snippet);
      },
    },
    {
      name: 'a reload while offline, after a first visit',
      async open(page, serve) {
        const server = await serve();
        await page.goto(server.url);
        await expectStart(page);
        assert.equal(await activeWorker(page), 'activated');
        server.close();
        await page.context().setOffline(true);
        await page.reload();
        return page;
      },
    },
  ];
  for (const place of places) {
    it(`shows the start picture from ${place.name}`, async () => {
      const { context, page, complaints } = await open();
      const servers = [];
      const serve = async (options) => {
        servers.push(await serveSite(options));
        return servers.at(-1);
      };
      try {
        await expectStart(await place.open(page, serve));
        assert.deepEqual(complaints, []);
      } finally {
        await context.close();
        for (const s of servers) s.close();
      }
    });
  }

  it('replaces the cached build whole when the site changes', async () => {
    const dir = copySite();
    const { context, page } = await open();
    const server = await serveSite({ dir });
    try {
      await page.goto(server.url);
      await expectStart(page);
      assert.equal(await activeWorker(page), 'activated');
      const caches = () => page.evaluate(() => caches.keys());
      const css = () => page.evaluate(() => fetch('tidalscope.css').then((r) => r.text()));
      const first = await caches();
      assert.equal(first.length, 1, first.join(' '));

      nextBuild(dir);
      // the new worker takes over, then (activated) has put the old cache away
      const replaced = await page.evaluate((ms) => new Promise((resolve) => {
        const sw = navigator.serviceWorker;
        sw.addEventListener('controllerchange', () => {
          const worker = sw.controller;
          if (worker.state === 'activated') resolve(true);
          worker.addEventListener('statechange', () => worker.state === 'activated' && resolve(true));
        });
        sw.getRegistration().then((r) => r.update());
        setTimeout(() => resolve(false), ms);
      }), deadline);
      assert.ok(replaced, 'no new service worker took over after the site changed');
      const second = await caches();
      assert.equal(second.length, 1, `the caches now: ${second.join(' ')}`);
      assert.notEqual(second[0], first[0]);

      server.close();
      await context.setOffline(true);
      await page.reload();
      await expectStart(page);
      assert.equal(await css(), readFileSync(join(dir, 'tidalscope.css'), 'utf8'));
    } finally {
      await context.close();
      server.close();
      rmSync(dir, { recursive: true });
    }
  });

  it('keeps two builds on one origin, under two paths, apart offline', async () => {
    const dir = copySite();
    nextBuild(dir);
    const { context, page } = await open();
    const server = await serveSite({ prefix: '/old/', also: { '/new/': dir } });
    try {
      for (const path of ['old/', 'new/']) {
        await page.goto(server.origin + '/' + path);
        await expectStart(page);
        assert.equal(await activeWorker(page), 'activated');
      }
      server.close();
      await context.setOffline(true);
      await page.goto(server.origin + '/old/');
      await expectStart(page);
      assert.equal(await page.evaluate(() => caches.keys().then((keys) => keys.length)), 2);
    } finally {
      await context.close();
      server.close();
      rmSync(dir, { recursive: true });
    }
  });
});

describe('a strict Content-Security-Policy', () => {
  it('runs under it, served as a header, without a complaint or a failed request', async () => {
    const { context, page, complaints } = await open();
    const server = await serveSite({ headers: { 'content-security-policy': policy } });
    try {
      await page.goto(server.url);
      await expectStart(page);
      assert.equal(await activeWorker(page), 'activated');
      // the favicon is the program's icon, a file of the site
      const icon = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        const r = await fetch(link.href);
        return { href: link.href, type: r.headers.get('content-type'), text: await r.text() };
      });
      assert.ok(icon.href.startsWith(server.url), icon.href);
      assert.equal(icon.type, 'image/svg+xml');
      assert.equal(icon.text, readFileSync(join(top, 'packaging', 'tidalscope.svg'), 'utf8'));
      await page.reload();
      await expectStart(page);
      assert.deepEqual(await page.evaluate(() => window.violations), []);
      assert.deepEqual(complaints, []);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe('when the program cannot start', () => {
  const withoutWasm = policy.replace(" 'wasm-unsafe-eval'", '');
  const failures = [
    { name: 'its program file missing from the server', serve: { missing: ['tidalscope.js'] },
      words: [/could not be loaded/, /tidalscope\.js/, /Keep all the files of the site together/] },
    { name: 'a browser without WebAssembly', init: () => delete globalThis.WebAssembly,
      words: [/cannot run in this browser/, /lacks WebAssembly/] },
    { name: "a policy without 'wasm-unsafe-eval'", serve: { headers: { 'content-security-policy': withoutWasm } },
      words: [/security policy forbids WebAssembly/, /adding 'wasm-unsafe-eval' to script-src/] },
  ];
  for (const { name, serve, init, words } of failures) {
    it(`says why in plain words over the picture, the buttons off: ${name}`, async () => {
      const { context, page } = await open({ viewport: { width: 375, height: 812 }, isMobile: true, hasTouch: true });
      if (init) await context.addInitScript(init);
      const server = await serveSite(serve);
      try {
        await page.goto(server.url);
        const status = page.locator('#status');
        await page.locator('#status.failed').waitFor({ state: 'visible', timeout: deadline });
        const text = await status.textContent();
        for (const w of words) assert.match(text, w);
        // never the runtime's words
        assert.doesNotMatch(text, /[A-Z][a-z]+Error|Abort|undefined|ASSERTIONS|\bat \w+ \(/);
        const got = await page.evaluate(() => ({
          view: { width: document.documentElement.clientWidth, height: innerHeight },
          scrollWidth: document.documentElement.scrollWidth,
          message: document.getElementById('status').getBoundingClientRect().toJSON(),
          canvas: document.getElementById('tidalscope').getBoundingClientRect().toJSON(),
          enabled: [...document.querySelectorAll('#touch button')].filter((b) => !b.disabled).length,
        }));
        const { view, message, canvas } = got;
        assert.ok(got.scrollWidth <= view.width, `the page is ${got.scrollWidth} px wide in ${view.width}`);
        assert.ok(message.left >= 0 && message.right <= view.width && message.top >= 0 &&
          message.bottom <= view.height, `the message at ${JSON.stringify(message)}`);
        assert.deepEqual(message, canvas, 'the message stands over the picture');
        assert.equal(got.enabled, 0, 'buttons enabled');
      } finally {
        await context.close();
        server.close();
      }
    });
  }

  it('says it is loading until the first frame, the buttons off until the program runs', async () => {
    const { context, page, complaints } = await open();
    const server = await serveSite();
    let release;
    const held = new Promise((r) => (release = r));
    await page.route('**/tidalscope.js', async (route) => {
      await held;
      await route.continue();
    });
    try {
      await page.goto(server.url, { waitUntil: 'commit' });
      await page.locator('#status').waitFor({ state: 'visible', timeout: deadline });
      const loading = await page.evaluate(() => ({
        text: document.getElementById('status').textContent,
        over: document.getElementById('status').getBoundingClientRect().toJSON(),
        canvas: document.getElementById('tidalscope').getBoundingClientRect().toJSON(),
        enabled: [...document.querySelectorAll('#touch button')].filter((b) => !b.disabled).length,
      }));
      assert.equal(loading.text, 'Loading Tidalscope\u2026');
      assert.deepEqual(loading.over, loading.canvas);
      assert.equal(loading.enabled, 0);
      release();
      await expectStart(page);
      assert.ok(await page.locator('#status').isHidden(), 'the loading message stays after the first frame');
      assert.equal(await page.locator('#touch button:enabled').count(), 5);
      assert.deepEqual(complaints, []);
    } finally {
      await context.close();
      server.close();
    }
  });
});
