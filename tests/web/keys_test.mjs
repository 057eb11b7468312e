// The keys in a real browser: the program takes only the keys it acts on, and every other key (scrolling,
// function keys, anything held with Ctrl, Alt or Meta) keeps the browser's meaning; the buttons work from the
// keyboard and keep its focus, a held arrow button repeats, many keys at once make few frames, and a page in
// another site's frame takes no focus until it is given one.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { closePages, frameAfterKeys, openPage, site, stopClock } from '../../tools/browser.mjs';

const deadline = 10000; // ms
after(closePages);

// A page of the site, shorter than itself so it can scroll, with the program's first frame drawn.
async function open(viewport = { width: 1000, height: 500 }) {
  return (await openPage({ context: { viewport } })).page;
}

// The settings as the program reads them back.
const settings = (page) =>
  page.evaluate(() => {
    const p = window.tidalscope;
    return { f: p.UTF8ToString(p._page_ftext()), view: p._page_view(), labels: p._page_labels() };
  });
const start = { f: '0.100', view: 1, labels: 1 };

describe('keys in the browser', () => {
  it('takes only the keys the program acts on; the rest keep their browser meaning', async () => {
    const page = await open();
    // what the page's own handlers left of each keydown, seen last as it bubbles to the window
    await page.evaluate(() => addEventListener('keydown', (e) => (window.lastKey = e.defaultPrevented)));
    const keys = [
      // key, taken from the browser, the settings after it (unchanged where not given)
      ['PageDown', false], ['Space', false], ['ArrowUp', false], ['ArrowDown', false], ['Home', false],
      ['End', false], ['PageUp', false], ['Enter', false], ['3', false], ['F1', false], ['F3', false],
      ['F11', false], ['Control+l', false], ['Control+r', false], ['Control+2', false], ['Alt+1', false],
      ['Alt+l', false], ['Meta+ArrowRight', false], ['Control+ArrowLeft', false],
      ['ArrowRight', true, { f: '0.101' }], ['ArrowLeft', true, { f: '0.100' }], ['2', true, { view: 2 }],
      ['1', true, { view: 1 }], ['l', true, { labels: 0 }], ['Shift+L', true, { labels: 1 }],
      ['2', true, { view: 2 }], ['2', true, {}], ['1', true, { view: 1 }],
    ];
    let want = start;
    for (const [key, taken, change] of keys) {
      await page.locator('#tidalscope').focus();
      await page.keyboard.press(key);
      want = { ...want, ...change };
      assert.equal(await page.evaluate(() => window.lastKey), taken, `${key} taken from the browser`);
      assert.deepEqual(await settings(page), want, `the settings after ${key}`);
    }
    await page.context().close();
  });

  it('scrolls the page with the scrolling keys while the picture has the focus', async () => {
    const page = await open();
    for (const [key, from, down] of [['PageDown', 0, true], ['Space', 0, true], ['ArrowDown', 0, true],
      ['End', 0, true], ['PageUp', 300, false], ['ArrowUp', 300, false], ['Home', 300, false]]) {
      await page.evaluate((y) => {
        scrollTo({ top: y, behavior: 'instant' });
        document.getElementById('tidalscope').focus({ preventScroll: true });
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      }, from);
      // where the page comes to rest after the key, or where it stays when the key does not scroll
      await page.evaluate(() => {
        window.scrolled = new Promise((resolve) => {
          addEventListener('scrollend', () => resolve(scrollY), { once: true });
          setTimeout(() => resolve(scrollY), 3000);
        });
      });
      assert.equal(await page.evaluate(() => scrollY), from, 'the page is long enough to scroll');
      await page.keyboard.press(key);
      const to = await page.evaluate(() => window.scrolled);
      assert.ok(down ? to > from : to < from, `${key} scrolled from ${from} to ${to}`);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
    }
    assert.deepEqual(await settings(page), start);
    await page.context().close();
  });

  it('keeps the focus on a button pressed with Enter or Space, one step a press', async () => {
    const page = await open();
    await page.locator('#tidalscope').focus();
    for (const [key, button, f] of [['Enter', 'Larger M2', '0.103'], ['Space', 'Smaller M2', '0.100'],
      ['Enter', 'Smaller M2', '0.097']]) {
      // Tab on from the picture to the button, as a keyboard user would
      for (let n = 0; n < 10; n++) {
        if ((await page.evaluate(() => document.activeElement.getAttribute('aria-label'))) === button) break;
        await page.keyboard.press('Tab');
      }
      for (let n = 0; n < 3; n++) await page.keyboard.press(key);
      assert.equal((await settings(page)).f, f, `three presses of ${key} on ${button}`);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), button);
      await page.keyboard.press('Shift+Tab');
    }
    await page.context().close();
  });

  it('names the buttons by what they do', async () => {
    const page = await open();
    for (const [name, key, change] of [['Smaller M2', 'ArrowLeft', { f: '0.099' }],
      ['Larger M2', 'ArrowRight', { f: '0.100' }], ['Lagrangian points', '2', { view: 2 }],
      ['Normal contours', '1', { view: 1 }], ['Show/hide labels', 'L', { labels: 0 }]]) {
      const button = page.getByRole('button', { name, exact: true });
      assert.equal(await button.getAttribute('aria-keyshortcuts'), key);
      const was = await settings(page);
      await button.click();
      assert.deepEqual(await settings(page), { ...was, ...change }, name);
    }
    await page.context().close();
  });

  it('repeats a held arrow button like a held key, and stops on release', async () => {
    const page = await open();
    const button = page.getByRole('button', { name: 'Larger M2', exact: true });
    await button.scrollIntoViewIfNeeded();
    const box = await button.boundingBox();
    // the keys the button sends, counted where the program hears them
    await page.evaluate(() => {
      window.sent = 0;
      document.getElementById('tidalscope').addEventListener('keydown', () => window.sent++);
    });
    // the page's timers on a clock of the test's: held 1200 ms exactly, however busy the machine
    await stopClock(page);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.clock.runFor(1200);
    await page.mouse.up();
    // as a keyboard repeats: one step at once, then one each 33 ms once 500 ms have passed
    const steps = 1 + Math.floor((1200 - 500) / 33);
    assert.equal(await page.evaluate(() => window.sent), steps, 'keys sent while held');
    assert.equal((await settings(page)).f, (0.1 + steps * 0.001).toFixed(3), 'f after holding the button');
    await page.clock.runFor(1000); // many repeat ticks: none may come after the release
    assert.equal(await page.evaluate(() => window.sent), steps, 'keys sent after the release');
    await page.context().close();
  });

  it('draws fewer frames than keys when 50 Right presses come at once, ending on f = 0.150', async () => {
    const page = await open();
    await page.locator('#tidalscope').focus();
    const before = await page.evaluate(() => window.tidalscopeFrames.count());
    await Promise.all(Array.from({ length: 50 }, () => page.keyboard.press('ArrowRight')));
    const shown = await frameAfterKeys(page, deadline);
    assert.equal(shown.f, 150 * 0.001);
    assert.ok(shown.frames - before < 50, `${shown.frames - before} frames for 50 keys`);
    assert.equal((await settings(page)).f, '0.150');
    await page.context().close();
  });

  it('takes the focus at load as the top-level page, without scrolling to the picture', async () => {
    const page = await open({ width: 1000, height: 200 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
    assert.equal(await page.evaluate(() => scrollY), 0);
    await page.context().close();
  });

  it('takes no focus and no scroll from the host page when it is a guest in a frame', async () => {
    const { page } = await openPage({ go: false, context: { viewport: { width: 1000, height: 700 } } });
    const { server } = await site();
    // the host page, from a server of its own under another name: another origin than the site's
    const host = createServer((req, res) => {
      res.writeHead(200, { 'content-type': 'text/html' }).end(`<!DOCTYPE html><button id="before">before</button>
        <div style="height:1500px"></div><iframe src="${server.url}" width="900" height="1300"></iframe>
        <div style="height:1500px"></div>`);
    });
    await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
    await page.goto(`http://localhost:${host.address().port}/`);
    const frame = page.frames().find((f) => f.url() === server.url);
    assert.ok(frame, 'the frame of the site');
    // the program running (a frame out of view draws nothing until it is scrolled to)
    await frame.waitForFunction(() => window.tidalscope, null, { timeout: deadline });
    assert.equal(await page.evaluate(() => scrollY), 0, 'the host scrolled');
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY', 'the host lost its focus');
    // a click gives the picture the keys
    await frame.locator('#tidalscope').click();
    await page.keyboard.press('ArrowRight');
    const f = () => frame.evaluate(() => window.tidalscope.UTF8ToString(window.tidalscope._page_ftext()));
    assert.equal(await f(), '0.101');
    // and so does Tab from the host's button
    await page.locator('#before').focus();
    await page.keyboard.press('Tab');
    assert.equal(await frame.evaluate(() => document.activeElement.id), 'tidalscope');
    await page.keyboard.press('ArrowRight');
    assert.equal(await f(), '0.102');
    await page.context().close();
    host.close();
  });
});
