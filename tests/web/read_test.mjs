// What the page reads off the picture, in headless Chromium: the potential under the pointer against the
// closed form at L4 and a plain evaluation of U elsewhere, the typed mass fraction and the real systems
// against the canvas of the arrow keys, links to a state, the saved PNG against the canvas and the
// display-free program's picture, and the legend against the level table and the level spacing.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  closePages, compare, firstFrame, openPage, readCanvas, settled, site, stopClock,
} from '../../tools/browser.mjs';
import { decodePng, readPng } from '../../tools/png.mjs';

const top = fileURLToPath(new URL('../..', import.meta.url));
const referenceDir = process.env.TIDALSCOPE_REFERENCE || join(top, 'tests', 'e2e', 'reference');
const pngProgram = process.env.TIDALSCOPE_PNG_PROGRAM || join(top, 'build', 'tidalscope-png');
const deadline = 10000; // ms; a frame takes a few, but a busy machine may be slow to schedule them
const start = '#f=0.100&view=1&labels=on';
const sqrt3 = Math.sqrt(3);

let server, page;
const complaints = [];
const scratch = mkdtempSync(join(tmpdir(), 'tidalscope-read-'));

async function newPage(options = {}) {
  return (await openPage({ go: false, context: options, complaints })).page;
}

// Opens the page afresh at the fragment and waits for its first frame.
async function open(hash = '', p = page) {
  await p.goto('about:blank');
  await p.goto(server.url + hash);
  await firstFrame(p, deadline);
}

// The frames drawn since the page was loaded, over every program the page starts.
const frames = (p = page) => p.evaluate(() => window.tidalscopeFrames.count());

// Runs the action and waits for the one frame it asks for.
async function framed(action, p = page) {
  const n = await frames(p);
  await action();
  await p.waitForFunction((was) => window.tidalscopeFrames.count() > was, n, { timeout: deadline });
}

// The settings as the program reads them back.
const state = (p = page) =>
  p.evaluate(() => {
    const t = window.tidalscope;
    return { f: t._page_f(), text: t.UTF8ToString(t._page_ftext()), view: t._page_view(), labels: t._page_labels() };
  });

// A frame drawn after everything handled so far, then the canvas: the program is asked to draw its state
// again without changing it.
async function drawnCanvas(p = page) {
  await p.evaluate(
    () =>
      new Promise((resolve) => {
        const t = window.tidalscope;
        document.getElementById('tidalscope').addEventListener('frame', resolve, { once: true });
        t._page_setlabels(t._page_labels());
      }),
  );
  return readCanvas(p);
}

// The canvas and f a fresh page reaches by key presses (name*count), sent to the canvas as the on-screen
// buttons send them, all at once; the f text read back proves them handled.
const byKeysCache = new Map();
async function byKeys(keys, ftext) {
  if (byKeysCache.has(keys)) return byKeysCache.get(keys);
  const p = await newPage();
  await open('', p);
  await p.evaluate((list) => {
    const canvas = document.getElementById('tidalscope');
    for (const k of list.split(' ').filter(Boolean)) {
      const [key, count = '1'] = k.split('*');
      for (let n = 0; n < Number(count); n++)
        canvas.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
  }, keys);
  assert.equal((await state(p)).text, ftext, keys);
  const got = { f: (await state(p)).f, canvas: await drawnCanvas(p) };
  await p.context().close();
  byKeysCache.set(keys, got);
  return got;
}

function samePicture(got, want, what) {
  const { count, box } = compare(got, want);
  assert.equal(count, 0, `${what}: ${count} pixels differ (${box})`);
}

const reference = (name) => readPng(join(referenceDir, `${name}.png`)).rgba;

// The picture the display-free program writes after the keys.
function pngOf(keys, name) {
  const out = join(scratch, name);
  execFileSync(pngProgram, [], { env: { ...process.env, TIDALSCOPE_KEYS: keys, TIDALSCOPE_PNG: out } });
  return readPng(out).rgba;
}

// The potential written out apart from the program: the pull of both masses and the centrifugal term, exact
// (the contours sample it softened, which matters near the masses, but the readout shows it unsoftened).
function potential(f, x, y) {
  const r1 = Math.sqrt((x + f) ** 2 + y ** 2), r2 = Math.sqrt((x - 1 + f) ** 2 + y ** 2);
  return -(1 - f) / r1 - f / r2 - (x * x + y * y) / 2;
}
const atL4 = (f) => -3 / 2 + (f * (1 - f)) / 2;

// Canvas pixels to the page's coordinates, for a canvas drawn at any CSS size.
async function pointAt(px, py, p = page) {
  const box = await p.locator('#tidalscope').boundingBox();
  return [box.x + (px * box.width) / 800, box.y + (py * box.height) / 600];
}

// The readout as shown: each value's text and the number it holds, or null when it shows nothing.
const readout = (p = page) =>
  p.evaluate(() => {
    if (document.getElementById('readout').hidden) return null;
    const get = (n) => {
      const d = document.getElementById('read-' + n);
      return { text: d.textContent, value: Number(d.value) };
    };
    const reach = document.getElementById('readout-reach');
    return {
      x: get('x'), y: get('y'), u: get('u'), c: get('c'),
      reach: reach.hidden ? null : [...reach.children].map((li) => li.textContent),
      hint: !document.getElementById('readout-hint').hidden,
    };
  });

async function pointer(px, py, p = page) {
  const [x, y] = await pointAt(px, py, p);
  await p.mouse.move(x, y);
  return readout(p);
}

async function typeF(text) {
  await page.locator('#f-field').fill(text);
  await page.locator('#f-field').press('Enter');
}

before(async () => {
  if (!existsSync(pngProgram)) throw new Error(`${pngProgram} is missing: build the program first (bash scripts/build.sh)`);
  ({ server } = await site());
  page = await newPage();
});

after(async () => {
  await closePages();
  rmSync(scratch, { recursive: true, force: true });
});

// Each case answers for what the page complained of while it ran (the start of the page: the first case).
afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

describe('the potential under the pointer', () => {
  it('at L4 equals -3/2 + f(1 - f)/2 and C its double, in both views', async () => {
    for (const f of [0.1, 0.5]) {
      for (const view of [1, 2]) {
        await open(`#f=${f.toFixed(3)}&view=${view}`);
        const r = await pointer(500 + 180 * (0.5 - f), 300 - 90 * sqrt3);
        const u = atL4(f);
        // the pointer's point is L4 to the last bits, and U is flat there
        assert.ok(Math.abs(r.u.value - u) <= 1e-12, `f ${f}: U ${r.u.value}, not ${u}`);
        assert.ok(Math.abs(r.c.value + 2 * u) <= 2e-12, `f ${f}: C ${r.c.value}, not ${-2 * u}`);
        assert.deepEqual([r.x.text, r.y.text, r.u.text, r.c.text],
          [(0.5 - f).toFixed(3), '0.866', u.toFixed(4), (-2 * u).toFixed(4)]);
        // U is highest at L4: no critical level reaches it
        if (view === 2)
          assert.deepEqual(r.reach.map((t) => t.endsWith(': not reachable')), [true, true, true], r.reach.join());
        else assert.equal(r.reach, null);
      }
    }
  });

  it('at a pixel shows the world point of the inverse mapping, and at any size of the canvas', async () => {
    await open();
    const at = [[231, 31], [500, 300], [769.5, 569.5], [612.25, 147.75], [400, 450.5], [700, 100]];
    const check = (r, [px, py], what) => {
      const x = (px - 500) / 180, y = (300 - py) / 180;
      assert.equal(r.x.value, x, `${what} x at ${px},${py}`);
      assert.equal(r.y.value, y, `${what} y at ${px},${py}`);
      assert.deepEqual([r.x.text, r.y.text], [x.toFixed(3), y.toFixed(3)].map((t) => t.replace(/^-(0\.000)$/, '$1')));
      // and the picture's mapping takes the point back into the same pixel
      assert.deepEqual([Math.trunc(x * 180 + 500), Math.trunc(300 - y * 180)], [Math.floor(px), Math.floor(py)]);
    };
    for (const p of at) check(await pointer(...p), p, 'full size');
    // a phone draws the canvas smaller; the same canvas pixel is the same point
    await page.evaluate(() => {
      const c = document.getElementById('tidalscope');
      c.style.width = '400px', c.style.height = '300px';
    });
    for (const p of at) check(await pointer(...p), p, 'half size');
    await page.evaluate(() => {
      const c = document.getElementById('tidalscope');
      c.style.width = c.style.height = '';
    });
  });

  it('equals U written out apart from the program, and says where each critical level reaches', async () => {
    await open('#f=0.100&view=2');
    const levels = await page.evaluate(() => [0, 1, 2].map((i) => window.tidalscope._page_level(i)));
    let mixed = 0;
    for (const [px, py] of [[320, 300], [590, 300], [680, 300], [500, 40], [500, 35], [260, 50], [700, 520],
      [450, 200], [740, 300], [300, 300], [500, 300]]) {
      const r = await pointer(px, py);
      const x = (px - 500) / 180, y = (300 - py) / 180, u = potential(0.1, x, y);
      assert.ok(Math.abs(r.u.value - u) <= 1e-12, `U at ${px},${py}: ${r.u.value}, not ${u}`);
      assert.equal(r.u.text, u.toFixed(4), `U at ${px},${py}`);
      assert.equal(r.c.text, (-2 * u).toFixed(4), `C at ${px},${py}`);
      const want = levels.map((level, i) => `At the L${i + 1} level (C = ${(-2 * level).toFixed(4)}): ` +
        (u <= level ? 'reachable' : 'not reachable'));
      assert.deepEqual(r.reach, want, `at ${px},${py}`);
      if (new Set(want.map((t) => t.endsWith(': reachable'))).size > 1) mixed++;
    }
    assert.ok(mixed > 0, 'no point lies between the critical levels');
  });

  it('follows the keys while the pointer rests', async () => {
    await open();
    const before = await pointer(600, 200);
    await page.locator('#tidalscope').focus();
    await framed(() => page.keyboard.press('ArrowRight'));
    const r = await readout();
    assert.notEqual(r.u.value, before.u.value);
    assert.equal(r.u.text, potential(0.101, 100 / 180, 100 / 180).toFixed(4));
  });

  it('shows nothing over the panel, on the frame lines, outside the frame or off the canvas', async () => {
    await open();
    assert.equal(await readout(), null, 'before the pointer came');
    for (const [px, py] of [[100, 100], [230, 300], [770, 300], [500, 30], [500, 570], [780, 300], [500, 590],
      [229.5, 300], [0, 0]]) {
      await pointer(500, 300);
      assert.equal(await pointer(px, py), null, `at ${px},${py}`);
      assert.ok(await page.locator('#readout-hint').isVisible());
    }
    await pointer(500, 300);
    await page.mouse.move(1, 1); // off the canvas
    assert.equal(await readout(), null, 'off the canvas');
  });

  it('shows it to a finger pressed and held, and to a tap where the switch says a press reads', async () => {
    const p = await newPage({ hasTouch: true });
    await open('', p);
    // every x the readout ever shows
    await p.evaluate(() => {
      window.shownX = [];
      const x = document.getElementById('read-x');
      new MutationObserver(() => window.shownX.push(x.textContent)).observe(x, { childList: true, characterData: true });
    });
    const cdp = await p.context().newCDPSession(p);
    const touch = async (type, px, py) => {
      const [x, y] = await pointAt(px, py, p);
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    };
    // the page's timers on a clock of the test's: the hold is timed exactly, and no wait is too short
    await stopClock(p);
    const tap = async (px, py) => {
      await touch('touchStart', px, py); // down and up at once
      await touch('touchEnd');
      await p.clock.runFor(1000);
    };
    await p.locator('#press input[value=release]').check();
    await tap(200, 200);
    assert.equal(await readout(p), null, 'a second after a tap that releases a body');
    await p.locator('#press input[value=read]').check();
    await tap(400, 200);
    const t = await readout(p);
    assert.deepEqual([t.x.text, t.y.text, t.u.text],
      ['-0.556', '0.556', potential(0.1, -100 / 180, 100 / 180).toFixed(4)]);
    await touch('touchStart', 600, 200); // then a press held until the reading shows, at half a second
    await p.clock.runFor(499);
    assert.equal((await readout(p)).x.text, '-0.556', 'held for 499 ms');
    await p.clock.runFor(1);
    assert.equal((await readout(p)).x.text, '0.556', 'held for 500 ms');
    await touch('touchEnd');
    const r = await readout(p);
    assert.deepEqual([r.x.text, r.y.text, r.u.text], ['0.556', '0.556', potential(0.1, 100 / 180, 100 / 180).toFixed(4)]);
    assert.deepEqual(await p.evaluate(() => window.shownX), ['-0.556', '0.556'], 'each reading once');
    await p.context().close();
  });

  it('is text in the accessibility tree, not a live region', async () => {
    await open();
    await pointer(600, 200);
    const tree = await page.locator('#pointer').ariaSnapshot();
    assert.match(tree, /term: U\s+- definition: "?-1\.\d{4}/, tree);
    assert.equal(await page.locator('#readout').getAttribute('aria-live'), null);
    assert.equal(await page.locator('#pointer [aria-live], #pointer [role=status]').count(), 0);
  });
});

describe('the typed mass fraction and the real systems', () => {
  it('takes 0.012 on Enter, as 88 Left presses reach it, not on each keystroke, a comma for the point', async () => {
    const keys = await byKeys('ArrowLeft*88', '0.012');
    for (const typed of ['0.012', '0,012', ' 0,012 ', ',012']) {
      await open();
      await page.locator('#f-field').fill(typed);
      assert.equal((await state()).text, '0.100', `"${typed}" taken before Enter`);
      await framed(() => page.locator('#f-field').press('Enter'));
      const s = await state();
      assert.equal(s.f, keys.f, `"${typed}"`);
      samePicture(await readCanvas(page), keys.canvas, `typed "${typed}"`);
      assert.equal(await page.locator('#f-field').inputValue(), '0.012', `"${typed}"`);
      assert.equal(await page.locator('#f-message').textContent(), '', `"${typed}"`);
    }
  });

  it('takes a value when the field loses the focus, and shows f as the keys change it', async () => {
    await open();
    await page.locator('#f-field').fill('0.2');
    await framed(() => page.keyboard.press('Tab'));
    assert.equal((await state()).text, '0.200');
    await page.locator('#tidalscope').focus();
    await framed(() => page.keyboard.press('ArrowLeft'));
    assert.equal(await page.locator('#f-field').inputValue(), '0.199');
  });

  it('rounds 0.0125 to the nearest step, 0.013, and says so', async () => {
    const keys = await byKeys('ArrowLeft*87', '0.013');
    await open();
    await framed(() => typeF('0.0125'));
    assert.equal((await state()).f, keys.f);
    samePicture(await readCanvas(page), keys.canvas, 'typed 0.0125');
    assert.equal(await page.locator('#f-field').inputValue(), '0.013');
    assert.match(await page.locator('#f-message').textContent(), /"0\.0125" .*0\.013/);
  });

  it('refuses 0.6, -1, abc and an empty field with a message, and changes nothing', async () => {
    await open('#f=0.250&view=2&labels=off');
    const was = await state(), picture = await drawnCanvas();
    for (const [typed, words] of [['0.6', /"0\.6" lies outside 0\.001 to 0\.500/], ['-1', /"-1" lies outside/],
      ['abc', /"abc" is not a number/], ['', /Type a mass fraction/], ['  ', /Type a mass fraction/]]) {
      await page.locator('#f-field').fill('0.3'); // so the field always holds a change to commit
      await page.locator('#f-field').fill(typed);
      await page.locator('#f-field').press('Enter');
      const message = await page.locator('#f-message').textContent();
      assert.match(message, words, `"${typed}"`);
      assert.match(message, /f stays 0\.250/, `"${typed}"`);
      assert.equal(await page.locator('#f-field').getAttribute('aria-invalid'), 'true', `"${typed}"`);
      assert.equal(await page.locator('#f-field').inputValue(), '0.250', `"${typed}"`);
      assert.deepEqual(await state(), was, `"${typed}"`);
      samePicture(await drawnCanvas(), picture, `"${typed}"`);
    }
    // a key that changes f takes the message away, as it spoke of the f before
    await page.locator('#f-field').fill('0.6');
    await page.locator('#f-field').press('Enter');
    assert.match(await page.locator('#f-message').textContent(), /f stays 0\.250/);
    await framed(() => page.locator('#tidalscope').press('ArrowRight'));
    assert.equal(await page.locator('#f-message').textContent(), '');
    await framed(() => page.locator('#tidalscope').press('ArrowLeft'));
    // the message is in the page next to the field, and goes once a value is taken
    assert.equal(await page.locator('#f-field').getAttribute('aria-describedby'), 'f-range f-message');
    await framed(() => typeF('0.3'));
    assert.equal(await page.locator('#f-message').textContent(), '');
    assert.equal(await page.locator('#f-field').getAttribute('aria-invalid'), 'false');
  });

  it('quotes 40 characters at most of a value 100,000 characters long', async () => {
    await open('#f=0.250&view=2&labels=off');
    const was = await state();
    const cases = [['1'.repeat(100000), 'lies outside 0.001 to 0.500; f stays 0.250.'],
      ['x'.repeat(100000), 'is not a number; f stays 0.250.'],
      ['0.0125' + '0'.repeat(99994), 'lies between two steps of 0.001: f is now 0.013.']];
    for (const [typed, words] of cases) {
      await page.locator('#f-field').fill('0.3'); // so the field always holds a change to commit
      await page.locator('#f-field').fill(typed);
      await page.locator('#f-field').press('Enter');
      const message = await page.locator('#f-message').textContent();
      assert.equal(message, `"${typed.slice(0, 39)}\u2026" ${words}`, `${typed.slice(0, 10)}\u2026`);
      if (words.includes('stays')) assert.deepEqual(await state(), was, `${typed.slice(0, 10)}\u2026`);
    }
  });

  it('turns the field, the systems, Save and the exact form off while the program has ended, and on again with it', async () => {
    await open();
    const off = () => page.evaluate(() =>
      ['#f-field', '#systems button', '#save', '#exact button'].flatMap((s) => [...document.querySelectorAll(s)]).map((e) => e.disabled));
    const n = (await off()).length;
    assert.ok(n >= 6, `${n} controls`);
    assert.deepEqual(await off(), Array(n).fill(false), 'while running');
    await page.locator('#tidalscope').focus();
    await page.keyboard.press('q');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: deadline });
    assert.deepEqual(await off(), Array(n).fill(true), 'after quitting');
    await page.locator('#restart').click();
    await page.waitForFunction(() => window.tidalscopeFrames.started() === 2, null, { timeout: deadline });
    assert.deepEqual(await off(), Array(n).fill(false), 'started again');
  });

  it('gives each real system the canvas of its key path', async () => {
    await open();
    for (const [name, keys, ftext] of [['Earth–Moon', 'ArrowLeft*88', '0.012'],
      ['Pluto–Charon', 'ArrowRight*9', '0.109'], ['Sun–Jupiter', 'ArrowLeft*99', '0.001'],
      ['Equal masses', 'ArrowRight*400', '0.500']]) {
      const want = await byKeys(keys, ftext);
      await framed(() => page.getByRole('button', { name, exact: true }).click());
      const s = await state();
      assert.equal(s.f, want.f, name);
      samePicture(await readCanvas(page), want.canvas, name);
      assert.equal(await page.locator('#f-field').inputValue(), ftext, name);
    }
    assert.match((await page.locator('#systems').textContent()).replace(/\s+/g, ' '), /0\.00095 lies below the range/);
  });
});

describe('the link to a state', () => {
  it('opens each link in the state it names, on the first frame', async () => {
    const links = [
      ['', 'start', start], ['#view=2', 'view2', '#f=0.100&view=2&labels=on'],
      ['#labels=off', 'nolabels', '#f=0.100&view=1&labels=off'], ['#f=0.001', 'f0.001', '#f=0.001&view=1&labels=on'],
      ['#f=0.500&view=1&labels=on', 'f0.500', '#f=0.500&view=1&labels=on'],
      ['#labels=on&f=.5', 'f0.500', '#f=0.500&view=1&labels=on'],
    ];
    for (const [hash, picture, address] of links) {
      await open(hash);
      samePicture(await readCanvas(page), reference(picture), hash);
      assert.equal(await frames(), 1, hash);
      assert.equal(await page.evaluate(() => location.hash), address, hash);
      assert.equal(await page.locator('#link-message').textContent(), '', hash);
    }
    await open('#f=0.012&view=2&labels=off');
    const keys = await byKeys('ArrowLeft*88 2 l', '0.012');
    assert.deepEqual(await state(), { f: keys.f, text: '0.012', view: 2, labels: 0 });
    samePicture(await readCanvas(page), keys.canvas, 'f=0.012&view=2&labels=off');
  });

  it('names each malformed or out-of-range part and shows the start state', async () => {
    const links = [
      ['#f=0.6', '"f=0.6" lies outside 0.001 to 0.500'], ['#f=0&view=2', '"f=0" lies outside'],
      ['#f=abc', '"f=abc" is not a mass fraction'], ['#f=-0.1', '"f=-0.1" is not a mass fraction'],
      ['#view=3', '"view=3" is not view=1 or view=2'], ['#f=0.012&view=two', '"view=two" is not view=1'],
      ['#labels=maybe', '"labels=maybe" is not labels=on or labels=off'], ['#scale=2', '"scale=2" is no part'],
      ['#f=0.012&f=0.013', '"f=0.013" gives f a second time'], ['#f', '"f" is not a mass fraction'],
      ['#f=0.012&view=9&labels=off', '"view=9" is not view=1 or view=2'], ['#f=%E0%A4%A', '"f=%E0%A4%A"'],
      ['#f=0.0.1', '"f=0.0.1" is not a mass fraction'], ['#f=.', '"f=." is not a mass fraction'],
    ];
    for (const [hash, words] of links) {
      await open(hash);
      const message = await page.locator('#link-message').textContent();
      assert.ok(message.includes(words), `${hash}: ${message}`);
      assert.match(message, /start state is shown instead/, hash);
      samePicture(await readCanvas(page), reference('start'), hash);
      assert.equal(await page.evaluate(() => location.hash), start, hash);
    }
  });

  it('reads a link of up to 2000 characters, quoting 40 at most of a part, naming three parts at most', async () => {
    const refused = (why) => `The link could not be opened: ${why}. The start state is shown instead.`;
    const nopart = (part) =>
      `"${part}" is no part of a link here (f, view, labels, point, orbit, x0, all, c, shade, zoom, cx, cy are)`;
    const notview = (part) => `"${part}" is not view=1 or view=2`;
    const links = [
      // the fragment after #, the message (empty where the link is taken), the f it gives
      ['f=0.012' + '0'.repeat(1993), '', '0.012'],
      ['f=0.012' + '0'.repeat(1994), refused('it is 2001 characters long, more than the 2000 a link may be')],
      ['f=' + '1'.repeat(100000) + 'x', refused('it is 100003 characters long, more than the 2000 a link may be')],
      ['a=b&'.repeat(25000), refused('it is 100000 characters long, more than the 2000 a link may be')],
      ['a=b&'.repeat(10), refused(`${nopart('a=b')}; ${nopart('a=b')}; ${nopart('a=b')}; and 7 more`)],
      ['view=2&a&b&d', refused(`${nopart('a')}; ${nopart('b')}; ${nopart('d')}`)],
      ['f=' + '9'.repeat(100), refused(`"f=${'9'.repeat(37)}\u2026" lies outside 0.001 to 0.500`)],
      ['size=' + 'x'.repeat(35), refused(nopart('size=' + 'x'.repeat(35)))],
      ['size=' + 'x'.repeat(36), refused(`"size=${'x'.repeat(34)}\u2026"${nopart('').slice(2)}`)],
      // a character of two halves is kept whole or left out whole
      ['size=x' + '\u{1F600}'.repeat(30), refused(`"size=x${'\u{1F600}'.repeat(16)}\u2026"${nopart('').slice(2)}`)],
      ['view=4294967298', refused(notview('view=4294967298'))], ['view=01', refused(notview('view=01'))],
      ['view=2.0', refused(notview('view=2.0'))], ['view=%2B2', refused(notview('view=+2'))],
      ['view=', refused(notview('view='))], ['view=2', '', '0.100'],
      ['toString=1', refused(nopart('toString=1'))], ['__proto__=1', refused(nopart('__proto__=1'))],
      ['constructor', refused(nopart('constructor'))], ['f=0.2&hasOwnProperty=1&valueOf=2',
        refused(`${nopart('hasOwnProperty=1')}; ${nopart('valueOf=2')}`)],
    ];
    for (const [hash, words, f] of links) {
      const what = hash.length > 50 ? `${hash.slice(0, 50)}… (${hash.length})` : hash;
      await open('#' + hash);
      assert.equal(await page.locator('#link-message').textContent(), words, what);
      if (words) {
        samePicture(await readCanvas(page), reference('start'), what);
        assert.equal(await page.evaluate(() => location.hash), start, what);
      } else assert.equal((await state()).text, f, what);
    }
  });

  it('follows the keys without a history entry each, and a changed fragment', async () => {
    await open();
    const length = await page.evaluate(() => history.length);
    await page.locator('#tidalscope').focus();
    await framed(() => page.keyboard.press('2'));
    await framed(() => page.keyboard.press('l'));
    await framed(() => page.keyboard.press('ArrowLeft'));
    // the link (out of sight) and the address, once the keys have rested
    await settled(page);
    assert.equal(await page.locator('#link').getAttribute('href'), '#f=0.099&view=2&labels=off');
    await page.waitForFunction((h) => location.hash === h, '#f=0.099&view=2&labels=off', { timeout: deadline });
    assert.equal(await page.evaluate(() => history.length), length);
    await framed(() => page.evaluate(() => (location.hash = '#f=0.500')));
    const s = await state();
    assert.deepEqual([s.text, s.view, s.labels], ['0.500', 1, 1]);
    samePicture(await readCanvas(page), reference('f0.500'), 'changed fragment');
    await framed(() => page.evaluate(() => (location.hash = '#f=0.500&view=4')));
    assert.match(await page.locator('#link-message').textContent(), /"view=4"/);
    samePicture(await readCanvas(page), reference('start'), 'bad changed fragment');
    // a long fragment typed into the address: the page's own listener, older, has read it when ours hears it,
    // though the address was written again (as the state's late write may do) before the change was heard
    await page.evaluate((hash) => new Promise((resolve) => {
      addEventListener('hashchange', resolve, { once: true });
      location.hash = hash;
      history.replaceState(null, '', '#f=0.100&view=1&labels=on');
    }), 'f=' + '1'.repeat(100000) + 'x');
    assert.equal(await page.locator('#link-message').textContent(), 'The link could not be opened: it is 100003 ' +
      'characters long, more than the 2000 a link may be. The start state is shown instead.');
  });

  it('keeps the state after quitting: the address still names it and Start again opens it', async () => {
    // each: the link opened, keys pressed after it, and the path of keys from the start to where they lead
    const cases = [
      { link: '#f=0.300&view=2&labels=off', keys: [], path: 'ArrowRight*200 2 l', ftext: '0.300', writable: true },
      { link: '#view=2', keys: ['ArrowLeft', 'l'], path: 'ArrowLeft 2 l', ftext: '0.099', writable: false },
    ];
    for (const { link, keys, path, ftext, writable } of cases) {
      const p = await newPage();
      // a page that may not change its address must keep the state itself
      if (!writable)
        await p.addInitScript(() => {
          history.replaceState = () => {
            throw new DOMException('The operation is insecure.', 'SecurityError');
          };
        });
      await open(link, p);
      await p.locator('#tidalscope').focus();
      for (const key of keys) await framed(() => p.keyboard.press(key), p);
      const address = await p.evaluate(() => location.hash);
      await p.keyboard.press('q');
      await p.locator('#ended').waitFor({ state: 'visible', timeout: deadline });
      assert.equal(await p.evaluate(() => location.hash), address, `${link}: the address after quitting`);
      await framed(() => p.locator('#restart').click(), p);
      const want = await byKeys(path, ftext);
      const s = await state(p);
      assert.deepEqual([s.f, s.text], [want.f, ftext], link);
      samePicture(await readCanvas(p), want.canvas, `${link}: started again`);
      assert.equal(await p.evaluate(() => location.hash), writable ? link : '#view=2', link);
      await p.context().close();
    }
  });

  it('keeps running where the page may not change its address', async () => {
    const p = await newPage();
    await p.addInitScript(() => {
      history.replaceState = () => {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      };
    });
    await open('#view=2', p);
    assert.equal((await state(p)).view, 2);
    assert.match(await p.locator('#link-message').textContent(), /address cannot follow the picture here/);
    assert.equal(await p.locator('#link').getAttribute('href'), '#f=0.100&view=2&labels=on');
    await p.context().close();
  });
});

describe('the saved picture', () => {
  it('is the canvas and the display-free program\'s picture of the same state, named by it', async () => {
    for (const [hash, keys, name] of [['', '', 'tidalscope-f0.100-view1.png'],
      ['#f=0.012&view=2&labels=off', 'Left*88 2 l', 'tidalscope-f0.012-view2-nolabels.png'],
      ['#f=0.500&view=2', 'Right*400 2', 'tidalscope-f0.500-view2.png']]) {
      await open(hash);
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
      assert.equal(download.suggestedFilename(), name);
      const saved = decodePng(readFileSync(await download.path()));
      assert.equal(`${saved.width}x${saved.height}`, '800x600', name);
      samePicture(saved.rgba, await readCanvas(page), `${name} against the canvas`);
      samePicture(saved.rgba, pngOf(keys, name), `${name} against the display-free program`);
      assert.equal(await page.locator('#save-message').textContent(), `Handed to the browser to save as ${name}.`);
    }
  });

  it('is named by the state at the click, though a key changes it before the PNG is ready', async () => {
    await open();
    // the click and the key in one task: the key is handled before the PNG can be ready
    const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => {
      document.getElementById('save').click();
      document.getElementById('tidalscope').dispatchEvent(
        new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true, cancelable: true }));
    })]);
    assert.equal((await state()).text, '0.101', 'the key was handled');
    assert.equal(download.suggestedFilename(), 'tidalscope-f0.100-view1.png');
    samePicture(decodePng(readFileSync(await download.path())).rgba, reference('start'), 'the saved picture');
    assert.equal(await page.locator('#save-message').textContent(),
      'Handed to the browser to save as tidalscope-f0.100-view1.png.');
  });
});

describe('the legend', () => {
  // What the legend shows, once it has caught up with the state (it lies out of sight): each item's text and
  // the numbers it holds.
  const legend = async () => {
    await settled(page);
    return page.evaluate(() =>
      [...document.querySelectorAll('#legend li')].map((li) => ({
        text: li.textContent,
        values: [...li.querySelectorAll('data')].map((d) => Number(d.value)),
        swatch: getComputedStyle(li.querySelector('.swatch')).backgroundColor.match(/^color\(srgb (.*)\)$/)[1]
          .split(' ').map(Number),
      })),
    );
  };
  // the page's style keeps a colour to about six digits; the program's colours are floats
  const sameColour = (got, want, what) =>
    assert.ok(got.length === 3 && got.every((v, c) => Math.abs(v - want[c]) < 1e-6), `${what}: ${got} for ${want}`);
  const table = () =>
    page.evaluate(() => {
      const t = window.tidalscope;
      const rgb = (k) => [0, 1, 2].map((c) => t._page_rgb(k, c));
      return Array.from({ length: t._page_levels() }, (_, i) => ({ u: t._page_level(i), colour: rgb(t._page_palette(i)) }));
    });

  it('in the normal view: the 30 levels in their colour bands, 0.025 apart from 0.0125 below L4', async () => {
    for (const f of ['0.100', '0.500', '0.012']) {
      await open(`#f=${f}`);
      const shown = await legend(), levels = await table();
      assert.deepEqual(shown.map((b) => b.values.length), [3, 3, 3, 3, 3, 3, 3, 3, 6], f);
      const values = shown.flatMap((b) => b.values);
      assert.deepEqual(values, levels.map((l) => l.u), f);
      values.forEach((u, i) => {
        const want = atL4(Number(f)) - 0.0125 - 0.025 * i;
        assert.ok(Math.abs(u - want) <= 1e-8, `f ${f} level ${i + 1}: ${u}, not ${want}`);
      });
      let i = 0;
      for (const band of shown) {
        sameColour(band.swatch, levels[i].colour, `f ${f} band from level ${i + 1}`);
        const n = band.values.length;
        assert.equal(band.text, `levels ${i + 1}–${i + n}: U = ${band.values.map((u) => u.toFixed(4)).join(', ')}`);
        i += n;
      }
      assert.deepEqual(shown[0].swatch, [1, 1, 1], 'white nearest L4');
    }
  });

  it('in the Lagrangian view: the three critical levels with U and C, updated with f', async () => {
    await open('#f=0.500&view=2');
    let shown = await legend();
    // equal masses: L1 is the origin, where U = -2; L2 and L3 are mirror images
    assert.deepEqual(shown.map((l) => l.text.replace(/^(L\d: U = \S+), C = (\S+)$/, '$1 $2')),
      ['L1: U = -2.0000 4.0000', 'L2: U = -1.7284 3.4568', 'L3: U = -1.7284 3.4568']);
    for (const f of ['0.100', '0.001']) {
      await framed(() => typeF(f));
      shown = await legend();
      const levels = await table();
      const panel = await page.evaluate(() => [2, 3, 4].map((i) => window.tidalscope.UTF8ToString(window.tidalscope._page_row(i))));
      shown.forEach((l, i) => {
        assert.deepEqual(l.values, [levels[i].u, -2 * levels[i].u], `f ${f} L${i + 1}`);
        sameColour(l.swatch, levels[i].colour, `f ${f} L${i + 1}`);
        // U at the panel's x of the point (three decimals) is within 1e-5 of the level at the point itself
        const x = Number(panel[i].slice(3, 10));
        assert.ok(Math.abs(potential(Number(f), x, 0) - l.values[0]) < 1e-5, `f ${f} L${i + 1} at ${x}`);
      });
    }
    await page.locator('#tidalscope').focus();
    await framed(() => page.keyboard.press('1'));
    assert.equal((await legend()).length, 9);
  });
});
