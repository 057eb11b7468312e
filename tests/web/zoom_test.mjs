// The closer view in headless Chromium: the link names it and opens it again to the same pixels, a hostile
// one is refused in a message; the wheel keeps the point under the pointer, the buttons and the keys + and -
// magnify around the frame's centre; the picture and a body's mark lie where the test's own mapping puts the
// world points (the view maps world (cx, cy) to pixel (500, 300), 180 z pixels a unit).
import { after, afterEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { closePages, compare, frameAfterKeys, openPage, readCanvas } from '../../tools/browser.mjs';

const deadline = 10000; // ms
after(closePages);

let complaints = [];
afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

async function open(hash) {
  const opened = await openPage({ hash });
  complaints = opened.complaints;
  return opened.page;
}

const view = (page) =>
  page.evaluate(() => {
    const p = window.tidalscope;
    return { zoom: p._page_zoom(), cx: p._page_cx(), cy: p._page_cy() };
  });

// Runs fn in the page and waits for the frame the program draws after it.
async function drawn(page, fn, arg) {
  await page.evaluate(() => window.tidalscopeFrames.mark());
  await fn(arg);
  await frameAfterKeys(page, deadline);
}

// Canvas pixel (px, py) on the screen, the picture whole in the window.
async function at(page, px, py) {
  await page.evaluate(() => scrollTo(0, 0));
  const box = await page.locator('#tidalscope').boundingBox();
  return [box.x + px * box.width / 800, box.y + py * box.height / 600];
}

// RGBA of canvas pixel (x, y).
const rgba = (picture, x, y) => [...picture.subarray((y * 800 + x) * 4, (y * 800 + x) * 4 + 4)];
const green = [0, 255, 0, 255];

describe('the closer view on the page', () => {
  it('opens from the link, draws the view, and the link it writes opens the same picture', async () => {
    // Earth-Moon, 8 times around the Moon: M2 at 0.988 lands on (500, 300), its cross green there
    const page = await open('#f=0.012&view=1&labels=on&zoom=8&cx=0.988&cy=0');
    assert.deepEqual(await view(page), { zoom: 8, cx: 0.988, cy: 0 });
    assert.equal(await page.locator('#link-message').textContent(), '');
    const first = await readCanvas(page);
    for (const [x, y] of [[496, 300], [504, 300], [500, 296], [500, 304]])
      assert.deepEqual(rgba(first, x, y), green, `the Moon's cross at ${x}, ${y}`);
    // nothing of the panel's whole-picture axis numbers, nothing of M1's cross (far off to the left)
    await page.waitForFunction(() => location.hash.includes('zoom=8&cx=0.988&cy=0'), null, { timeout: deadline });
    // + magnifies around the frame's centre; the address follows
    await page.locator('#tidalscope').focus();
    await drawn(page, () => page.keyboard.press('+'));
    assert.deepEqual(await view(page), { zoom: 16, cx: 0.988, cy: 0 });
    await page.waitForFunction(() => location.hash.includes('zoom=16&cx=0.988&cy=0'), null, { timeout: deadline });
    // the wheel off the centre: a magnification and centre of many digits, which the link must keep exactly
    await page.mouse.move(...(await at(page, 600.5, 250.5)));
    await drawn(page, () => page.mouse.wheel(0, -100));
    const shown = await view(page);
    assert.ok(shown.zoom === 20 && shown.cx !== 0.988 && shown.cy !== 0, `the view ${JSON.stringify(shown)}`);
    await page.waitForFunction(() => location.hash.includes('zoom=20&'), null, { timeout: deadline });
    const hash = await page.evaluate(() => location.hash);
    const picture = await readCanvas(page);
    assert.ok(compare(picture, first).count > 0, 'the closer picture differs from the one before');
    const again = await open(hash);
    assert.deepEqual(await view(again), shown);
    const { count, box } = compare(await readCanvas(again), picture);
    assert.equal(count, 0, `${count} pixels differ from the picture the link was written from (${box})`);
    await page.context().close();
    await again.context().close();
  });

  it('refuses a hostile view in the link with a message, quoting at most 40 characters', async () => {
    const cases = [
      ['zoom=0.5', '"zoom=0.5" is no closer view'], ['zoom=1e999', '"zoom=1e999" is not a number'],
      ['zoom=8&cx=2', '"zoom=8&cx=2" is no closer view'], ['cy=-1.6', '"cy=-1.6" is no closer view'],
      ['zoom=abc', '"zoom=abc" is not a number'], ['cx=0.5x', '"cx=0.5x" is not a number'],
      ['zoom=-8', '"zoom=-8" is no closer view'],
      [`zoom=${'9'.repeat(300)}`, `"zoom=${'9'.repeat(34)}\u2026" is no closer view`],
    ];
    for (const [part, words] of cases) {
      const page = await open(`#f=0.2&${part}`);
      const message = await page.locator('#link-message').textContent();
      assert.ok(message.includes(words), `${part}: the message says "${message}"`);
      assert.deepEqual(await view(page), { zoom: 1, cx: 0, cy: 0 }, part);
      await page.context().close();
    }
  });

  it('magnifies with the wheel around the pointer, with the buttons and the keys around the centre', async () => {
    const page = await open('');
    // the pointer's pixel as the page reads it, and the world point there before the wheel acts
    await page.evaluate(() => document.getElementById('tidalscope').addEventListener('wheel', (e) => {
      const p = layers.pixel(e);
      window.wheeled = { p, before: [window.tidalscope._page_worldx(p.x), window.tidalscope._page_worldy(p.y)] };
    }, true));
    await page.mouse.move(...(await at(page, 612.5, 211.5)));
    await drawn(page, () => page.mouse.wheel(0, -100));
    assert.equal((await view(page)).zoom, 1.25);
    const { p, before } = await page.evaluate(() => window.wheeled);
    assert.ok(Math.abs(p.x - 612.5) < 1 && Math.abs(p.y - 211.5) < 1, `the pointer at ${p.x}, ${p.y}`);
    const under = await page.evaluate(({ x, y }) => [window.tidalscope._page_worldx(x), window.tidalscope._page_worldy(y)], p);
    for (const k of [0, 1]) assert.ok(Math.abs(under[k] - before[k]) < 1e-12, `the point under the pointer ${under}`);
    await drawn(page, () => page.locator('#zoom [data-zoom="whole"]').click());
    assert.deepEqual(await view(page), { zoom: 1, cx: 0, cy: 0 });
    await drawn(page, () => page.locator('#zoom [data-zoom="2"]').click());
    await drawn(page, () => page.locator('#zoom [data-zoom="2"]').click());
    assert.deepEqual(await view(page), { zoom: 4, cx: 0, cy: 0 });
    await drawn(page, () => page.locator('#zoom [data-zoom="0.5"]').click());
    assert.deepEqual(await view(page), { zoom: 2, cx: 0, cy: 0 });
    await page.locator('#tidalscope').focus();
    await drawn(page, () => page.keyboard.press('-'));
    assert.deepEqual(await view(page), { zoom: 1, cx: 0, cy: 0 });
    // the desktop's keys keep their meaning
    await drawn(page, () => page.keyboard.press('2'));
    assert.equal(await page.evaluate(() => window.tidalscope._page_view()), 2);
    await page.context().close();
  });

  it('draws a body released in the closer view where the program says, at the test\'s own pixel of it', async () => {
    const page = await open('#f=0.012&zoom=200&cx=0.988&cy=0');
    // a body at rest typed at world (0.9885, 0.001): pixel (500 + 0.0005 * 36000, 300 - 0.001 * 36000)
    const [x, y] = await page.evaluate(() => {
      document.getElementById('exact').dispatchEvent(
        new CustomEvent('release', { detail: { x: 0.9885, y: 0.001, vx: 0, vy: 0 } }));
      const at = [window.tidalscope._page_bodyx(0), window.tidalscope._page_bodyy(0)]; // before it moves
      document.getElementById('body-pause').click();
      return at;
    });
    assert.ok(Math.abs(x - 518) < 1e-6 && Math.abs(y - 264) < 1e-6, `the body at ${x}, ${y}`);
    // paused, its mark lies on the pixel the program gives for it
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const [bx, by, alpha] = await page.evaluate(() => {
      const p = window.tidalscope, bx = Math.floor(p._page_bodyx(0)), by = Math.floor(p._page_bodyy(0));
      return [bx, by, document.getElementById('body-marks').getContext('2d').getImageData(bx, by, 1, 1).data[3]];
    });
    assert.equal(alpha, 255, `the body's mark on its pixel ${bx}, ${by}`);
    await page.context().close();
  });
});
