// What the page says over the picture, in headless Chromium: every message the stage can show (loading, each
// reason the program cannot run, the program ended) is readable, its contrast worked out from the computed
// styles by the relative luminance of WCAG 2 and held to the 4.5 : 1 of its level AA.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { closePages, firstFrame, openPage, serveSite, site } from '../../tools/browser.mjs';

const policy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "connect-src 'self'";
const deadline = 10000; // ms
const least = 4.5; // WCAG 2, level AA, for text of normal size

after(closePages);

// Runs in the page: the contrast of the text of the element named by selector against what lies under it.
// The colours under the text are found by hit testing at the middle of its box and laid over the page's white
// from the bottom up, each at its alpha times its opacity, down to the first opaque one. A background image,
// or the program's picture under the text, has no one colour: then the answer says so instead of a ratio.
function contrastOf(selector) {
  const el = document.querySelector(selector);
  const parse = (text) => {
    const m = /^rgba?\(([^)]*)\)$/.exec(text);
    if (!m) throw new Error(`a colour written ${text}`);
    const [r, g, b, a = 1] = m[1].split(/[ ,/]+/).map(Number);
    return [r, g, b, a];
  };
  const opacity = (e) => {
    let o = 1;
    for (; e; e = e.parentElement) o *= Number(getComputedStyle(e).opacity);
    return o;
  };
  const over = (top, under) => [0, 1, 2].map((c) => top[c] * top[3] + under[c] * (1 - top[3]));
  const box = el.getBoundingClientRect();
  const stack = document.elementsFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  const from = stack.findIndex((e) => e === el || e.contains(el));
  if (from < 0) return { why: `${selector} is not under its own middle` };
  const layers = [];
  for (const e of stack.slice(from)) {
    const style = getComputedStyle(e);
    if (style.backgroundImage !== 'none') return { why: `a background image under the text (${e.tagName})` };
    const [r, g, b, a] = parse(style.backgroundColor);
    const alpha = a * opacity(e);
    if (alpha > 0) layers.push([r, g, b, alpha]);
    if (alpha >= 1) break;
    if (e.id === 'tidalscope' && window.tidalscopeFrames?.count() > 0) return { why: 'the picture under the text' };
  }
  let under = [255, 255, 255];
  for (const layer of layers.reverse()) under = over(layer, under);
  const text = parse(getComputedStyle(el).color);
  const ink = over([text[0], text[1], text[2], text[3] * opacity(el)], under);
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(ink), luminance(under)].sort((p, q) => q - p);
  return { ratio: (hi + 0.05) / (lo + 0.05), ink, under, text: el.textContent.trim() };
}

// The program file's stand-in whose start fails, as a runtime that cannot instantiate its module would.
const failingStart = 'var tidalscopeWasm = ""; function createTidalscope() { return Promise.reject(new Error("no")); }';

describe('the messages over the picture', () => {
  const withoutWasm = policy.replace(" 'wasm-unsafe-eval'", '');
  // each: how the page comes to show it, the element that says it and words it must hold
  const messages = [
    { name: 'loading', hold: true, shows: '#status', words: /Loading Tidalscope/ },
    { name: 'its program file missing', serve: { missing: ['tidalscope.js'] }, shows: '#status.failed',
      words: /could not be loaded/ },
    { name: 'no WebAssembly', init: () => delete globalThis.WebAssembly, shows: '#status.failed',
      words: /lacks WebAssembly/ },
    { name: "a policy without 'wasm-unsafe-eval'", serve: { headers: { 'content-security-policy': withoutWasm } },
      shows: '#status.failed', words: /forbids WebAssembly/ },
    { name: 'a start that fails', program: failingStart, shows: '#status.failed', words: /could not start/ },
    { name: 'scripts turned off', options: { javaScriptEnabled: false }, shows: '.stage noscript .failed',
      words: /needs JavaScript/ },
    { name: 'the program ended', quit: true, shows: '#ended p', words: /has ended/ },
  ];
  for (const { name, serve, init, options, hold, program, quit, shows, words } of messages) {
    it(`reads at ${least} : 1 or more: ${name}`, async () => {
      const { page, context } = await openPage({ go: false, context: { viewport: { width: 1366, height: 768 },
        ...options }, init: init ? [init] : [] });
      // the site served as the case needs it
      const server = serve ? await serveSite(serve) : (await site()).server;
      let release;
      try {
        if (hold) {
          const held = new Promise((r) => (release = r));
          await page.route('**/tidalscope.js', async (route) => {
            await held;
            await route.continue();
          });
        }
        if (program)
          await page.route('**/tidalscope.js',
            (route) => route.fulfill({ contentType: 'text/javascript', body: program }));
        await page.goto(server.url, { waitUntil: hold ? 'commit' : 'load' });
        if (quit) {
          await firstFrame(page, deadline);
          await page.locator('#tidalscope').press('q');
        }
        await page.locator(shows).waitFor({ state: 'visible', timeout: deadline });
        const got = await page.evaluate(contrastOf, shows);
        assert.ok(got.ratio, got.why);
        assert.match(got.text, words);
        assert.ok(got.ratio >= least,
          `${got.ratio.toFixed(2)} : 1, rgb(${got.ink.map(Math.round)}) on rgb(${got.under.map(Math.round)})`);
      } finally {
        release?.();
        await context.close();
        if (serve) server.close();
      }
    });
  }
});

// A link's part of 60 characters without a blank, which must wrap inside a phone's width.
const longPart = 'annotation=' + 'ThisPartOfTheLinkHasNoBlankInIt'.repeat(2).slice(0, 49);

describe('a refused link', () => {
  for (const [width, height] of [[360, 740], [1366, 768]]) {
    it(`is said next to the picture, in the first screen and wrapped to its width, at ${width} × ${height}`,
      async () => {
      const { page, context } = await openPage({ hash: `#f=0.012&${longPart}`,
        context: { viewport: { width, height }, isMobile: width < 800, hasTouch: width < 800 } });
      try {
        const got = await page.evaluate(() => {
          const message = document.getElementById('link-message');
          return {
            text: message.textContent, box: message.getBoundingClientRect().toJSON(),
            page: document.documentElement.scrollWidth, scroll: scrollY,
          };
        });
        assert.match(got.text, /could not be opened/);
        assert.ok(got.text.includes(longPart.slice(0, 30)), got.text);
        assert.equal(got.scroll, 0, 'the page opened scrolled');
        assert.ok(got.page <= width, `the page is ${got.page} px wide in ${width}`);
        const { box } = got;
        assert.ok(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= height,
          `the message at ${box.left}-${box.right}, rows ${box.top}-${box.bottom}`);
      } finally {
        await context.close();
      }
    });
  }
});
