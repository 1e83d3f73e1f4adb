// Load figures of the page beside the floor page, in one run (not a test: prints numbers).
//   node tests/web/bench-load.js [--runs N]       (N cold loads per figure, default 3)
// The floor page (tests/web/floor: SDL2 opening the canvas and clearing and presenting it
// every frame) is built here with the game's emcc, flags and SDL2, and served as the page
// is, by tools/web/serve.py with its precompressed files. Chromium runs pinned to three
// cores (TG_BENCH_CPUS, default 0-2; empty: not pinned), as a phone's few cores.
// - bytes per part as built (raw, gzip, brotli) and as a cold first visit transfers them
//   before its first frame (the browser's own count, with the encoding it was sent in);
// - cold load to the first frame at two network throttles (CDP
//   Network.emulateNetworkConditions): a slow phone network (1.6 Mbps down, 150 ms round
//   trip) and 9 Mbps / 40 ms, and the slow one again for a browser that takes gzip only;
//   min/median/max, page and floor taking turns;
// - the loading bar: the first paint (it is there from it) and when it reached half and all;
// - the peak wasm heap after playing a busy stage to its end (the heap only grows).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const S = require('./support');

const RUNS = Number((process.argv.find((a) => a.startsWith('--runs=')) || '--runs=3').split('=')[1]);
// The last one as a browser that takes gzip only (the figure the download budget is in).
const NETWORKS = [
  { name: 'slow phone 1.6 Mbps / 150 ms', down: 1.6e6, up: 0.75e6, rtt: 150 },
  { name: '9 Mbps / 40 ms', down: 9e6, up: 9e6, rtt: 40 },
  { name: 'slow phone, gzip only', down: 1.6e6, up: 0.75e6, rtt: 150, encoding: 'gzip' },
];
const { buildFloor, FLOOR_DIR } = require('./floor/build');

const stats = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return { min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1] };
};
const mmm = (a, digits = 0) => {
  const s = stats(a);
  return `${s.min.toFixed(digits)} / ${s.median.toFixed(digits)} / ${s.max.toFixed(digits)}`;
};

// Sizes of the built files of a folder: raw, gzip and brotli (the files beside them).
function builtSizes(dir, names) {
  return names.map((name) => {
    const size = (ext) => (fs.existsSync(path.join(dir, name + ext)) ? fs.statSync(path.join(dir, name + ext)).size : NaN);
    return { name, raw: size(''), gzip: size('.gz'), brotli: size('.br') };
  });
}

// Chromium on three cores: a wrapper script that runs it under taskset.
function pinnedChromium() {
  const cpus = process.env.TG_BENCH_CPUS === undefined ? '0-2' : process.env.TG_BENCH_CPUS;
  if (!cpus) return { path: undefined, cleanup: () => {} };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-bench-'));
  const wrapper = path.join(dir, 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cpus} ${process.env.TG_CHROMIUM || '/usr/bin/chromium'} "$@"\n`, { mode: 0o755 });
  return { path: wrapper, cleanup: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

// Samples the loading bar's fill (percent) from the page's start, every 50 ms.
function barSampler() {
  window.__bar = [];
  const timer = setInterval(() => {
    const bar = document.getElementById('loading');
    if (!bar) {
      if (document.readyState !== 'loading') clearInterval(timer);
      return;
    }
    window.__bar.push([performance.now(), Number(bar.getAttribute('aria-valuenow'))]);
  }, 50);
}

// One cold load (a new profile: no cache, no service worker) at a network throttle.
async function coldLoad(url, net, isFloor, chromium) {
  const profile = S.newProfile();
  const { context, page } = await S.openBrowser(profile, chromium ? { executablePath: chromium } : {});
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    if (net) {
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: net.rtt,
        downloadThroughput: net.down / 8, uploadThroughput: net.up / 8 });
      if (net.encoding) await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': net.encoding } });
    }
    const requests = new Map();
    cdp.on('Network.responseReceived', (e) => {
      const h = e.response.headers;
      const encoding = h['content-encoding'] || h['Content-Encoding'] || 'none';
      requests.set(e.requestId, { url: e.response.url, encoding, bytes: 0 });
    });
    cdp.on('Network.loadingFinished', (e) => { const r = requests.get(e.requestId); if (r) r.bytes = e.encodedDataLength; });
    await page.addInitScript(barSampler);
    await page.goto(url);
    const ready = isFloor ? () => window.floorFrames && floorFrames.firstFrameAt !== null
      : () => window.Module && Module.tangrelle && Module.tangrelle.frames.firstFrameAt !== null;
    await page.waitForFunction(ready, null, { timeout: 120000, polling: 20 });
    const seen = await page.evaluate((floor) => ({
      firstFrame: floor ? floorFrames.firstFrameAt : Module.tangrelle.frames.firstFrameAt,
      firstPaint: (performance.getEntriesByName('first-paint')[0] || {}).startTime,
      bar: window.__bar,
    }), isFloor);
    await page.waitForTimeout(300);   // the last loadingFinished events of the first frame's files
    // The music, fetched after the first frame: counted apart once it is in (from the page's
    // resource timing: the protocol's count of these comes later).
    let music = 0;
    if (!isFloor) {
      await page.waitForFunction(() => FS.analyzePath('/assets/sounds/game/bgm.ogg').exists &&
        FS.analyzePath('/assets/sounds/title/bgm.ogg').exists, null, { timeout: 60000 });
      music = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => /\/late\//.test(e.name)).reduce((sum, e) => sum + e.transferSize, 0));
    }
    const files = [...requests.values()].filter((f) => !/\/late\//.test(f.url));
    return { ...seen, files, music };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The peak wasm heap: the page after a busy stage played to its end (sound open, music in),
// the floor after a second of frames.
async function peakHeap(server, floorServer, chromium) {
  const profile = S.newProfile();
  const { context, page } = await S.openBrowser(profile, chromium ? { executablePath: chromium } : {});
  try {
    await page.goto(server.url + '?scene=game&stage=9-1&ads=off');
    await S.waitReady(page);
    await S.waitIdle(page);
    await S.placeAll(page);   // the first touch opens sound; the stage ends with its result
    await S.wait(page, 3);
    const game = await page.evaluate(() => HEAP8.length);
    await page.goto(floorServer.url);
    await page.waitForFunction(() => window.floorFrames && floorFrames.firstFrameAt !== null, null, { timeout: 30000 });
    await page.waitForTimeout(1000);
    const floor = await page.evaluate(() => HEAP8.length);
    return { game, floor };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function partOf(url) {
  const name = new URL(url).pathname.replace(/^\//, '') || 'index.html';
  if (name.startsWith('late/')) return 'music (after the first frame)';
  if (name.endsWith('.wasm')) return 'wasm';
  if (name.endsWith('.data')) return 'data';
  if (name.endsWith('.js')) return 'js';
  if (name.endsWith('.html')) return 'html';
  if (/\.(png|svg|ico)$/.test(name)) return 'icons';
  return 'other';
}

(async () => {
  buildFloor();
  const chromium = pinnedChromium();
  const server = await S.startServer();
  const floorServer = await S.startServer(0, FLOOR_DIR);
  const out = [];
  try {
    const pageFiles = ['index.html', 'page.css', 'page.js', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon.svg'];
    const floorFiles = fs.readdirSync(FLOOR_DIR).filter((n) => !/\.(gz|br)$/.test(n)).sort();
    out.push('built files (bytes: raw, gzip, brotli):');
    for (const [who, dir, names] of [['page', S.PAGE_DIR, pageFiles], ['floor', FLOOR_DIR, floorFiles]]) {
      const rows = builtSizes(dir, names);
      for (const r of rows) out.push(`  ${who.padEnd(5)} ${r.name.padEnd(22)} ${String(r.raw).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}`);
      const sum = (k) => rows.reduce((a, r) => a + r[k], 0);
      out.push(`  ${who.padEnd(5)} ${'all of the above'.padEnd(22)} ${String(sum('raw')).padStart(9)} ${String(sum('gzip')).padStart(9)} ${String(sum('brotli')).padStart(9)}`);
    }

    const results = {};
    for (const net of NETWORKS) {
      results[net.name] = { page: [], floor: [] };
      for (let i = 0; i < RUNS; i++) {
        results[net.name].page.push(await coldLoad(server.url, net, false, chromium.path));
        results[net.name].floor.push(await coldLoad(floorServer.url, net, true, chromium.path));
      }
    }

    // Bytes of the first visit, from the first run of each encoding (the same files every run).
    out.push('bytes a cold first visit transfers before its first frame (as sent, with its encoding):');
    for (const [first, who] of [NETWORKS[0], NETWORKS[2]].flatMap((n) => ['page', 'floor'].map((w) => [results[n.name], w]))) {
      const parts = {};
      for (const f of first[who][0].files) {
        const part = partOf(f.url);
        const p = parts[part] || (parts[part] = { bytes: 0, encodings: new Set() });
        p.bytes += f.bytes;
        p.encodings.add(f.encoding);
      }
      let total = 0;
      for (const [part, p] of Object.entries(parts).sort()) {
        out.push(`  ${who.padEnd(5)} ${part.padEnd(30)} ${String(p.bytes).padStart(9)}  (${[...p.encodings].join(', ')})`);
        total += p.bytes;
      }
      out.push(`  ${who.padEnd(5)} ${'to the first frame'.padEnd(30)} ${String(total).padStart(9)}`);
      if (who === 'page') out.push(`  ${who.padEnd(5)} ${'music, after the first frame'.padEnd(30)} ${String(first[who][0].music).padStart(9)}`);
    }

    out.push(`cold load to the first frame, ms (min / median / max of ${RUNS}):`);
    for (const net of NETWORKS) {
      const r = results[net.name];
      const page = r.page.map((x) => x.firstFrame), floor = r.floor.map((x) => x.firstFrame);
      out.push(`  ${net.name.padEnd(30)} page ${mmm(page)}   floor ${mmm(floor)}   median ratio ${(stats(page).median / stats(floor).median).toFixed(2)}`);
      const at = (run, percent) => { const s = run.bar.find(([, p]) => p >= percent); return s ? s[0] : NaN; };
      out.push(`    page: first paint ${mmm(r.page.map((x) => x.firstPaint))}, its loading bar 50 % at ${mmm(r.page.map((x) => at(x, 50)))},` +
        ` 100 % at ${mmm(r.page.map((x) => at(x, 100)))} (bar shown from the first paint: ${r.page.every((x) => x.bar.length > 0)})`);
    }

    const heap = await peakHeap(server, floorServer, chromium.path);
    out.push(`peak wasm heap after playing stage 9-1 to its end: page ${(heap.game / 1048576).toFixed(1)} MiB, floor ${(heap.floor / 1048576).toFixed(1)} MiB`);
    console.log(out.join('\n'));
  } finally {
    await server.stop();
    await floorServer.stop();
    chromium.cleanup();
  }
})().catch((e) => { console.error(e); process.exit(1); });
