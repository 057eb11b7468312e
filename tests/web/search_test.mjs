// The orbits' searches beside the page, in headless Chromium: a family is found in a worker (made from a Blob,
// the module handed over as bytes) from each place a course puts the site (a file on disk, a sandboxed frame,
// a reload while offline, a strict Content-Security-Policy sent as a header), and equals what the orbits
// command prints for it to the last digit; while the worker holds a family unanswered the page answers keys
// (how long the main thread's tasks last is bench/web_orbits.mjs's to measure); the page says a search runs,
// and a new f leaves the search under way unseen.
import { after, afterEach, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  closePages, firstFrame, frameAfterKeys, openInFrame, openPage, serveSite, siteDir,
} from '../../tools/browser.mjs';

const top = fileURLToPath(new URL('../..', import.meta.url));
const deadline = 10000; // ms
const policy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self' blob:; " +
  "style-src 'self'; img-src 'self'; connect-src 'self'";

after(closePages);

// The orbits command's CSV (the built program when the build names it, else the script that builds it).
function command(args) {
  const [file, pre] = process.env.TIDALSCOPE_ORBITS_PROGRAM
    ? [process.env.TIDALSCOPE_ORBITS_PROGRAM, []] : ['bash', [join(top, 'scripts', 'orbits.sh')]];
  return execFileSync(file, [...pre, ...args], { encoding: 'utf8' });
}

// Runs in every page and frame before its scripts: the workers the page makes (their addresses), the policy
// violations, and a latch on what the page sends its workers: while window.holding is set, their questions
// wait until window.release() lets them go, so a test sees the page while a search is surely under way.
function watch() {
  window.workers = [];
  window.holding = false;
  const waiting = [];
  const Made = window.Worker;
  window.Worker = function (url, options) {
    window.workers.push(String(url));
    const worker = new Made(url, options);
    const send = worker.postMessage.bind(worker);
    worker.postMessage = (...message) => (window.holding ? waiting.push(() => send(...message)) : send(...message));
    return worker;
  };
  window.release = () => {
    window.holding = false;
    for (const go of waiting.splice(0)) go();
  };
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) =>
    window.violations.push(`${e.violatedDirective} refused ${e.blockedURI}`));
}

// The program's CSV of orbit i as it holds it, in the page or frame.
const held = (target, i) =>
  target.evaluate((k) => window.tidalscope.UTF8ToString(window.tidalscope._page_orbitcsv(k)), i);

// Waits until the page or frame no longer says that a search runs.
const searched = (target) => target.waitForFunction(() => !document.getElementById('orbit-search')?.textContent,
  null, { timeout: deadline });

// Chooses Lp in the page or frame and waits until its family's table shows and the search has ended.
async function choose(target, p) {
  await target.locator(`#orbit-point input[value="${p}"]`).check();
  await target.locator('#orbit-table').waitFor({ timeout: deadline });
  await searched(target);
}

describe('the search runs in a worker wherever the page runs', () => {
  const places = [
    {
      name: 'a file on disk',
      async open(page) {
        await page.goto(pathToFileURL(join(siteDir, 'index.html')).href);
        return page;
      },
    },
    {
      name: 'a sandboxed frame (sandbox="allow-scripts", an opaque origin)',
      refusesCopy: true, // the frame has no clipboard
      open: (page, serve) => openInFrame(page, serve, '<iframe src="" title="Tidalscope" width="830" height="720" ' +
        'sandbox="allow-scripts"></iframe>'),
    },
    {
      name: 'a reload while offline',
      async open(page, serve) {
        const server = await serve();
        await page.goto(server.url);
        await firstFrame(page, deadline);
        // the service worker settled with this build's files in its cache
        await page.evaluate(async () => {
          const worker = (await navigator.serviceWorker.ready).active;
          if (worker.state !== 'activated')
            await new Promise((r) => worker.addEventListener('statechange', () => worker.state === 'activated' && r()));
        });
        server.close();
        await page.context().setOffline(true);
        await page.reload();
        return page;
      },
    },
    {
      name: 'a strict Content-Security-Policy sent as a header',
      async open(page, serve) {
        const server = await serve({ headers: { 'content-security-policy': policy } });
        await page.goto(server.url);
        return page;
      },
    },
  ];
  for (const place of places) {
    it(`from ${place.name}: the L1 family at f = 0.012 as the orbits command prints it`, async () => {
      const { context, page, complaints } = await openPage({ go: false, init: [watch] });
      const servers = [];
      const serve = async (options) => {
        servers.push(await serveSite(options));
        return servers.at(-1);
      };
      try {
        const target = await place.open(page, serve);
        await firstFrame(target, deadline);
        await target.locator('#systems button[data-f="0.012"]').click();
        await target.waitForFunction(() => window.tidalscope._page_f() === 0.012, null, { timeout: deadline });
        await choose(target, 1);
        const workers = await target.evaluate(() => window.workers);
        assert.equal(workers.length, 1, workers.join(' '));
        assert.match(workers[0], /^blob:/);
        const want = command(['--f', '0.012', '--point', 'L1', '--count', '40']).split('\n');
        for (const i of [0, 17, 39]) assert.equal(await held(target, i), `${want[0]}\n${want[i + 1]}\n`, `orbit ${i}`);
        // the program holds no more than the family it was handed
        assert.equal(await held(target, 40), '');
        if (place.refusesCopy) {
          // copying refused: the CSV stands in a box, focused and selected whole, to copy by hand
          await target.locator('#orbit-copy').click();
          await target.locator('#orbit-csv').waitFor({ timeout: deadline });
          const box = await target.evaluate(() => {
            const b = document.getElementById('orbit-csv');
            return { value: b.value, whole: b.selectionStart === 0 && b.selectionEnd === b.value.length,
              focused: document.activeElement === b };
          });
          assert.deepEqual(box, { value: `${want[0]}\n${want[1]}\n`, whole: true, focused: true });
          assert.match(await target.locator('#orbit-words').textContent(), /refused to copy/);
        }
        assert.deepEqual(await target.evaluate(() => window.violations), []);
        assert.deepEqual(complaints, []);
      } finally {
        await context.close();
        for (const s of servers) s.close();
      }
    });
  }
});

describe('a policy without worker-src blob:', () => {
  it('says in the Orbits part what the policy must allow, and the page goes on', async () => {
    const { context, page, complaints } = await openPage({ go: false, init: [watch] });
    const server = await serveSite({ headers: { 'content-security-policy': policy.replace(" blob:", '') } });
    try {
      await page.goto(server.url);
      await firstFrame(page, deadline);
      await page.locator('#orbit-point input[value="1"]').check();
      await page.locator('#orbit-words', { hasText: 'worker-src blob:' }).waitFor({ timeout: deadline });
      assert.equal(await page.locator('#orbit-search').textContent(), '');
      assert.ok(await page.locator('#orbit-table').isHidden());
      assert.match((await page.evaluate(() => window.violations)).join(' '), /worker-src refused blob/);
      assert.ok(complaints.every((c) => /worker|Content Security Policy/.test(c)), complaints.join('\n'));
      await page.evaluate(() => window.tidalscopeFrames.mark());
      await page.locator('#tidalscope').focus();
      await page.keyboard.press('2');
      assert.equal((await frameAfterKeys(page, deadline)).view, 2);
    } finally {
      await context.close();
      server.close();
    }
  });
});

describe('the page while it searches', () => {
  let page, complaints;
  before(async () => {
    ({ page, complaints } = await openPage({ init: [watch], context: { viewport: { width: 1366, height: 768 } } }));
    await page.evaluate(() => window.tidalscopeFrames.mark());
    await page.locator('#systems button[data-f="0.012"]').click();
    await frameAfterKeys(page, deadline);
  });
  afterEach(() => assert.deepEqual(complaints.splice(0), [], 'what the page complained of'));

  it('answers keys while its worker holds a family unanswered, and shows the latest f\'s once it answers', async () => {
    await page.locator('#orbit-point input[value="0"]').check();
    await page.evaluate(() => (window.holding = true));
    await page.locator('#orbit-point input[value="1"]').check();
    assert.ok(await page.evaluate(() => search.busy()));
    await page.locator('#tidalscope').focus();
    let f;
    for (let k = 0; k < 3; k++) {
      await page.evaluate(() => window.tidalscopeFrames.mark());
      await page.keyboard.press('ArrowRight');
      ({ f } = await frameAfterKeys(page, deadline));
      assert.ok(await page.evaluate(() => search.busy()), `the search under way at f = ${f}`);
    }
    await page.evaluate(() => window.release());
    await page.locator('#orbit-table').waitFor({ timeout: deadline });
    await searched(page);
    assert.equal(await held(page, 0), command(['--f', String(f), '--point', 'L1', '--count', '1']));
  });

  it('says a search runs, takes keys meanwhile, and shows only the family of the latest f', async () => {
    await choose(page, 2);
    // a typed x0 far out, then at once a key: its frame comes while the search still runs
    await page.locator('#orbit-x0').fill('1.05');
    // Enter and both readings in one task of the page, so that no answer of the worker can come between them
    const [words, busy] = await page.evaluate(() => {
      document.querySelector('#orbit-x0').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
      return [document.querySelector('#orbit-search').textContent, search.busy()];
    });
    assert.match(words, /Searching: \d+ orbits? found so far/);
    assert.ok(busy);
    await page.locator('#tidalscope').focus();
    await page.evaluate(() => window.tidalscopeFrames.mark());
    await page.keyboard.press('ArrowLeft');
    const { f } = await frameAfterKeys(page, deadline);
    await page.locator('#orbit-table').waitFor({ timeout: deadline });
    await searched(page);
    // the typed orbit's search went unseen: the new f's family, its smallest orbit chosen, no typed orbit
    const want = command(['--f', String(f), '--point', 'L2', '--count', '1']);
    assert.equal(await held(page, 0), want);
    assert.equal(await held(page, 100), '');
    assert.equal(await page.locator('#orbit-index').inputValue(), '0');
  });
});

describe('the orbit table on a phone', () => {
  it('stays within a 360 px screen, the table scrolled within itself, never the page', async () => {
    const { context, page, complaints } = await openPage({ context: { viewport: { width: 360, height: 740 },
      isMobile: true, hasTouch: true } });
    try {
      await page.locator('#systems button[data-f="0.012"]').click();
      await choose(page, 3);
      await page.locator('#orbit-index').fill('39');
      const got = await page.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        box: document.querySelector('#orbits .scroller').getBoundingClientRect().toJSON(),
        header: document.querySelector('#orbit-table th:last-child').textContent,
      }));
      assert.ok(got.page <= 360, `the page is ${got.page} px wide`);
      assert.ok(got.box.left >= 0 && got.box.right <= 360, `the table's box ${got.box.left}-${got.box.right}`);
      assert.equal(got.header, 'ν (stability)');
      assert.deepEqual(complaints, []);
    } finally {
      await context.close();
    }
  });
});
