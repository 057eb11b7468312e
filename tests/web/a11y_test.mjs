// The page for a screen reader, in a real browser: the accessibility tree holds the panel's figures as text,
// equal to what the panel draws (figures found here by bisection, not by the program), the picture is an image
// whose name tells the state, and the state is announced politely once, after a run of key presses.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { closePages, frameAfterKeys, openPage, settled, stopClock } from '../../tools/browser.mjs';

const deadline = 10000; // ms
let page;

// The x of L1, L2 and L3 for the mass fraction m: where the pulls of the two masses and the centrifugal force
// balance on the x axis, found by bisection.
function lagrange(m) {
  const xa = -m, xb = 1 - m;
  const force = (x) => (-(1 - m) * Math.sign(x - xa)) / (x - xa) ** 2 - (m * Math.sign(x - xb)) / (x - xb) ** 2 + x;
  const bisect = (lo, hi) => {
    const rising = force(lo) < 0;
    for (let n = 0; n < 200; n++) {
      const mid = (lo + hi) / 2;
      if ((force(mid) < 0) === rising) lo = mid;
      else hi = mid;
    }
    return (lo + hi) / 2;
  };
  return [bisect(xa + 1e-9, xb - 1e-9), bisect(xb + 1e-9, 3), bisect(-3, xa - 1e-9)];
}

// A figure to three decimals, as the panel prints it; the program's points may differ from these in the 8th
// decimal (its potential is softened), so a figure within that of a rounding edge would prove nothing.
function fixed(x) {
  assert.ok(Math.abs(Math.abs(x * 1000 - Math.trunc(x * 1000)) - 0.5) > 1e-3, `${x} is too near a rounding edge`);
  return x.toFixed(3);
}

// What the panel shows for mass fraction m, as the accessibility tree should hold it.
function panel(m, view, labels, points = lagrange(m).map(fixed)) {
  const rows = [['M1', fixed(-m), '0.000'], ['M2', fixed(1 - m), '0.000'], ['L1', points[0], '0.000'],
    ['L2', points[1], '0.000'], ['L3', points[2], '0.000'], ['L4', fixed(0.5 - m), fixed(Math.sqrt(3) / 2)]];
  return [
    '- region "The panel as text":',
    `  - paragraph: "f = M2/(M1+M2): ${m.toFixed(3)}; view: ${view}; labels: ${labels}"`,
    '  - table "The masses and the Lagrangian points":',
    '    - caption: The masses and the Lagrangian points',
    '    - rowgroup:',
    '      - row "Point x y":',
    '        - columnheader "Point"',
    '        - columnheader "x"',
    '        - columnheader "y"',
    '    - rowgroup:',
    ...rows.flatMap(([name, x, y]) => [
      `      - row "${name} ${x} ${y}":`,
      `        - rowheader "${name}"`,
      `        - cell "${x}"`,
      `        - cell "${y}"`,
    ]),
  ].join('\n');
}

// The announcements made so far, once the latest one is text; it fails when that does not come.
async function announced(text) {
  const said = await page.evaluate(([want, ms]) => new Promise((resolve) => {
    const seen = () => window.announcements.at(-1) === want;
    if (seen()) return resolve(window.announcements);
    const watch = new MutationObserver(() => {
      if (seen()) watch.disconnect(), resolve(window.announcements);
    });
    watch.observe(document.getElementById('announce'), { childList: true, characterData: true, subtree: true });
    setTimeout(() => resolve(window.announcements), ms);
  }), [text, deadline]);
  assert.equal(said.at(-1), text, 'the latest announcement');
  return said;
}

const picture = (state) => page.getByRole('img', { name: `Contour plot of the effective potential, ${state}` });

// Every text the live region has held, in order, watched from before the page's scripts run: the first frame
// may come before the document is whole.
function watchAnnouncements() {
  window.announcements = [];
  new MutationObserver((changes) => {
    const live = document.getElementById('announce');
    if (live && changes.some((m) => live.contains(m.target))) window.announcements.push(live.textContent);
  }).observe(document, { childList: true, characterData: true, subtree: true });
}

before(async () => {
  ({ page } = await openPage({ init: [watchAnnouncements] }));
});

after(closePages);

describe('the page for a screen reader', () => {
  it('bisects to the published points for f = 0.1 and 0.001', () => {
    assert.deepEqual(lagrange(0.1).map((x) => x.toFixed(6)), ['0.609035', '1.259700', '-1.041609']);
    assert.deepEqual(lagrange(0.001).map((x) => x.toFixed(6)), ['0.931287', '1.069916', '-1.000417']);
  });

  it('holds the panel as text at start, names the picture by its state and announces nothing', async () => {
    await settled(page); // the panel lies below the first screen, renewed once the state rests
    assert.equal(await page.locator('#panel').ariaSnapshot(), panel(0.1, 'normal contours', 'shown'));
    assert.equal(await picture('f = 0.100, normal contours, labels shown').count(), 1);
    assert.equal(await page.locator('#announce').getAttribute('aria-live'), 'polite');
    assert.deepEqual(await page.evaluate(() => window.announcements), []);
    assert.equal(await page.locator('#announce').textContent(), '');
  });

  it('holds the panel as text after 88 Left presses (f = 0.012) and in view 2', async () => {
    await page.locator('#tidalscope').focus();
    for (let n = 0; n < 88; n++) await page.keyboard.press('ArrowLeft');
    assert.equal((await frameAfterKeys(page, deadline)).f, 12 * 0.001);
    await settled(page);
    assert.equal(await page.locator('#panel').ariaSnapshot(), panel(0.012, 'normal contours', 'shown'));
    await announced('f = 0.012, normal contours, labels shown');
    assert.equal(await picture('f = 0.012, normal contours, labels shown').count(), 1);

    await page.keyboard.press('2');
    await page.keyboard.press('l');
    assert.equal((await frameAfterKeys(page, deadline)).view, 2);
    await settled(page);
    assert.equal(await page.locator('#panel').ariaSnapshot(), panel(0.012, 'Lagrangian points', 'hidden'));
    await announced('f = 0.012, Lagrangian points, labels hidden');
    assert.equal(await picture('f = 0.012, Lagrangian points, labels hidden').count(), 1);
  });

  it('announces a run of steps once, when it has settled for half a second, not at every frame', async () => {
    const was = (await page.evaluate(() => window.announcements)).length;
    // the page's timers on a clock of the test's, so a slow step cannot pass for a settled one
    await stopClock(page);
    // a held key: one step a frame, each drawn before the next, 100 ms apart by the page's clock
    for (let n = 0; n < 10; n++) {
      await page.keyboard.press('ArrowRight');
      await page.clock.runFor(100);
      assert.equal((await frameAfterKeys(page, deadline)).f, (13 + n) * 0.001);
    }
    // the last frame came at most 100 ms ago: 300 more make less than half a second
    await page.clock.runFor(300);
    assert.deepEqual((await page.evaluate(() => window.announcements)).slice(was), [], 'before it had settled');
    await page.clock.runFor(300);
    assert.deepEqual((await page.evaluate(() => window.announcements)).slice(was),
      ['f = 0.022, Lagrangian points, labels hidden']);
  });
});
