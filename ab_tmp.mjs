import { launch, serveSite } from './tools/browser.mjs';
const sites = process.argv.slice(2);
const browser = await launch();
const pages = [];
for (const dir of sites) {
  const site = await serveSite({ dir });
  const page = await browser.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.tidalscope && window.tidalscope._tidalscope_frame);
  pages.push({ dir, page, site });
}
const time = (page) => page.evaluate(() => {
  const ms = [];
  for (let k = 0; k < 205; k++) { const t = performance.now(); window.tidalscope._tidalscope_frame(); if (k >= 5) ms.push(performance.now() - t); }
  ms.sort((a, b) => a - b); return ms[100];
});
for (const view of ['1', '2']) {
  for (const p of pages) { await p.page.focus('#tidalscope'); await p.page.keyboard.press(view); await p.page.waitForTimeout(100); }
  const res = pages.map(() => []);
  for (let r = 0; r < 5; r++) for (let i = 0; i < pages.length; i++) res[i].push(await time(pages[i].page));
  pages.forEach((p, i) => console.log('view', view, p.dir.padEnd(40), res[i].map(x => x.toFixed(2)).join(' ')));
}
await browser.close(); for (const p of pages) p.site.close();
