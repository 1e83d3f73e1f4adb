// Frame figures of the page beside its floor (not a test: prints numbers).
// Usage: node tests/web/bench-frames.js (bench.js runs it too). TG_BENCH_BEFORE=DIR measures
// another build of the page (say, the one before a change) beside it in the same run.
//
// The floor is a page built here from floor/floor.c with the same emcc and the game's own
// SDL2 web build: it clears and presents a canvas of the same size on every frame, the
// cheapest frame SDL2 can show. Both pages run in Debian's chromium with SwiftShader, pinned
// to three cores (SwiftShader spreads its fill over every core it gets, as a phone's GPU
// would have few), at scale 1 and 3, and at scale 3 with the CPU throttled 4x.
//
// The game is on the busiest play state of the native frame benchmark (stage 9-9 after the
// opening's free hint, pieces 2 and 4 dropped: eleven corner cells flash), with one more
// piece held over the board, first still and then moving under the finger; then on that
// stage's result (its sun turning), the title's main view (drifting decorations) and a stage
// grid, still and scrolled under the finger. Every frame counts the WebGL draw calls the page
// made (drawArrays and drawElements, wrapped in the page before it loads), the interval
// between animation frames, the CPU time of chromium's GPU process a frame (SwiftShader's
// fill: steadier than the interval when the machine is busy) and, from the game's probe, the window pixels it drew anew (a
// frame draws only where it differs from the last one) and the redraws of its still layer.
// TG_BENCH_SCALES=3x1,3x4 picks runs (scale x CPU throttle), TG_BENCH_SECONDS the length,
// TG_BENCH_BUSY_ONLY=1 measures the play state only, TG_BENCH_RESULT_ONLY=1 the result only,
// TG_BENCH_FLOOR_ONLY=1 the floor pages only; TG_BENCH_SHOTS=DIR saves the result screen there
// (result-before.png, result-after.png); TG_BENCH_DRAWS=1 lists the draw calls of each figure's
// frame with the most (the bound texture's size, the quads, whether blended and scissored).
// Beside the floor: the floor with its canvas keeping its drawing between frames (as the
// game's page asks) and the floor drawing one opaque window-size picture every frame.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const S = require('./support');

const { buildFloor } = require('./floor/build');
const CORES = process.env.TG_BENCH_CORES || '0,1,2';
const SECONDS = Number(process.env.TG_BENCH_SECONDS || 5);
const BUSY = { stage: '9-9', drops: [2, 4], held: 1 };

// Counts the draw calls of every WebGL context of the page.
// Counts the draw calls of every WebGL context of the page, and its switches of render
// target (framebuffer bindings).
const COUNT_DRAWS = `(() => {
  let n = 0, targets = 0;
  for (const C of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const f of ['drawArrays', 'drawElements']) {
      const original = C.prototype[f];
      C.prototype[f] = function (...a) { n++; return original.apply(this, a); };
    }
    const bind = C.prototype.bindFramebuffer;
    C.prototype.bindFramebuffer = function (...a) { targets++; return bind.apply(this, a); };
  }
  Object.defineProperty(self, '__tgDraws', { get: () => n });
  Object.defineProperty(self, '__tgTargets', { get: () => targets });
})();`;

// With TG_BENCH_DRAWS: every draw call of the page logged, taken frame by frame.
const LOG_DRAWS = `(() => {
  let log = [], ids = new WeakMap(), next = 1, sizes = {}, bound = 0, blend = false, scissor = false, target = 'window';
  for (const C of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!C) continue;
    const P = C.prototype;
    const wrap = (f, g) => { const o = P[f]; P[f] = function (...a) { g.apply(this, a); return o.apply(this, a); }; };
    const id = (t) => { if (!t) return 0; if (!ids.has(t)) ids.set(t, next++); return ids.get(t); };
    wrap('bindTexture', (kind, t) => { bound = id(t); });
    wrap('texImage2D', (...a) => { if (a.length >= 8) sizes[bound] = a[3] + 'x' + a[4]; });
    wrap('enable', (c) => { if (c === 0x0C11) scissor = true; if (c === 0x0BE2) blend = true; });
    wrap('disable', (c) => { if (c === 0x0C11) scissor = false; if (c === 0x0BE2) blend = false; });
    wrap('bindFramebuffer', (kind, f) => { target = f ? 'texture' : 'window'; });
    wrap('drawArrays', (mode, first, count) => log.push(target + ' ' + (sizes[bound] || 'untextured') + ' x' + count / 6 +
      (blend ? ' blended' : ' opaque') + (scissor ? ' scissored' : '')));
  }
  self.__tgTakeDraws = () => { const l = log; log = []; return l; };
})();`;

// A chromium that runs on CORES only (its GPU and renderer processes inherit the mask).
function pinnedChromium() {
  const wrapper = path.join(os.tmpdir(), `tangrelle-chromium-pinned-${process.pid}.sh`);
  const chromium = process.env.TG_CHROMIUM || '/usr/bin/chromium';
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${CORES} ${chromium} "$@"\n`, { mode: 0o755 });
  return wrapper;
}

// The CPU time (ms) that chromium's GPU process has used, SwiftShader's fill included: it
// stands for the frames' GPU cost far more steadily than their interval does on a busy
// machine. The process is that of the browser of `profile` (null when not found).
function gpuProcessMs(profile) {
  const cmdline = (pid) => { try { return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { return ''; } };
  const stat = (pid) => { try { return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' '); } catch { return null; } };
  // (started by the browser or by its zygote, both of which name the profile)
  const pids = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const gpu = pids.find((pid) => cmdline(pid).includes('--type=gpu-process') && stat(pid) &&
    cmdline(stat(pid)[1]).includes(`--user-data-dir=${profile}`));
  const fields = gpu && stat(gpu);
  if (!fields) return null;
  // utime and stime, fields 14 and 15 of the line (11 and 12 after the name)
  return (Number(fields[11]) + Number(fields[12])) * 1000 / 100;
}
let currentProfile = null;

const sorted = (a) => [...a].sort((x, y) => x - y);
function spread(a) {
  const s = sorted(a);
  return { min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1], n: s.length };
}
const ms = (x) => x.toFixed(1);
const share = (pixels, size) => `${(100 * pixels / (size[0] * size[1])).toFixed(1)} %`;
const line = (label, f, size) =>
  `${label.padEnd(30)} interval ${ms(f.interval.min)} / ${ms(f.interval.median)} / ${ms(f.interval.max)} ms` +
  ` (${f.interval.n + 1} frames), draw calls ${f.draws.min} / ${f.draws.median} / ${f.draws.max}` +
  (f.pixels ? `, redrawn pixels ${share(f.pixels.min, size)} / ${share(f.pixels.median, size)} / ${share(f.pixels.max, size)}` +
    ` (${f.layerRedraws} layer redraws)` : '') +
  (f.work ? `, game ${ms(f.work.min)} / ${ms(f.work.median)} / ${ms(f.work.max)} ms` : '') +
  (f.gpuMs !== undefined ? `, GPU process ${ms(f.gpuMs)} ms CPU a frame` : '') +
  `, ${f.switched} frames switching render target`;

// `seconds` of animation frames: the interval between them and the draw calls in each, and
// on the game's page the window pixels it drew anew and the redraws of its still layer
// (read from its probe, as totals since the start).
function frames(page, seconds, during) {
  const gpuBefore = currentProfile ? gpuProcessMs(currentProfile) : null;
  return Promise.all([page.evaluate((seconds) => new Promise((resolve) => {
    const stamps = [], draws = [], targets = [], drawing = [];
    const game = self.Module && Module.tangrelle && Module.tangrelle.app;
    const work = [], logs = [];
    function tick(t) {
      if (self.__tgTakeDraws) logs.push(self.__tgTakeDraws());
      if (game) work.push(Module.tangrelle.frames.work[Module.tangrelle.frames.work.length - 1]);
      stamps.push(t);
      draws.push(self.__tgDraws);
      targets.push(self.__tgTargets);
      if (game) drawing.push(Module.ccall('tg_probe_drawing', 'string', ['number'], [game]).split(' ').map(Number));
      if (t - stamps[0] < seconds * 1000) requestAnimationFrame(tick);
      else resolve({ stamps, draws, targets, drawing, work, logs });
    }
    requestAnimationFrame(tick);
  }), seconds), during ? during() : null]).then(([r]) => {
    const gpuAfter = currentProfile ? gpuProcessMs(currentProfile) : null;
    const f = {
      interval: spread(r.stamps.slice(1).map((t, i) => t - r.stamps[i])),
      draws: spread(r.draws.slice(1).map((d, i) => d - r.draws[i])),
      // frames that switched render target
      switched: r.targets.slice(1).filter((d, i) => d !== r.targets[i]).length,
    };
    if (gpuBefore !== null && gpuAfter !== null) f.gpuMs = (gpuAfter - gpuBefore) / Math.max(1, r.stamps.length - 1);
    if (r.drawing.length > 1) {
      // per game frame drawn: [frames, pixels, layer redraws] between two readings
      const d = r.drawing;
      const perFrame = d.slice(1).map((x, i) => (x[1] - d[i][1]) / Math.max(1, x[0] - d[i][0]));
      f.pixels = spread(perFrame);
      f.layerRedraws = d[d.length - 1][2] - d[0][2];
    }
    // The game's own time in each frame (its tick and drawing calls, not the GPU's fill).
    if (r.work.length) f.work = spread(r.work);
    if (r.logs.length > 1) {
      // The calls made between two animation frames, of the pair with the most.
      const counts = r.logs.slice(1).map((l) => l.length);
      f.mostDraws = r.logs[1 + counts.indexOf(Math.max(...counts))];
    }
    if (process.env.TG_BENCH_DETAIL) {
      // The frames that came late: interval, draw calls, game frames, pixels, layer redraws.
      f.late = [];
      for (let i = 1; i < r.stamps.length; i++) {
        const dt = r.stamps[i] - r.stamps[i - 1];
        if (dt < 25) continue;
        const d = r.drawing[i] && r.drawing[i - 1] ? r.drawing[i].map((x, k) => x - r.drawing[i - 1][k]) : [];
        f.late.push(`#${i} ${ms(dt)} ms, ${r.draws[i] - r.draws[i - 1]} draws, [${d.join(' ')}]`);
      }
    }
    return f;
  });
}

async function floorFrames(page, url) {
  await page.goto(url);
  // Running once SDL has sized the canvas (its frames clear, which is no draw call).
  await page.waitForFunction(() => self.Module && Module.calledRun && document.getElementById('canvas').width > 300,
    null, { timeout: 30000 });
  await page.waitForTimeout(500);
  return { size: await canvasSize(page), still: await frames(page, SECONDS) };
}

const canvasSize = (page) =>
  page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);

// A finger of the page through CDP: down, moved, up.
async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  return {
    down: (at) => touch('touchStart', at),
    move: (at) => touch('touchMove', at),
    up: async () => { await touch('touchEnd'); await cdp.detach(); },
  };
}

// Frames while the finger moves to at(i) every 20 ms.
async function framesMoving(page, f, at) {
  let moving = true;
  const move = async () => {
    for (let i = 0; moving; i++) {
      await f.move(at(i));
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const going = move();
  const got = await frames(page, SECONDS);
  moving = false;
  await going;
  return got;
}

// The player has done the tutorial: the title's start opens the level list.
const PLAYED = [['DATA_INIT', 2], ['DATA_CLEAR_COUNT', 9], ['DATA_SCORE_CAT_0', '1,1,1,1,1,1,1,1,1,0'],
  ['DATA_LATEST_STAGE_CAT_0', 9], ['DATA_MOVE_PNG', 1]];

// Every screen of one page: the figures by name, in the order they are shown.
async function gameFrames(page, url, label) {
  const out = [];
  await page.goto(url);
  await S.waitReady(page);
  await S.storeDatabase(page, S.settingsDatabase(PLAYED));

  // The busiest play state, a piece held over the board.
  await page.goto(url + `?scene=game&stage=${BUSY.stage}&ads=off`);
  await S.waitReady(page);
  await S.waitIdle(page);
  for (const piece of BUSY.drops) await S.place(page, piece);
  await S.wait(page, 0.5);
  const size = await canvasSize(page);
  const answer = await S.probe(page, 'tg_probe_place', BUSY.held);
  const n = answer.split(' ').slice(1).map(Number);
  const from = await S.toPage(page, n[0], n[1]);
  const to = await S.toPage(page, 0.5, 0.4);
  let f = await finger(page);
  await f.down(from);
  await f.move(to);
  await S.wait(page, 0.3);
  if (!process.env.TG_BENCH_RESULT_ONLY) {
    out.push([`busy ${BUSY.stage}, piece held still`, await frames(page, SECONDS)]);
    // The finger circles over the board.
    out.push([`busy ${BUSY.stage}, piece moving`,
      await framesMoving(page, f, (i) => ({ x: to.x + 30 * Math.cos(i / 8), y: to.y + 30 * Math.sin(i / 8) }))]);
  }
  await f.move(from);
  await f.up();
  if (process.env.TG_BENCH_BUSY_ONLY) return { size, figures: out };

  // Its result, once the buttons are in: the sun behind the logo turns for as long as it shows.
  await S.wait(page, 0.5);
  const pieces = Number(await page.evaluate(() => Module.ccall('tg_probe_pieces', 'number', ['number'], [Module.tangrelle.app])));
  for (let p = 0; p < pieces; p++) if (await S.probe(page, 'tg_probe_place', p)) await S.place(page, p);
  await S.waitNode(page, 'RES_NEXT', 15000);
  await S.wait(page, 2.0);
  if (process.env.TG_BENCH_SHOTS) await page.screenshot({ path: path.join(process.env.TG_BENCH_SHOTS, `result-${label}.png`) });
  out.push(['result, sun turning', await frames(page, SECONDS)]);
  if (process.env.TG_BENCH_RESULT_ONLY) return { size, figures: out.filter(([name]) => name.startsWith('result')) };

  // The title's main view with its drifting decorations.
  await page.goto(url + '?scene=title&ads=off');
  await S.waitReady(page);
  await S.waitIdle(page);
  await S.wait(page, 1.0);
  out.push(['title, main view', await frames(page, SECONDS)]);

  // A level's stage grid, still and then scrolled up and down under the finger.
  await S.tapNode(page, 'CATEGORY');
  await S.wait(page, 0.8);
  await S.tapNode(page, 'level0', 3000);
  await S.wait(page, 1.0);
  await S.waitIdle(page);
  out.push(['stage grid, still', await frames(page, SECONDS)]);
  const mid = await S.toPage(page, 0.5, 0.6);
  f = await finger(page);
  await f.down(mid);
  out.push(['stage grid, scrolling',
    await framesMoving(page, f, (i) => ({ x: mid.x, y: mid.y + 120 * Math.sin(i / 10) }))]);
  await f.up();
  return { size, figures: out };
}

async function run() {
  const floorDir = buildFloor();
  const server = await S.startServer();
  const floorServer = await S.startServer(0, floorDir);
  const beforeServer = process.env.TG_BENCH_BEFORE ? await S.startServer(0, process.env.TG_BENCH_BEFORE) : null;
  const executablePath = pinnedChromium();
  const out = [`frames: chromium pinned to cores ${CORES} (taskset), SwiftShader WebGL, ${SECONDS} s a figure`];
  try {
    const runs = [{ scale: 1, throttle: 1 }, { scale: 3, throttle: 1 }, { scale: 3, throttle: 4 }]
      .filter((r) => !process.env.TG_BENCH_SCALES || process.env.TG_BENCH_SCALES.split(',').includes(`${r.scale}x${r.throttle}`));
    for (const { scale, throttle } of runs) {
      const profile = S.newProfile();
      const { context, page } = await S.openBrowser(profile, { deviceScaleFactor: scale, executablePath });
      currentProfile = profile;
      await context.addInitScript(COUNT_DRAWS);
      if (process.env.TG_BENCH_DRAWS) await context.addInitScript(LOG_DRAWS);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
      const floor = await floorFrames(page, floorServer.url);
      const floorKept = await floorFrames(page, floorServer.url + '?preserve');
      const floorQuad = await floorFrames(page, floorServer.url + '?quad');
      const before = beforeServer ? await gameFrames(page, beforeServer.url, 'before') : null;
      const game = process.env.TG_BENCH_FLOOR_ONLY ? { size: floor.size, figures: [] } : await gameFrames(page, server.url, 'after');
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      out.push(`scale ${scale} (${game.size.join(' x ')} pixels; floor ${floor.size.join(' x ')})` +
        (throttle > 1 ? `, CPU throttled ${throttle}x` : ''));
      out.push('  ' + line('floor (clear + present)', floor.still, floor.size));
      out.push('  ' + line('floor, drawing buffer kept', floorKept.still, floorKept.size));
      out.push('  ' + line('floor + one opaque full quad', floorQuad.still, floorQuad.size));
      for (const [name, f] of game.figures) {
        const was = before && before.figures.find(([n]) => n === name);
        if (was) out.push('  ' + line(`before: ${name}`, was[1], before.size));
        if (was && was[1].mostDraws) out.push('    before, most draw calls: ' + was[1].mostDraws.join('; '));
        out.push('  ' + line(name, f, game.size));
        if (f.late && f.late.length) out.push('    late: ' + f.late.join('; '));
        if (f.mostDraws) out.push('    most draw calls: ' + f.mostDraws.join('; '));
      }
    }
  } finally {
    fs.rmSync(executablePath, { force: true });
    await server.stop();
    await floorServer.stop();
    if (beforeServer) await beforeServer.stop();
  }
  return out;
}

module.exports = { run };

if (require.main === module) {
  run().then((out) => console.log(out.join('\n'))).catch((e) => { console.error(e); process.exit(1); });
}
