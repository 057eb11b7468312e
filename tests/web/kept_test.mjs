// What the link and Start again keep beyond f, view and labels, in headless Chromium: the orbits' point, the
// chosen orbit by its number or its x0 and whether all three families are shown, and the region's C and
// shading. Each state is made by hand in the page, then opened from the address it wrote in a fresh page and
// started again after quitting; both must show it as it was made. Old links open as before, and a link with
// a part that cannot be one is refused, quoted in 40 characters at most.
import { after, afterEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { closePages, firstFrame, openPage, settled, site } from '../../tools/browser.mjs';

const deadline = 10000; // ms: a busy machine may be slow to schedule frames and searches
const complaints = [];

after(closePages);
afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

// A fresh page (its own context) opened at the fragment, once its program has drawn.
async function fresh(hash) {
  const { page } = await openPage({ hash, complaints });
  return page;
}

// What the orbits' and the region's parts show once no search is under way and the address has caught up:
// the point, the family's checkbox, the chosen orbit's figures and name, the C (field and slider), whether it
// is shaded and how many pixels are, and the address.
async function shown(p) {
  await p.waitForFunction(() => !search.busy(), null, { timeout: deadline });
  await settled(p);
  await p.waitForFunction(() => location.hash === document.getElementById('link').getAttribute('href'), null,
    { timeout: deadline });
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const table = $('orbit-table'), region = $('region-layer');
    const alpha = region.getContext('2d').getImageData(0, 0, region.width, region.height).data;
    let pixels = 0;
    for (let i = 3; i < alpha.length; i += 4) if (alpha[i]) pixels++;
    return {
      point: document.querySelector('#orbit-point input:checked').value,
      all: $('orbit-all').checked,
      orbit: table.hidden ? null : [...table.querySelectorAll('td')].map((td) => td.textContent).join(' '),
      name: table.hidden ? null : $('orbit-index').getAttribute('aria-valuetext'),
      c: [$('region-typed').value, $('region-c').value],
      shade: $('region-on').checked,
      pixels,
      hash: location.hash,
    };
  });
}

// Each state as made by hand at Earth-Moon, and the parts its address must hold after f, view and labels.
const made = [
  ['the 12th orbit about L1', '&point=L1&orbit=12', async (p) => {
    await p.locator('#orbit-point input[value="1"]').check();
    await p.locator('#orbit-table').waitFor({ timeout: deadline });
    await p.locator('#orbit-index').fill('11');
  }],
  ['all three families about L2, its smallest orbit', '&point=L2&all=on', async (p) => {
    await p.locator('#orbit-all').check();
    await p.locator('#orbit-point input[value="2"]').check();
  }],
  ['the orbit about L1 through a typed x0', '&point=L1&x0=0.8', async (p) => {
    await p.locator('#orbit-point input[value="1"]').check();
    await p.locator('#orbit-table').waitFor({ timeout: deadline });
    await p.locator('#orbit-x0').fill('0,8');
    await p.locator('#orbit-x0').press('Enter');
  }],
  ['a typed C, shaded', '&c=3.17215&shade=on', async (p) => {
    await p.locator('#region-typed').fill('3.17215');
    await p.locator('#region-typed').press('Enter');
  }],
  ['a C typed far out, written by the page with an exponent', '&c=1e-7&shade=on', async (p) => {
    await p.locator('#region-typed').fill('0,0000001');
    await p.locator('#region-typed').press('Enter');
  }],
  ['a C from the slider, not shaded', '&c=3.0500', async (p) => {
    await p.locator('#region-c').fill('3.05');
  }],
  ['all of it at once: the 5th orbit about L3 of all three, a C shaded', '&point=L3&all=on&orbit=5&c=3.1&shade=on',
    async (p) => {
      await p.locator('#orbit-all').check();
      await p.locator('#orbit-point input[value="3"]').check();
      await p.locator('#orbit-table').waitFor({ timeout: deadline });
      await p.locator('#orbit-index').fill('4');
      await p.locator('#region-typed').fill('3.1');
      await p.locator('#region-typed').press('Enter');
    }],
];

describe('the orbits and the region kept', () => {
  for (const [what, parts, make] of made)
    it(`in the link and by Start again: ${what}`, async () => {
      const p = await fresh('#f=0.012');
      await make(p);
      const was = await shown(p);
      assert.equal(was.hash, '#f=0.012&view=1&labels=on' + parts, what);
      // the link opened in a fresh page
      const q = await fresh(was.hash);
      assert.deepEqual(await shown(q), was, `${what}: the link opened`);
      assert.equal(await q.locator('#link-message').textContent(), '');
      await q.context().close();
      // quit and started again
      await p.locator('#tidalscope').focus();
      await p.keyboard.press('q');
      await p.locator('#ended').waitFor({ state: 'visible', timeout: deadline });
      await p.evaluate(() => window.tidalscopeFrames.mark());
      await p.locator('#restart').click();
      await p.waitForFunction(() => window.tidalscopeFrames.started() >= 2 && window.tidalscopeFrames.count() > 1,
        null, { timeout: deadline });
      assert.deepEqual(await shown(p), was, `${what}: started again`);
      await p.context().close();
    });

  it('follows a fragment changed while the program runs, as a fresh page opens it', async () => {
    const hash = '#f=0.012&view=1&labels=on&point=L1&orbit=3&c=3.1&shade=on';
    const p = await fresh(hash);
    const want = await shown(p);
    assert.equal(want.hash, hash);
    const q = await fresh('#f=0.012&point=L2&all=on');
    await shown(q);
    await q.evaluate((h) => (location.hash = h), hash);
    assert.deepEqual(await shown(q), want);
    // and back to none: the start's C, unshaded
    await q.evaluate(() => (location.hash = '#f=0.012'));
    const r = await fresh('#f=0.012');
    assert.deepEqual(await shown(q), await shown(r));
    await r.context().close();
    await p.context().close();
    await q.context().close();
  });

  it('opens an old link as before, the orbits and the region at their start', async () => {
    const p = await fresh('#f=0.109&view=2&labels=off');
    const old = await shown(p);
    assert.equal(old.hash, '#f=0.109&view=2&labels=off');
    assert.equal(await p.locator('#link-message').textContent(), '');
    assert.deepEqual([old.point, old.all, old.orbit, old.shade, old.pixels], ['0', false, null, false, 0]);
    // the start's C, a little above C(L1) for this f
    const c1 = await p.evaluate(() => window.tidalscope._page_critical(0));
    const c4 = await p.evaluate(() => window.tidalscope._page_critical(3));
    assert.equal(old.c[0], (c1 + 0.1 * (c1 - c4)).toFixed(4));
    await p.context().close();
  });

  it('refuses a part that cannot be one, quoting 40 characters of it at most, and shows the start', async () => {
    const { server } = await site();
    const p = await fresh('');
    const start = await shown(p);
    const cases = [
      // the fragment after #, the refusal's words
      ['point=L4', '"point=L4" is not point=L1, L2 or L3'],
      ['point=L1&orbit=41', '"orbit=41" is not orbit=1 to 40'], ['point=L1&orbit=0', '"orbit=0" is not orbit=1'],
      ['point=L1&orbit=012', '"orbit=012" is not orbit=1'], ['point=L1&orbit=4.0', '"orbit=4.0" is not orbit=1'],
      ['point=L1&x0=%3Cscript%3Ealert(1)%3C%2Fscript%3E',
        '"x0=<script>alert(1)</script>" is not a number'],
      ['point=L2&x0=1e', '"x0=1e" is not a number'], ['point=L2&x0=--1', '"x0=--1" is not a number'],
      ['point=L2&x0=1e999', '"x0=1e999" is not a number'], ['c=-Infinity', '"c=-Infinity" is not a number'],
      ['c=0x10', '"c=0x10" is not a number'], ['c=3.1%20', '"c=3.1 " is not a number'],
      ['c=' + 'x'.repeat(100), `"c=${'x'.repeat(37)}\u2026" is not a number`],
      ['c=3.1&shade=yes', '"shade=yes" is not on or off'], ['all=1', '"all=1" is not on or off'],
      ['point=L1&x0=0.8&x0=0.9', '"x0=0.9" gives x0 a second time'], ['c', '"c" is not a number'],
    ];
    for (const [hash, words] of cases) {
      await p.goto('about:blank');
      await p.goto(server.url + '#' + hash);
      await firstFrame(p);
      const message = await p.locator('#link-message').textContent();
      assert.ok(message.includes(`could not be opened: ${words}`), `${hash}: ${message}`);
      assert.match(message, /The start state is shown instead\.$/, hash);
      assert.deepEqual(await shown(p), start, hash);
    }
    // a number far from any orbit is a link, answered by the orbits' own words, at once
    await p.goto('about:blank');
    await p.goto(server.url + '#f=0.012&point=L1&x0=-' + '9'.repeat(300));
    await firstFrame(p);
    await p.locator('#orbit-words', { hasText: 'No orbit of this family through x0' }).waitFor({ timeout: deadline });
    assert.equal(await p.locator('#link-message').textContent(), '');
    await p.context().close();
  });
});
