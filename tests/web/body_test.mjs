// Bodies over the picture in headless Chromium: a click releases a body whose path and zero-velocity curve
// appear on the layer while the picture beneath stays the reference picture to the pixel; its C stays as
// released; a drag shows its arrow and gives the velocity it stands for; a key after a click reaches the
// program and removes the bodies, and so does Start again. A release on a mass has ended there with no figure,
// a body that left the picture frees its place, and no path is drawn on or outside the frame.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { closePages, compare, frameAfterKeys, openPage, readCanvas } from '../../tools/browser.mjs';
import { decodePng, readPng } from '../../tools/png.mjs';

const referenceDir =
  process.env.TIDALSCOPE_REFERENCE || fileURLToPath(new URL('../e2e/reference', import.meta.url));
const start = readPng(join(referenceDir, 'start.png')).rgba;
const deadline = 10000; // ms: a busy machine may be slow to schedule frames

// The effective potential and Jacobi constant written out again: the start view maps pixel (px, py) to
// x = (px - 500) / 180, y = (300 - py) / 180, and a drag of (dx, dy) pixels to (dx, -dy) / 180 per time unit.
function jacobi(f, px, py, dx = 0, dy = 0) {
  const x = (px - 500) / 180, y = (300 - py) / 180;
  const r1 = Math.hypot(x + f, y), r2 = Math.hypot(x - 1 + f, y);
  const u = -(1 - f) / r1 - f / r2 - (x * x + y * y) / 2;
  return -2 * u - (dx * dx + dy * dy) / (180 * 180);
}

let page, complaints;

async function waitFor(fn, arg) {
  await page.waitForFunction(fn, arg, { timeout: deadline });
}

// Canvas pixel (px, py) on the screen as it is scrolled now: the picture is shown at one CSS pixel per canvas
// pixel here.
async function at(px, py) {
  await page.evaluate(() => scrollTo(0, 0)); // the picture whole in the window
  const box = await page.locator('#tidalscope').boundingBox();
  return [box.x + px, box.y + py];
}
const click = async (px, py) => page.mouse.click(...(await at(px, py)));

// The layer's pixels that are not transparent (paths and curves, and the marks over them), and the marks'
// pixel at (px, py) as RGBA.
const layer = (px = 0, py = 0) =>
  page.evaluate(([x, y]) => {
    const read = (id) => {
      const c = document.getElementById(id);
      return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    };
    const under = read('body-layer'), marks = read('body-marks');
    let count = 0;
    for (let i = 3; i < under.length; i += 4) if (under[i] || marks[i]) count++;
    const p = (Math.floor(y) * 800 + Math.floor(x)) * 4;
    return { count, here: marks.slice(p, p + 4).join(',') };
  }, [px, py]);

const program = (name, ...args) => page.evaluate(([n, a]) => window.tidalscope[n](...a), [`_page_${name}`, args]);
const cText = (i) => page.locator(`#body-table tbody tr:nth-child(${i + 1}) .c`).textContent();

// Two animation frames: whatever the page drew in the next one is on the layer by then.
const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function expectBodies(n) {
  const why = await page.locator('#body-status').textContent();
  assert.equal(await program('bodies'), n, `bodies (the page says "${why}")`);
}

// Start again, and the first frame of the program it starts.
async function restarted() {
  const before = await page.evaluate(() => window.tidalscopeFrames.started());
  await page.evaluate(() => window.tidalscopeFrames.mark());
  await page.locator('#restart').click();
  await frameAfterKeys(page, deadline);
  assert.equal(await page.evaluate(() => window.tidalscopeFrames.started()), before + 1, 'programs started');
}

before(async () => {
  ({ page, complaints } = await openPage());
  assert.equal(await page.evaluate(() => window.tidalscopeFrames.started()), 1, 'programs started');
  const box = await page.locator('#tidalscope').boundingBox();
  for (const id of ['#body-layer', '#body-marks'])
    assert.deepEqual(await page.locator(id).boundingBox(), box, `${id} covers the picture`);
});

after(closePages);

// Each case answers for what the page complained of while it ran (the start of the page: the first case).
afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

describe('a body over the picture', () => {
  it('moves along its path on the layer, the picture beneath untouched, its C as released', async () => {
    assert.equal((await layer()).count, 0);
    await click(600, 200);
    await expectBodies(1);
    const released = await cText(0);
    assert.equal(released, jacobi(0.1, 600, 200).toFixed(4));
    await waitFor(() => window.tidalscope._page_bodyt(0) > 2);
    const t = await program('bodyt', 0);
    const { count, box: where } = compare(await readCanvas(page), start);
    assert.equal(count, 0, `${count} pixels of the picture differ from the start picture (${where})`);
    assert.ok((await program('bodyt', 0)) > t, 'the body moved on while the picture was read');
    assert.equal(await cText(0), released);
    assert.equal(await program('bodyend', 0), 0, 'still moving');
    assert.equal(await page.locator('#body-table tbody tr:nth-child(1) .state').textContent(), 'moving');
    // paused, the layer shows the body where the program says it is, away from its start, with its path
    await page.locator('#body-pause').click();
    await frames();
    const [x, y] = [await program('bodyx', 0), await program('bodyy', 0)];
    assert.ok(Math.hypot(x - 600, y - 200) > 10, `the body moved: it is at ${x}, ${y}`);
    const drawn = await layer(x, y);
    assert.ok(drawn.count > 300, `${drawn.count} pixels on the layer`);
    assert.equal(drawn.here.split(',')[3], '255', 'the body is drawn where the program says it is');
    assert.equal(await page.locator('#body-table tbody tr:nth-child(1) .state').textContent(), 'paused');
    assert.equal(await program('bodyx', 0), x, 'it stays while paused');
    await page.locator('#body-pause').click();
    await waitFor((t0) => window.tidalscope._page_bodyt(0) > t0, await program('bodyt', 0));
  });

  it('shows the body on the screen where the program says it is, and nothing of it once cleared', async () => {
    // the screen's own pixels, as the browser composes the picture and the layer: the square of 5 x 5 around
    // canvas pixel (x, y), counted where it has the first body's colour (#ff55ff, drawn opaque there)
    const shown = async (x, y) => {
      const [sx, sy] = await at(x, y);
      const { rgba } = decodePng(await page.screenshot({ clip: { x: sx - 2, y: sy - 2, width: 5, height: 5 } }));
      let n = 0;
      for (let i = 0; i < rgba.length; i += 4) if (rgba[i] === 255 && rgba[i + 1] === 0x55 && rgba[i + 2] === 255) n++;
      return n;
    };
    await page.locator('#body-pause').click();
    await frames();
    const [x, y] = [await program('bodyx', 0), await program('bodyy', 0)];
    assert.ok((await shown(x, y)) > 0, `the body at ${x}, ${y} is on the screen`);
    await page.locator('#body-pause').click(); // paused no more, for the cases after
    await page.locator('#body-clear').click();
    await frames();
    await expectBodies(0);
    assert.equal(await shown(x, y), 0, 'a cleared body leaves nothing on the screen');
  });

  it('keeps the keys with the picture after a click, and Start again removes the body', async () => {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: deadline });
    assert.equal((await layer()).count, 0);
    await restarted();
    await expectBodies(0);
    assert.equal((await layer()).count, 0);
    assert.ok(await page.locator('#body-table').isHidden());
    assert.ok(await page.locator('#body-clear').isDisabled());
  });

  it('shows the arrow of a drag and releases the body with the velocity it stands for', async () => {
    await page.locator('#body-speed').fill('0.5'); // slow, to see where it sets off to
    await page.mouse.move(...(await at(450, 400)));
    await page.mouse.down();
    await page.mouse.move(...(await at(510, 370)), { steps: 4 });
    await frames();
    const [r, g, b, a] = (await layer(480, 385)).here.split(',').map(Number);
    assert.ok(r > 240 && g > 240 && b > 240 && a > 100, `the arrow half way along the drag: ${r},${g},${b},${a}`);
    await page.mouse.up();
    await expectBodies(1);
    // it sets off along the drag: right and up on the canvas
    await waitFor(() => window.tidalscope._page_bodyt(0) > 0.05);
    const [t, x, y] = [await program('bodyt', 0), await program('bodyx', 0), await program('bodyy', 0)];
    const cos = ((x - 450) * 60 + (y - 400) * -30) / (Math.hypot(x - 450, y - 400) * Math.hypot(60, -30));
    assert.ok(t < 0.5 && cos > 0.9, `at t = ${t} the body is at ${x}, ${y}`);
    await page.locator('#body-speed').fill('3');
    const c = await program('bodyjacobi', 0);
    assert.ok(Math.abs(c - jacobi(0.1, 450, 400, 60, -30)) < 1e-9, `C ${c}`);
    assert.equal(await cText(0), jacobi(0.1, 450, 400, 60, -30).toFixed(4));
    await page.locator('#body-clear').click();
    await expectBodies(0);
    assert.equal((await layer()).count, 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tidalscope');
  });

  it('takes four bodies and says that a fifth finds no room', async () => {
    // slowed, then paused once the first is out: none may leave the picture and free its place meanwhile (the
    // first would, after about 2 s at speed 3)
    await page.locator('#body-speed').fill('0.5');
    await click(300, 250);
    await expectBodies(1);
    await page.locator('#body-pause').click();
    for (let i = 1; i < 5; i++) await click(300 + 60 * i, 250);
    assert.equal(await program('bodies'), 4);
    assert.equal(await page.locator('#body-table tbody tr').count(), 4);
    assert.equal(await page.locator('#body-status').textContent(), 'No room for another body: Clear makes room.');
    await page.locator('#body-pause').click(); // resumed, so the next bodies move
    await page.locator('#body-clear').click();
    await page.locator('#body-speed').fill('3');
  });

  it('ignores a click outside the plot frame', async () => {
    await click(100, 300);
    await expectBodies(0);
    assert.equal((await layer()).count, 0);
  });

  it('saves what is seen: a body\'s path over the picture in a file named so, the plain picture without', async () => {
    const saved = async () => {
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
      return [download.suggestedFilename(), decodePng(readFileSync(await download.path())).rgba];
    };
    await click(650, 450);
    await expectBodies(1);
    await waitFor(() => window.tidalscope._page_bodyt(0) > 1);
    await page.locator('#body-pause').click();
    await frames();
    const [name, rgba] = await saved();
    assert.equal(name, 'tidalscope-f0.100-view1-bodies.png');
    // the path and the curve change pixels inside the plot frame only (columns 231-769, rows 31-569)
    let inside = 0, outside = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      if (rgba[i] === start[i] && rgba[i + 1] === start[i + 1] && rgba[i + 2] === start[i + 2]) continue;
      const x = (i / 4) % 800, y = Math.floor(i / 4 / 800);
      if (x > 230 && x < 770 && y > 30 && y < 570) inside++;
      else outside++;
    }
    assert.ok(inside > 100, `${inside} pixels of the path and curve in the saved picture`);
    assert.equal(outside, 0, 'pixels changed on or outside the frame');
    await page.locator('#body-pause').click(); // paused no more, for the cases after
    await page.locator('#body-clear').click();
    await frames();
    const [plain, pixels] = await saved();
    assert.equal(plain, 'tidalscope-f0.100-view1.png');
    const { count, box: where } = compare(pixels, start);
    assert.equal(count, 0, `${count} pixels of the saved picture differ from the start picture (${where})`);
  });

  it('saves a body that has nothing but its dot, ended on M2 at once: named so, the dot as the screen shows it', async () => {
    await click(662, 300);
    await expectBodies(1);
    await frames();
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
    assert.equal(download.suggestedFilename(), 'tidalscope-f0.100-view1-bodies.png');
    const rgba = decodePng(readFileSync(await download.path())).rgba;
    // the marks' pixels read from their layer: the opaque ones, and where it is left transparent
    const { dot, clear } = await page.evaluate(() => {
      const c = document.getElementById('body-marks');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const shown = [], none = [];
      for (let i = 0; i < d.length; i += 4) {
        if (d[i + 3] === 255) shown.push([i, d[i], d[i + 1], d[i + 2]]);
        else if (d[i + 3] === 0) none.push(i);
      }
      return { dot: shown, clear: none };
    });
    assert.ok(dot.length > 20, `${dot.length} opaque pixels of the dot`);
    for (const [i, r, g, b] of dot) assert.deepEqual([...rgba.slice(i, i + 3)], [r, g, b], `pixel ${i / 4}`);
    const changed = clear.filter((i) => [0, 1, 2].some((k) => rgba[i + k] !== start[i + k]));
    assert.equal(changed.length, 0, `${changed.length} pixels changed away from the dot`);
    await page.locator('#body-clear').click();
    await frames();
  });

  it('hands Right after a click on the picture to the program, which removes the body', async () => {
    await click(650, 450);
    await expectBodies(1);
    await page.keyboard.press('ArrowRight');
    await frameAfterKeys(page, deadline);
    assert.equal(await program('f'), 0.101);
    await expectBodies(0);
    assert.equal((await layer()).count, 0);
    assert.ok(await page.locator('#body-table').isHidden());
    await page.keyboard.press('ArrowLeft');
  });

  it('keeps the body when the labels change, removes it with a new view', async () => {
    await click(650, 450);
    await page.keyboard.press('l');
    await frameAfterKeys(page, deadline);
    await expectBodies(1);
    await page.keyboard.press('2');
    await frameAfterKeys(page, deadline);
    assert.equal(await program('view'), 2);
    await expectBodies(0);
    assert.equal((await layer()).count, 0);
  });

  it('on a phone, lies over the picture scaled down and releases the body under the finger', async () => {
    const { page: phone } = await openPage({ context: { viewport: { width: 390, height: 844 }, hasTouch: true },
      complaints });
    try {
      assert.equal(await phone.evaluate(() => window.tidalscopeFrames.started()), 1, 'programs started');
      await phone.locator('#press input[value=release]').check(); // where a press releases a body
      const box = await phone.locator('#tidalscope').boundingBox();
      assert.ok(box.width < 400, `the picture is ${box.width} wide`);
      for (const id of ['#body-layer', '#body-marks'])
        assert.deepEqual(await phone.locator(id).boundingBox(), box, `${id} covers the picture`);
      const k = box.width / 800;
      await phone.touchscreen.tap(box.x + 600 * k, box.y + 200 * k);
      const got = await phone.evaluate(() =>
        [window.tidalscope._page_bodies(), window.tidalscope._page_bodyjacobi(0)]);
      assert.equal(got[0], 1);
      // within a pixel of the screen, C of a release at rest changes by less than 0.02 here
      assert.ok(Math.abs(got[1] - jacobi(0.1, 600, 200)) < 0.02, `C ${got[1]}`);
    } finally {
      await phone.context().close();
    }
  });

  // M1 lies at x = -f and M2 at 1 - f: at f = 0.1 the whole pixels 500 - 18 = 482 and 500 + 162 = 662 of row 300.
  it('shows a release on either mass as ended there, with no C or drift, and the readout agrees', async () => {
    const cells = async (i) => page.evaluate((n) =>
      [...document.querySelectorAll(`#body-table tbody tr:nth-child(${n}) td`)].map((td) => td.textContent), i + 1);
    const read = () => page.evaluate(() => ['u', 'c'].map((n) => document.getElementById('read-' + n).textContent));
    const masses = [[482, 'ended at M1'], [662, 'ended at M2']];
    for (const [i, [px, state]] of masses.entries()) {
      await click(px, 300);
      await expectBodies(i + 1);
      const [, c, drift, shown] = await cells(i);
      assert.deepEqual([c, drift, shown], ['\u2013', '\u2013', state], `a release at ${px}, 300`);
      assert.deepEqual(await read(), ['\u2013', '\u2013'], `the readout at ${px}, 300`);
    }
    // a pixel beside M1 the body's C is the readout's, -2U of the exact potential
    await click(481, 300);
    await expectBodies(3);
    const want = jacobi(0.1, 481, 300).toFixed(4);
    assert.equal(want, '324.2100');
    assert.equal((await read())[1], want);
    assert.equal(await cText(2), want);
    // every figure of the table in plain decimals or a dash: no exponent, Infinity or NaN
    for (const i of [0, 1, 2]) {
      const [t, c, drift] = await cells(i);
      for (const v of [t, c, drift]) assert.match(v, /^(-?\d+(\.\d+)?|\u2013)$/, `body ${i + 1}: ${v}`);
    }
    await page.locator('#body-clear').click();
  });

  // The exact form's numbers reach the model as typed: the body's C at release is, to the bit, -2U - v^2 of
  // the U the readout gives for the typed point (through pixels and back most x would lose their last bit).
  // Typed, released and read in one task, so that no animation frame moves the body in between.
  it('releases a typed point at exactly the typed numbers', async () => {
    for (const [x, y, vx, vy] of [['0.7071067811865476', '-0.31415926', '0', '0'],
      ['-0.123456789', '0.987654321', '0.25', '-0.5']]) {
      const [c, u] = await page.evaluate((typed) => {
        ['x', 'y', 'vx', 'vy'].forEach((n, k) => (document.getElementById('exact-' + n).value = typed[k]));
        document.getElementById('exact-release').click();
        const p = window.tidalscope;
        return [p._page_bodies() === 1 ? p._page_bodyjacobi(0) : NaN, p._page_pot(Number(typed[0]), Number(typed[1]))];
      }, [x, y, vx, vy]);
      const v = [Number(vx), Number(vy)];
      assert.equal(c, -2 * u - (v[0] * v[0] + v[1] * v[1]), `a release at ${x}, ${y}`);
      await page.locator('#body-clear').click();
    }
  });

  // Places held by bodies that ended at M1 or still move are kept; the one of a body 3 units out is free.
  it('frees the place of a body that left the picture for the next release', async () => {
    await page.locator('#body-speed').fill('10');
    await click(540, 140);
    await page.locator('#body-pause').click(); // the body thrown next waits for the others
    await page.mouse.move(...(await at(765, 300)));
    await page.mouse.down();
    await page.mouse.move(...(await at(865, 300)), { steps: 4 });
    await page.mouse.up();
    await click(470, 300);
    await click(572, 156);
    await click(600, 420);
    assert.equal(await page.locator('#body-status').textContent(), 'No room for another body: Clear makes room.');
    await page.locator('#body-pause').click();
    await waitFor(() => window.tidalscope._page_bodymoving(1) === 0);
    const state = page.locator('#body-table tbody tr:nth-child(2) .state');
    await waitFor(() => document.querySelector('#body-table tbody tr:nth-child(2) .state').textContent !== 'moving');
    assert.equal(await state.textContent(), 'left the picture');
    const [x, y] = [(await program('bodyx', 1) - 500) / 180, (300 - await program('bodyy', 1)) / 180];
    assert.ok(Math.hypot(x, y) >= 3, `it ended at ${x}, ${y}`);
    await click(600, 420);
    await expectBodies(4);
    assert.equal(await page.locator('#body-status').textContent(), 'Body 5 released at rest.');
    assert.equal(await page.locator('#body-table tbody tr').count(), 4);
    assert.match(await page.locator('#body-table tbody tr:nth-child(2) .name').textContent(), /Body 5$/);
    const c = await program('bodyjacobi', 1);
    assert.ok(Math.abs(c - jacobi(0.1, 600, 420)) < 1e-9, `the new body in the freed place has C ${c}`);
    await page.locator('#body-clear').click();
    await page.locator('#body-speed').fill('3');
  });

  // The frame's lines lie on columns 230 and 770 and rows 30 and 570 (x, y = -1.5 and 1.5).
  it('draws a path that leaves the frame only inside it', async () => {
    await page.locator('#body-speed').fill('10');
    await page.mouse.move(...(await at(765, 300)));
    await page.mouse.down();
    await page.mouse.move(...(await at(865, 300)), { steps: 4 });
    await page.mouse.up();
    await waitFor(() => window.tidalscope._page_bodymoving(0) === 0);
    await frames();
    const drawn = await page.evaluate(() => {
      const count = { inside: 0, outside: 0, edge: 0 };
      for (const id of ['body-layer', 'body-marks']) {
        const data = document.getElementById(id).getContext('2d').getImageData(0, 0, 800, 600).data;
        for (let y = 0; y < 600; y++)
          for (let x = 0; x < 800; x++) {
            if (!data[(y * 800 + x) * 4 + 3]) continue;
            if (x <= 230 || x >= 770 || y <= 30 || y >= 570) count.outside++;
            else count.inside++;
            if (x >= 765 && x < 770) count.edge++;
          }
      }
      return count;
    });
    assert.equal(drawn.outside, 0, `${drawn.outside} pixels drawn on or outside the frame`);
    assert.ok(drawn.edge > 0 && drawn.inside > drawn.edge, `the path runs up to the frame: ${JSON.stringify(drawn)}`);
    await page.locator('#body-clear').click();
    await page.locator('#body-speed').fill('3');
  });
});
