import { checkSite, launch, serveSite } from './tools/browser.mjs';
const site = await serveSite({ dir: process.env.SITE });
const browser = await launch();
const page = await browser.newPage();
await page.goto(site.url);
await page.waitForFunction(() => window.tidalscope && window.tidalscope._tidalscope_frame);
const cdp = await page.context().newCDPSession(page);
const view = Number(process.env.VIEW || 1);
if (view === 2) { await page.focus('#tidalscope'); await page.keyboard.press('2'); await page.waitForTimeout(300); }
await page.evaluate(() => { for (let k = 0; k < 50; k++) window.tidalscope._tidalscope_frame(); });
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
await cdp.send('Profiler.start');
const ms = await page.evaluate(() => { const t = performance.now(); for (let k = 0; k < 300; k++) window.tidalscope._tidalscope_frame(); return (performance.now() - t) / 300; });
const { profile } = await cdp.send('Profiler.stop');
const self = new Map(); const dt = profile.timeDeltas; const byId = new Map(profile.nodes.map(n => [n.id, n]));
const counts = new Map();
for (const s of profile.samples) counts.set(s, (counts.get(s) || 0) + 1);
let total = 0;
for (const [id, c] of counts) { const n = byId.get(id); const k = n.callFrame.functionName || n.callFrame.url; self.set(k, (self.get(k) || 0) + c); total += c; }
console.log('ms/frame', ms.toFixed(3));
for (const [k, c] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log((100 * c / total).toFixed(1).padStart(5), k);
await browser.close(); site.close();
