// Browser figures of the page (not a test: prints numbers). Usage: node tests/web/bench.js
// - load to first frame on loopback, cold (empty profile) and warm (service worker), beside
//   the load of one small static file from the same server;
// - bytes transferred by the cold load;
// - frames on a busy 8 x 8 stage (9-1, a piece held over the board): the interval between
//   requestAnimationFrame callbacks and the game's own work per frame;
// - then the frame figures beside the SDL2 floor page (bench-frames.js: interval and draw
//   calls, chromium pinned to three cores, scale 1 and 3, 4x CPU throttling);
// - the wasm heap at the end (it only grows, so this is its peak).
'use strict';
const fs = require('node:fs');
const S = require('./support');
const frameBench = require('./bench-frames');

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

(async () => {
  const server = await S.startServer();
  const profile = S.newProfile();
  const { context, page } = await S.openBrowser(profile);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });

  // Baseline: one small file (the manifest) as a navigation.
  await page.goto(server.url + 'manifest.webmanifest');
  const baseline = await page.evaluate(() => performance.getEntriesByType('navigation')[0].duration);
  bytes = 0;

  await page.goto(server.url);
  await S.waitReady(page);
  const cold = await page.evaluate(() => Module.tangrelle.frames.firstFrameAt);
  const steps = await page.evaluate(() => {
    const f = Module.tangrelle.frames;
    const r = (n) => { const e = performance.getEntriesByName(location.origin + '/' + n)[0]; return e ? `${n} ${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)}` : n + ' ?'; };
    return `${r('index.js')}, ${r('index.wasm')}, ${r('index.data')}; saved data read ${f.dataAt.toFixed(0)}, runtime ready ${f.runtimeAt.toFixed(0)}, first frame ${f.firstFrameAt.toFixed(0)} ms`;
  });
  const coldBytes = bytes;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  await page.waitForTimeout(1000);
  const warmTimes = [];
  for (let i = 0; i < 3; i++) {
    await page.reload();
    await S.waitReady(page);
    warmTimes.push(await page.evaluate(() => Module.tangrelle.frames.firstFrameAt));
  }

  await page.goto(server.url + '?scene=game&stage=9-1&ads=off');
  await S.waitReady(page);
  await S.waitIdle(page);
  const answer = await S.probe(page, 'tg_probe_place', 0);
  const n = answer.split(' ').slice(1).map(Number);
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const from = { x: box.x + n[0] * box.width, y: box.y + n[1] * box.height };
  const to = { x: box.x + 0.5 * box.width, y: box.y + 0.4 * box.height };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: to.x, y: to.y }] });
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const workFrom = Module.tangrelle.frames.work.length;
    function tick(t) {
      stamps.push(t);
      if (t - stamps[0] < 5000) requestAnimationFrame(tick);
      else resolve({ stamps, work: Module.tangrelle.frames.work.slice(workFrom) });
    }
    requestAnimationFrame(tick);
  }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const intervals = frames.stamps.slice(1).map((t, i) => t - frames.stamps[i]);
  const heap = await page.evaluate(() => wasmMemory.buffer.byteLength);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);

  // Baseline in the same browser: a bare WebGL canvas of the same size, cleared every frame.
  await page.goto(server.url + 'manifest.webmanifest');
  const bare = await page.evaluate(([w, h]) => new Promise((resolve) => {
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    c.style.cssText = 'position:fixed;inset:0;width:100vw;height:100vh';
    document.body.appendChild(c);
    const gl = c.getContext('webgl');
    const stamps = [];
    function tick(t) {
      gl.clearColor(Math.random(), 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      stamps.push(t);
      if (t - stamps[0] < 3000) requestAnimationFrame(tick); else resolve(stamps);
    }
    requestAnimationFrame(tick);
  }), size);
  const bareIntervals = bare.slice(1).map((t, i) => t - bare[i]);

  const out = [
    `baseline navigation (manifest file): ${baseline.toFixed(0)} ms`,
    `load -> first frame, cold: ${cold.toFixed(0)} ms; warm (service worker): ${warmTimes.map((t) => t.toFixed(0)).join(', ')} ms`,
    `  cold load steps: ${steps}`,
    `bytes transferred by the cold load: ${coldBytes}`,
    `busy 8x8 stage 9-1 (${size[0]}x${size[1]} pixels), ${intervals.length} frames in 5 s:`,
    `  rAF interval median ${median(intervals).toFixed(1)} ms, p95 ${pct(intervals, 0.95).toFixed(1)} ms` +
      ` (a bare WebGL canvas of that size, cleared each frame: median ${median(bareIntervals).toFixed(1)} ms)`,
    `  game work per frame median ${median(frames.work).toFixed(2)} ms, p95 ${pct(frames.work, 0.95).toFixed(2)} ms, max ${Math.max(...frames.work).toFixed(2)} ms`,
    `wasm heap at the end (peak): ${(heap / 1048576).toFixed(1)} MiB`,
  ];
  console.log(out.join('\n'));
  await context.close();
  await server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log((await frameBench.run()).join('\n'));
})().catch((e) => { console.error(e); process.exit(1); });
