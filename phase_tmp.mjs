import { launch, serveSite } from './tools/browser.mjs';
const site = await serveSite({ dir: process.env.SITE });
const browser = await launch();
const page = await browser.newPage();
await page.goto(site.url);
await page.waitForFunction(() => window.tidalscope && window.tidalscope._tidalscope_frame);
for (const view of ['1', '2']) {
  await page.focus('#tidalscope'); await page.keyboard.press(view); await page.waitForTimeout(200);
  const r = await page.evaluate(() => {
    const t = window.tidalscope, out = {};
    for (let w = 0; w < 300; w++) t._tidalscope_frame();
    for (const name of ['_tidalscope_frame', '_t_clear', '_t_model', '_t_drwcont', '_t_contour', '_t_panel', '_t_flush']) {
      const ms = [];
      for (let k = 0; k < 105; k++) { const s = performance.now(); for (let j = 0; j < 10; j++) t[name](); if (k >= 5) ms.push((performance.now() - s) / 10); }
      ms.sort((a, b) => a - b); out[name] = ms[50].toFixed(3);
    }
    for (const name of ['_tidalscope_frame', '_t_drwcont']) {
      const ms = [];
      for (let k = 0; k < 105; k++) { const s = performance.now(); for (let j = 0; j < 10; j++) t[name](); if (k >= 5) ms.push((performance.now() - s) / 10); }
      ms.sort((a, b) => a - b); out[name + '2'] = ms[50].toFixed(3);
    }
    return out;
  });
  console.log('view', view, JSON.stringify(r));
}
await browser.close(); site.close();
