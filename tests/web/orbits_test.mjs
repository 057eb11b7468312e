// The page's orbits and allowed region in headless Chromium, at Earth–Moon as its button sets it (f = 0.012):
// the smallest orbit about L1 has the period of the linear motion about L1, found here from the potential
// written out again; the CSV copied is what the orbits command prints for the same orbit; Fly it releases a
// body at the orbit's start with its velocity; a new f finds the family afresh; the region's shading follows
// U = -C/2 to a pixel, and passing C(L1) opens the neck between the masses and says so.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { closePages, compare, frameAfterKeys, openPage, readCanvas } from '../../tools/browser.mjs';
import { decodePng } from '../../tools/png.mjs';

const top = fileURLToPath(new URL('../..', import.meta.url));
const deadline = 10000; // ms: a busy machine may be slow to schedule frames
const f = 0.012;

// The orbits command's CSV (the built program when the build names it, else the script that builds it).
function command(args, frac = f) {
  const [file, pre] = process.env.TIDALSCOPE_ORBITS_PROGRAM
    ? [process.env.TIDALSCOPE_ORBITS_PROGRAM, []] : ['bash', [join(top, 'scripts', 'orbits.sh')]];
  return execFileSync(file, [...pre, '--f', String(frac), '--point', 'L1', ...args], { encoding: 'utf8' });
}

// The effective potential written out again, its slope along the x axis and the sum A = (1-f)/r1^3 + f/r2^3;
// the start view maps pixel centre (px, py) to ((px + 0.5 - 500) / 180, (300 - py - 0.5) / 180).
const u = (m, x, y) => -(1 - m) / Math.hypot(x + m, y) - m / Math.hypot(x - 1 + m, y) - (x * x + y * y) / 2;
// Where a body set off from (x, 0) with velocity (0, vy) is after time t in the rotating frame, by the classical
// fourth-order Runge-Kutta method in steps of at most 1e-3 (x'' = 2y' - dU/dx, y'' = -2x' - dU/dy).
function flown(m, x, vy, t) {
  const pull = (px, py) => {
    const r1 = Math.hypot(px + m, py) ** 3, r2 = Math.hypot(px - 1 + m, py) ** 3;
    return [px - (1 - m) * (px + m) / r1 - m * (px - 1 + m) / r2, py - (1 - m) * py / r1 - m * py / r2];
  };
  const rate = ([px, py, vx, vy]) => {
    const [ax, ay] = pull(px, py);
    return [vx, vy, ax + 2 * vy, ay - 2 * vx];
  };
  const n = Math.ceil(t / 1e-3), h = t / n;
  let s = [x, 0, 0, vy];
  const along = (k, c) => s.map((v, i) => v + c * h * k[i]);
  for (let i = 0; i < n; i++) {
    const k1 = rate(s), k2 = rate(along(k1, 0.5)), k3 = rate(along(k2, 0.5)), k4 = rate(along(k3, 1));
    s = s.map((v, j) => v + h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]));
  }
  return [s[0], s[1]];
}
const slope = (m, x) => -x + (1 - m) * Math.sign(x + m) / (x + m) ** 2 + m * Math.sign(x - 1 + m) / (x - 1 + m) ** 2;
const worldx = (px) => (px + 0.5 - 500) / 180, worldy = (py) => (300 - py - 0.5) / 180;

// L1 by bisection of the slope between the masses, and the frequency of the linear motion about it: with
// Uxx = -(1 + 2A) and Uyy = -(1 - A) the planar modes solve s^2 + (4 - a - b)s + ab = 0 for s = lambda^2, a = 1 + 2A,
// b = 1 - A; the oscillating one has s = -omega^2.
function l1(m) {
  let lo = -m + 1e-9, hi = 1 - m - 1e-9;
  for (let k = 0; k < 200; k++) {
    const mid = (lo + hi) / 2;
    if (slope(m, mid) > 0 === slope(m, lo) > 0) lo = mid;
    else hi = mid;
  }
  const x = (lo + hi) / 2, a3 = (1 - m) / Math.abs(x + m) ** 3 + m / Math.abs(x - 1 + m) ** 3;
  const a = 1 + 2 * a3, b = 1 - a3, beta = (4 - a - b) / 2;
  return { x, c: -2 * u(m, x, 0), omega2: beta + Math.sqrt(beta * beta - a * b) };
}

let page, complaints;
const program = (name, ...args) => page.evaluate(([n, a]) => window.tidalscope[n](...a), [`_page_${name}`, args]);
const text = (s) => page.locator(s).textContent();

before(async () => {
  ({ page, complaints } = await openPage({ context: { viewport: { width: 1366, height: 900 },
    permissions: ['clipboard-read', 'clipboard-write'] } }));
  await page.evaluate(() => window.tidalscopeFrames.mark());
  await page.locator('#systems button[data-f="0.012"]').click();
  await frameAfterKeys(page, deadline);
  assert.equal(await program('f'), f);
});

after(closePages);

afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

// The L1 family chosen (again), its table shown.
async function l1family() {
  await page.locator('#orbit-point input[value="1"]').check();
  await page.locator('#orbit-table').waitFor({ timeout: deadline });
}

describe('the orbits about L1 at Earth–Moon', () => {
  it('starts from the linear period about L1', async () => {
    // the published linear period where it was published, as a check on the linearisation above
    const published = 2 * Math.PI / Math.sqrt(l1(0.012150585609624).omega2);
    assert.ok(Math.abs(published - 2.69158) < 1e-5, `the linear period at f = 0.01215: ${published}`);
    await l1family();
    const t = Number((await page.locator('#orbit-table td').nth(2).textContent()));
    const linear = 2 * Math.PI / Math.sqrt(l1(f).omega2);
    assert.ok(Math.abs(t - linear) < 1e-3, `T = ${t}, the linear period ${linear}`);
    // the periods before a body strays as the program gives them (a native test holds them to flights)
    const periods = (await program('orbit', 0, 7)).toFixed(1);
    assert.ok(Number(periods) > 3 && Number(periods) < 5, `${periods} periods`);
    assert.match(await text('#orbit-words'), new RegExp(`follows it for about ${periods} periods .* before it has ` +
      'strayed 0.001 from it, as the orbit is unstable: ν = [0-9.]+, a small deviation grows e-fold in ' +
      'T / ln λmax = [0-9.]+ time units'));
  });

  it('copies the CSV the orbits command prints for the same orbit', async () => {
    await l1family();
    for (const k of [0, 6]) {
      await page.locator('#orbit-index').fill(String(k));
      await page.locator('#orbit-copy').click();
      await page.locator('#orbit-words', { hasText: 'copied' }).waitFor({ timeout: deadline });
      const lines = command(['--count', String(k + 1)]).split('\n');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, `${lines[0]}\n${lines[k + 1]}\n`, `orbit ${k}`);
      await page.locator('#orbit-words').evaluate((e) => (e.textContent = ''));
    }
    // an orbit through a typed x0, as the command finds it for the same x0
    await page.locator('#orbit-x0').fill('0.8');
    await page.locator('#orbit-x0').press('Enter');
    await page.locator('#orbit-copy').click();
    await page.locator('#orbit-words', { hasText: 'copied' }).waitFor({ timeout: deadline });
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), command(['--x0', '0.8']));
  });

  it('quotes 40 characters at most of a typed x0 that has no orbit, however long', async () => {
    await l1family();
    // set as a script or an autofill would, past the field's own limit of characters
    const x0 = '0.9' + '0'.repeat(99997); // between L1 and the Moon: no orbit of the family
    await page.locator('#orbit-x0').evaluate((e, v) => (e.value = v), x0);
    await page.locator('#orbit-x0').press('Enter');
    await page.locator('#orbit-words', { hasText: 'No orbit' }).waitFor({ timeout: deadline });
    const words = await text('#orbit-words');
    assert.ok(words.startsWith(`No orbit of this family through x0 = "${x0.slice(0, 39)}\u2026": `), words.slice(0, 200));
    assert.ok(words.length < 400, `${words.length} characters said`);
    // the family shown again for the cases after: no orbit hid its table
    await page.locator('#orbit-point input[value="2"]').check();
    await l1family();
  });

  it('flies a body from the orbit\'s start with its velocity and its C', async () => {
    await l1family();
    await page.locator('#orbit-index').fill('10');
    const [x0, vy0] = [await program('orbit', 10, 0), await program('orbit', 10, 1)];
    assert.equal(Number(await page.locator('#orbit-x0').inputValue()), x0);
    await page.locator('#body-speed').fill('0.5'); // slow, to see where it sets off to
    await page.locator('#orbit-fly').click();
    await page.waitForFunction(() => window.tidalscope._page_bodies() === 1 &&
      window.tidalscope._page_bodyt(0) > 0.02, null, { timeout: deadline });
    // read at one moment: the body moves on between two calls from here
    const [t, px, py] = await page.evaluate(() =>
      ['bodyt', 'bodyx', 'bodyy'].map((n) => window.tidalscope[`_page_${n}`](0)));
    // where the test's own integration from (x0, 0) with (0, vy0) puts it at that t, whatever t the page had
    // reached when read
    const [x, y] = flown(f, x0, vy0, t);
    assert.ok(Math.abs(px - (500 + 180 * x)) < 1 && Math.abs(py - (300 - 180 * y)) < 1,
      `pixel (${px}, ${py}) at t = ${t}, flown to (${500 + 180 * x}, ${300 - 180 * y})`);
    assert.ok(Math.sign(300 - py) === Math.sign(vy0), `y pixel ${py}, vy0 ${vy0}`);
    const c = -2 * u(f, x0, 0) - vy0 * vy0;
    assert.ok(Math.abs(await program('bodyjacobi', 0) - c) < 1e-9, `C ${await program('bodyjacobi', 0)}, ${c}`);
    await page.locator('#body-clear').click();
    await page.locator('#body-speed').fill('3');
  });

  it('finds the family afresh for a new f, its old orbits gone', async () => {
    await l1family();
    await page.locator('#orbit-index').fill('6');
    await page.locator('#tidalscope').focus();
    await page.evaluate(() => window.tidalscopeFrames.mark());
    await page.keyboard.press('ArrowRight');
    await frameAfterKeys(page, deadline);
    try {
      const next = await program('f'); // the key's f is 13 steps of 0.001, not the literal 0.013
      assert.ok(Math.abs(next - 0.013) < 1e-15, `f ${next}`);
      await page.locator('#orbit-copy').click();
      await page.locator('#orbit-words', { hasText: 'copied' }).waitFor({ timeout: deadline });
      // the smallest orbit of the new family, chosen again, as the command gives it at the new f
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), command(['--count', '1'], next));
      assert.equal(await page.locator('#orbit-index').inputValue(), '0');
    } finally {
      await page.evaluate(() => window.tidalscopeFrames.mark());
      await page.locator('#systems button[data-f="0.012"]').click();
      await frameAfterKeys(page, deadline);
    }
    assert.equal(await program('f'), f);
  });

  it('says why there is no orbit through a typed x0 in the orbits command\'s words', async () => {
    await l1family();
    // beyond L1 towards M2, on the wrong side for the L1 family: the command refuses it with exit status 2
    let said = '';
    try {
      command(['--x0', '0.9']);
    } catch (e) {
      said = String(e.stderr);
    }
    const reason = said.match(/^tidalscope-orbits: L1 at f 0\.012: (.+)\n$/);
    assert.ok(reason, `the command's words: ${said}`);
    await page.locator('#orbit-x0').fill('0.9');
    await page.locator('#orbit-x0').press('Enter');
    // the answer of the search beside the page
    await page.locator('#orbit-words', { hasText: 'No orbit' }).waitFor({ timeout: deadline });
    assert.equal(await text('#orbit-words'), `No orbit of this family through x0 = "0.9": ${reason[1]}.`);
    assert.ok(await page.locator('#orbit-table').isHidden());
    await page.locator('#orbit-index').fill('0'); // the smallest orbit chosen again
    await page.locator('#orbit-index').dispatchEvent('input');
  });
});

// The region layer's shaded pixels as a string of 0 and 1, row by row.
const shaded = () => page.evaluate(() => {
  const c = document.getElementById('region-layer');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 3; i < d.length; i += 4) s += d[i] ? '1' : '0';
  return s;
});

async function shade(c) {
  await page.locator('#region-typed').fill(String(c));
  await page.locator('#region-typed').press('Enter');
  return shaded();
}

describe('the region a Jacobi constant allows at Earth–Moon', () => {
  it('shades where U > -C/2 inside the plot frame, wrong nowhere but within a pixel of the edge', async () => {
    const [left, topRow, right, bottom] = await Promise.all([0, 1, 2, 3].map((k) => program('frame', k)));
    for (const c of [3.19, 3.1, 3.0]) {
      const s = await shade(c);
      const out = (px, py) => u(f, worldx(px), worldy(py)) > -c / 2;
      let count = 0, edges = 0;
      for (let py = 0; py < 600; py++)
        for (let px = 0; px < 800; px++) {
          const got = s[py * 800 + px] === '1';
          const inFrame = px > left && px < right && py > topRow && py < bottom;
          if (got) count++;
          if (!inFrame) {
            assert.ok(!got, `(${px}, ${py}) outside the frame is shaded`);
            continue;
          }
          if (got === out(px, py)) continue;
          // wrong only where the curve U = -C/2 passes within a pixel
          const near = [[-1, 0], [1, 0], [0, -1], [0, 1]].some(([dx, dy]) => out(px + dx, py + dy) === got);
          assert.ok(near, `C = ${c}: (${px}, ${py}) is ${got ? '' : 'not '}shaded`);
          edges++;
        }
      assert.ok(count > 1000, `C = ${c}: ${count} pixels shaded`);
      // the program judges each pixel at its centre as this test does, so only rounding right on the curve
      // may differ: a handful of pixels, where a shifted threshold moves hundreds
      assert.ok(edges < 50, `C = ${c}: ${edges} pixels judged otherwise at the edge`);
    }
  });

  it('joins the two inner regions as C passes C(L1), and says so', async () => {
    const { c } = l1(f);
    assert.match(await text('#region-critical'), new RegExp(`C\\(L1\\) = ${c.toFixed(4)}`));
    // the pixels of the row under the x axis between the masses, a few pixels clear of each
    const between = (s) => {
      const row = [];
      for (let px = Math.ceil(500 - 180 * f) + 4; px < 500 + 180 * (1 - f) - 4; px++) row.push(s[300 * 800 + px]);
      return row.join('');
    };
    assert.match(between(await shade(c + 1e-3)), /1/, 'apart just above C(L1)');
    assert.match(await text('#region-words'), /the neck at L1 is closed/);
    assert.doesNotMatch(between(await shade(c - 1e-3)), /1/, 'joined just below C(L1)');
    assert.match(await text('#region-words'), /the neck at L1 opens/);
    await page.locator('#region-on').uncheck();
    assert.doesNotMatch(await shaded(), /1/, 'off: no shading');
  });
});

describe('the layers on the screen', () => {
  // the picture's box as the browser composes it with the layers over it, and as the canvas alone holds it
  const screen = async () => {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return decodePng(await page.locator('#tidalscope').screenshot()).rgba;
  };

  it('show the family over the picture, and the shading over both', async () => {
    await page.locator('#region-on').uncheck();
    await l1family();
    const family = await screen();
    const { count } = compare(family, await readCanvas(page));
    assert.ok(count > 200, `${count} pixels of the family on the screen`);
    await shade(3.1);
    const both = await screen();
    const shading = compare(both, family).count;
    assert.ok(shading > 1000, `${shading} pixels of the shading on the screen`);
    await page.locator('#region-on').uncheck();
    assert.equal(compare(await screen(), family).count, 0, 'the shading gone from the screen once turned off');
  });
});
