// The page as one instrument, in headless Chromium at the screens a course meets: on a laptop the picture and
// every tool that works on it in the first screen, and the orbits and the region a Page Down away with the
// picture still whole; on a phone the picture held in view while the tools under it are used, and on upright
// screens each control taking the focus brought in below the picture; on a tablet and at 200 % zoom the whole
// picture within the screen's height; the reading's box of one size. And the gestures that never collide: a
// finger held on the picture reads and releases nothing, and the exact form reads and releases at typed numbers
// (U and C from the closed form of the potential).
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { closePages, frameAfterKeys, openPage, settled, stopClock } from '../../tools/browser.mjs';

const deadline = 10000; // ms
after(closePages);

// A page at the size given, its program running and its first frame drawn.
const openAt = (options, hash = '') => openPage({ hash, context: options });

// The boxes of the elements named, against the viewport as it is scrolled now.
const boxes = (page, selectors) =>
  page.evaluate((list) => {
    const out = { view: { width: document.documentElement.clientWidth, height: innerHeight }, scrollY,
      page: document.documentElement.scrollWidth };
    for (const s of list) {
      const all = [...document.querySelectorAll(s)];
      if (all.length === 0) throw new Error(`nothing is ${s}`);
      out[s] = all.map((e) => e.getBoundingClientRect().toJSON());
    }
    return out;
  }, selectors);

const inside = (b, view) => b.width > 0 && b.left >= 0 && b.top >= 0 && b.right <= view.width + 0.5 &&
  b.bottom <= view.height + 0.5;
const where = (b) => `${b.left.toFixed(0)}-${b.right.toFixed(0)}, rows ${b.top.toFixed(0)}-${b.bottom.toFixed(0)}`;

// The potential written out apart from the program, and the Jacobi constant of a body moving at (vx, vy).
function potential(f, x, y) {
  const r1 = Math.hypot(x + f, y), r2 = Math.hypot(x - 1 + f, y);
  return -(1 - f) / r1 - f / r2 - (x * x + y * y) / 2;
}

// Four bodies released through the exact form, so the bodies' table is at its longest. They stand still on the
// test's stopped clock: moving, the second leaves the picture at t = 7.9 (under 3 s at the page's speed, which a
// busy machine's clicks may take) and the fourth would take its place and row.
async function fourBodies(page) {
  await stopClock(page);
  for (const [x, y] of [[0.3, 0.5], [-0.4, 0.6], [0.2, -0.7], [0.8, 0.4]]) {
    await page.locator('#exact-x').fill(String(x));
    await page.locator('#exact-y').fill(String(y));
    await page.locator('#exact-release').click();
  }
  assert.equal(await page.locator('#body-table tbody tr').count(), 4);
}

describe('the layout', () => {
  // the picture and what works on it: the keys' buttons (f, the views, the labels), the f field and the four
  // systems, the reading, the press switch, the bodies' buttons, the exact form and the bodies' table
  const tools = ['#tidalscope', '#touch button', '#f-field', '#systems button', '#reading-box', '#press',
    '.body-controls > *', '#exact > *', '#body-table'];

  it('shows the picture and every tool on it in the first screen of a laptop, 1366 × 768', async () => {
    const { context, page, complaints } = await openAt({ viewport: { width: 1366, height: 768 } });
    try {
      await fourBodies(page);
      await page.evaluate(() => scrollTo(0, 0));
      const got = await boxes(page, tools);
      assert.ok(got.page <= got.view.width, `the page is ${got.page} px wide`);
      for (const s of tools)
        for (const b of got[s]) assert.ok(inside(b, got.view), `${s} at ${where(b)}`);
      assert.equal(got['#tidalscope'][0].width, 800, 'the picture at one CSS pixel per canvas pixel');
      assert.deepEqual(complaints, []);
    } finally {
      await context.close();
    }
  });

  for (const [width, height] of [[360, 740], [390, 844]]) {
    it(`keeps at least half the picture in view with the f field in use on a phone, ${width} × ${height}`,
      async () => {
        const phone = { viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
        const { context, page } = await openAt(phone);
        try {
          // each tool brought into view as a reader would, by focusing it, with the bodies' table full
          await fourBodies(page);
          for (const s of ['#f-field', '#exact-vy', '#body-clear']) {
            await page.locator(s).focus();
            await page.locator(s).scrollIntoViewIfNeeded();
            const got = await boxes(page, ['#tidalscope', s]);
            const c = got['#tidalscope'][0];
            const shown = Math.max(0, Math.min(c.bottom, got.view.height) - Math.max(c.top, 0)) / c.height;
            assert.ok(got.scrollY > 0 || s === '#f-field', `${s}: the page did not scroll`);
            assert.ok(inside(got[s][0], got.view), `${s} at ${where(got[s][0])}`);
            assert.ok(shown >= 0.5, `${s} in use: ${(shown * 100).toFixed(0)} % of the picture in view`);
            assert.ok(got.page <= width, `the page is ${got.page} px wide`);
          }
        } finally {
          await context.close();
        }
      });
  }

  it('shows the orbits, their table and Fly it, and the region\'s C a Page Down away on a laptop, 1366 × 768, '
    + 'the picture whole', async () => {
      const { context, page } = await openAt({ viewport: { width: 1366, height: 768 } });
      try {
        await page.locator('#orbit-point input[value="1"]').check();
        await page.locator('#orbit-table').waitFor({ timeout: deadline });
        await page.evaluate(() => scrollTo(0, 0));
        await page.locator('#tidalscope').focus();
        await page.keyboard.press('PageDown');
        const parts = ['#tidalscope', '#orbits', '#orbit-table', '#orbit-fly', '#region-c', '#region-typed'];
        // the page comes to rest where it snaps: twenty frames without a move
        await page.evaluate(() => new Promise((resolve) => {
          let was = -1, still = 0;
          const look = () => {
            still = scrollY === was ? still + 1 : 0;
            was = scrollY;
            if (still < 20) requestAnimationFrame(look);
            else resolve();
          };
          look();
        }));
        const got = await boxes(page, parts);
        for (const s of parts)
          assert.ok(inside(got[s][0], got.view), `${s} at ${where(got[s][0])}, scrolled ${got.scrollY}`);
        assert.equal(got['#tidalscope'][0].width, 800, 'the picture at one CSS pixel per canvas pixel');
      } finally {
        await context.close();
      }
    });

  // a keyboard's Tab from the picture through every control beside or under it
  const upright = [
    ['a tablet upright with a keyboard, 768 × 1024', { viewport: { width: 768, height: 1024 }, hasTouch: true }],
    ['a phone, 360 × 740', { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true }],
    ['a phone, 390 × 844', { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }],
  ];
  for (const [name, options] of upright)
    it(`brings each control taking the focus into view below the picture held at the top, on ${name}`, async () => {
      const { context, page } = await openAt(options);
      try {
        await page.locator('#orbit-point input[value="1"]').check(); // the orbits' controls all on
        await page.locator('#orbit-table').waitFor({ timeout: deadline });
        await page.evaluate(() => scrollTo(0, 0));
        await page.locator('#tidalscope').focus();
        const seen = [];
        for (;;) {
          await page.keyboard.press('Tab');
          const at = await page.evaluate(() => {
            const e = document.activeElement;
            if (!e.closest('.tools')) return null; // the picture held at the top only beside the tools
            const b = e.getBoundingClientRect(), c = document.getElementById('tidalscope').getBoundingClientRect();
            return { name: e.id || `${e.name} ${e.value}`, b: b.toJSON(), picture: c.bottom };
          });
          if (!at) break;
          seen.push(at.name);
          const view = { width: options.viewport.width, height: options.viewport.height };
          assert.ok(inside(at.b, view) && at.b.top >= at.picture,
            `${at.name} at ${where(at.b)}, the picture down to ${at.picture}`);
        }
        assert.ok(seen.length > 25 && seen.includes('region-typed'), seen.join(' '));
      } finally {
        await context.close();
      }
    });

  const whole = [
    ['a tablet upright, 768 × 1024', { viewport: { width: 768, height: 1024 }, hasTouch: true }],
    ['a tablet on its side, 1024 × 768', { viewport: { width: 1024, height: 768 }, hasTouch: true }],
    ['a laptop at 200 % zoom, 1366 × 768', { viewport: { width: 683, height: 384 }, deviceScaleFactor: 2 }],
  ];
  for (const [name, options] of whole) {
    it(`fits the whole picture in the width and the height of ${name}`, async () => {
      const { context, page } = await openAt(options);
      try {
        const got = await boxes(page, ['#tidalscope', '#body-layer', '#status']);
        const c = got['#tidalscope'][0];
        assert.ok(inside(c, got.view), `the picture at ${where(c)} in ${got.view.width} × ${got.view.height}`);
        assert.ok(Math.abs(c.height - c.width * 0.75) < 1, `the picture is ${c.width} × ${c.height}`);
        assert.deepEqual(got['#body-layer'][0], c, 'the bodies\' layer covers the picture');
        assert.ok(got.page <= got.view.width, `the page is ${got.page} px wide`);
      } finally {
        await context.close();
      }
    });
  }

  it('keeps the reading\'s box one size with and without a point to read, in both views', async () => {
    const { context, page } = await openAt({ viewport: { width: 1366, height: 768 } }, '#view=2');
    try {
      const size = async () => {
        const b = (await boxes(page, ['#reading-box', '#tidalscope']))['#reading-box'][0];
        return `${b.width} × ${b.height} at ${b.left}, ${b.top}`;
      };
      const off = await size();
      const c = (await boxes(page, ['#tidalscope']))['#tidalscope'][0];
      await page.mouse.move(c.left + 400, c.top + 150);
      await page.locator('#readout-reach li').first().waitFor({ state: 'visible', timeout: deadline });
      assert.equal(await page.locator('#readout-reach li').count(), 3);
      assert.equal(await size(), off, 'pointing at the picture');
      await page.mouse.move(c.left + 400, c.bottom + 50);
      await page.locator('#readout-hint').waitFor({ state: 'visible', timeout: deadline });
      assert.equal(await size(), off, 'pointing beside it');
    } finally {
      await context.close();
    }
  });
});

describe('the gestures', () => {
  it('reads and releases nothing for a finger held still, where a tap releases a body or reads', async () => {
    const { context, page } = await openAt({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
    try {
      assert.equal(await page.locator('#press input[value=read]').isChecked(), true, 'a finger reads at first');
      await page.locator('#press input[value=release]').check();
      const c = (await boxes(page, ['#tidalscope']))['#tidalscope'][0];
      const k = c.width / 800;
      const cdp = await context.newCDPSession(page);
      const touch = (type, px, py) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: type === 'touchEnd' ? [] : [{ x: c.left + px * k, y: c.top + py * k }] });
      // held still for the half second after which the reading shows, then a little wander and the lift. The
      // page's timers run on the test's clock: the reading and the end of the release are two timers of the
      // same half second, and a wander sent once the first has fired could reach the page before the second.
      await stopClock(page);
      await touch('touchStart', 600, 200);
      await page.clock.runFor(500);
      assert.equal(await page.locator('#readout').isHidden(), false, 'no reading after a hold of half a second');
      await touch('touchMove', 603, 202);
      await touch('touchEnd');
      assert.equal(await page.evaluate(() => window.tidalscope._page_bodies()), 0, 'a held finger released a body');
      assert.equal(await page.locator('#read-x').textContent(), (103 / 180).toFixed(3), 'the reading follows it');
      // a tap at the same place releases one
      await touch('touchStart', 600, 200);
      await touch('touchEnd');
      assert.equal(await page.evaluate(() => window.tidalscope._page_bodies()), 1, 'a tap released no body');
      // with the switch on reading, a tap releases nothing and reads where it lifts
      await page.locator('#press input[value=read]').check();
      await touch('touchStart', 400, 400);
      await touch('touchEnd');
      assert.equal(await page.evaluate(() => window.tidalscope._page_bodies()), 1, 'a tap released while reading');
      // at (-100/180, -100/180) within the 2.2 canvas pixels of one screen pixel on this phone
      for (const axis of ['x', 'y']) {
        const v = Number(await page.locator(`#read-${axis}`).textContent());
        assert.ok(Math.abs(v + 100 / 180) < 2.5 / 180, `a tap read ${axis} = ${v}`);
      }
    } finally {
      await context.close();
    }
  });

  it('reads U and C and releases a body at numbers typed, with the keyboard alone', async () => {
    const { context, page } = await openAt({ viewport: { width: 1366, height: 768 } });
    try {
      // the bodies stand still on the test's stopped clock: moving, the second leaves the picture at t = 4.2
      // (1.4 s at the page's speed, which a busy machine's typing may take) and the third takes its place
      await stopClock(page);
      const cases = [[0.5, 0.5, 0, 0], [-0.35, 1.1, 0.2, -0.45], [1.25, -0.2, -0.6, 0]];
      for (const [n, [x, y, vx, vy]] of cases.entries()) {
        await page.locator('#exact-x').focus();
        for (const v of [x, y, vx, vy]) {
          await page.keyboard.press('Control+A');
          await page.keyboard.type(String(v));
          await page.keyboard.press('Tab');
        }
        await page.keyboard.press('Enter'); // Read there, the focus on it after the four fields
        const u = potential(0.1, x, y);
        const read = await page.evaluate(() =>
          ['x', 'y', 'u', 'c'].map((k) => document.getElementById('read-' + k).textContent));
        assert.deepEqual(read, [x.toFixed(3), y.toFixed(3), u.toFixed(4), (-2 * u).toFixed(4)], `read at ${x}, ${y}`);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter'); // Release there
        const c = await page.evaluate((i) => window.tidalscope._page_bodyjacobi(i), n);
        assert.ok(Math.abs(c - (-2 * u - vx * vx - vy * vy)) < 1e-9, `C ${c} of the release at ${x}, ${y}`);
      }
      await page.locator('#exact-x').fill('abc');
      await page.locator('#exact-release').click();
      assert.match(await page.locator('#exact-message').textContent(), /^x: type a number/);
      assert.equal(await page.evaluate(() => window.tidalscope._page_bodies()), 3);
      // the field at fault is marked invalid for assistive technology, and a good one valid
      const marks = () => page.evaluate(() =>
        ['x', 'y', 'vx', 'vy'].map((k) => document.getElementById('exact-' + k).getAttribute('aria-invalid')));
      assert.deepEqual(await marks(), ['true', 'false', 'false', 'false'], 'x typed abc');
      await page.locator('#exact-x').fill('0.5');
      await page.locator('#exact-y').fill('1e999');
      await page.locator('#exact-read').click();
      assert.match(await page.locator('#exact-message').textContent(), /^y: type a number/);
      assert.deepEqual(await marks(), ['false', 'true', 'false', 'false'], 'y typed 1e999');
      await page.locator('#exact-y').fill('0.5');
      await page.locator('#exact-read').click();
      assert.deepEqual(await marks(), ['false', 'false', 'false', 'false'], 'all four numbers');
      assert.equal(await page.locator('#exact-message').textContent(), '');
    } finally {
      await context.close();
    }
  });
});

describe('the page\'s work', () => {
  // Counts every change to the text or elements of each part named, from now on, in window.renewed.
  const countChanges = (page, ids) =>
    page.evaluate((list) => {
      window.renewed = {};
      for (const id of list) {
        window.renewed[id] = 0;
        new MutationObserver((m) => (window.renewed[id] += m.length)).observe(document.getElementById(id),
          { subtree: true, childList: true, characterData: true, attributes: true });
      }
    }, ids);

  it('renews each part beside the picture only when a frame changed its inputs', async () => {
    const { page, context } = await openAt({ viewport: { width: 1366, height: 768 } });
    try {
      await settled(page); // the first state in every part, those out of sight too
      await countChanges(page, ['legend', 'panel-points', 'panel-f', 'panel-labels', 'link', 'pointer']);
      // the parts renewed by the frame the action asks for
      const renewed = async (action) => {
        await page.evaluate(() => Object.keys(window.renewed).forEach((k) => (window.renewed[k] = 0)));
        const n = await page.evaluate(() => window.tidalscopeFrames.count());
        await action();
        await page.waitForFunction((was) => window.tidalscopeFrames.count() > was, n, { timeout: deadline });
        await page.evaluate(() => running.settled()); // the parts out of sight too
        const got = await page.evaluate(() => window.renewed);
        return Object.keys(got).filter((k) => got[k] > 0).sort();
      };
      const key = (k) => () => page.locator('#tidalscope').press(k);
      // a frame asked for without a change to the state
      const same = () => page.evaluate(() => window.tidalscope._page_setlabels(window.tidalscope._page_labels()));
      // labels: the panel's switch and the link; f: the legend, the panel's f and rows and the link (and the
      // reading, which shows nothing with no pointer over the picture); the view: the legend and the link
      assert.deepEqual(await renewed(key('l')), ['link', 'panel-labels']);
      assert.deepEqual(await renewed(same), []);
      assert.deepEqual(await renewed(key('ArrowRight')), ['legend', 'link', 'panel-f', 'panel-points']);
      assert.deepEqual(await renewed(same), []);
      assert.deepEqual(await renewed(key('2')), ['legend', 'link']);
      assert.deepEqual(await renewed(same), []);
    } finally {
      await context.close();
    }
  });

  it('renews a part out of sight once the state rests or the part comes into sight, not at every frame', async () => {
    const { page, context } = await openAt({ viewport: { width: 1366, height: 768 } });
    try {
      await settled(page);
      // the legend lies below the first screen; the page's timers on the test's clock, so only the test ends a rest
      await countChanges(page, ['legend']);
      await stopClock(page);
      const firstLevel = () => page.evaluate(() => [document.querySelector('#legend data').value,
        String(window.tidalscope._page_level(0))]);
      // a held key: a frame within 20 ms of each press by the page's clock, the field (in sight) following each,
      // the legend none
      await page.locator('#tidalscope').focus();
      for (let n = 1; n <= 3; n++) {
        await page.keyboard.press('ArrowRight');
        await page.clock.runFor(20);
        assert.equal((await frameAfterKeys(page, deadline)).f, (100 + n) * 0.001);
        assert.equal(await page.locator('#f-field').inputValue(), (0.1 + n * 0.001).toFixed(3));
      }
      assert.equal(await page.evaluate(() => window.renewed.legend), 0, 'renewed out of sight');
      // at most 120 ms after the last frame it still waits; 100 more and it shows the last f's levels
      await page.clock.runFor(100);
      assert.equal(await page.evaluate(() => window.renewed.legend), 0, 'renewed before the state rested');
      await page.clock.runFor(100);
      await settled(page);
      const [shown, level] = await firstLevel();
      assert.equal(shown, level);
      // brought into sight, it catches up at once, with the page's clock standing still
      await page.keyboard.press('ArrowRight');
      await page.clock.runFor(20);
      assert.equal((await frameAfterKeys(page, deadline)).f, 104 * 0.001);
      assert.notEqual((await firstLevel())[0], (await firstLevel())[1], 'renewed out of sight');
      await page.locator('#legend').scrollIntoViewIfNeeded();
      await settled(page);
      const [now, want] = await firstLevel();
      assert.equal(now, want);
    } finally {
      await context.close();
    }
  });
});
