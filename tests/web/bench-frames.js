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
// piece held over the board, first still and then moving under the finger. Every frame
// counts the WebGL draw calls the page made (drawArrays and drawElements, wrapped in the
// page before it loads) and the interval between animation frames.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const S = require('./support');

const ROOT = path.resolve(__dirname, '..', '..');
const FLOOR_DIR = path.join(ROOT, 'build-web', 'floor');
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

function libsPrefix() {
  return execFileSync('bash', [path.join(ROOT, 'scripts', 'web', 'libs.sh'), '--print'], { encoding: 'utf8' }).trim();
}

// Builds the floor page when floor.c or its shell is newer than the build.
function buildFloor() {
  const out = path.join(FLOOR_DIR, 'index.html');
  const sources = ['floor.c', 'floor.html'].map((f) => path.join(__dirname, 'floor', f));
  if (fs.existsSync(out) && sources.every((f) => fs.statSync(f).mtimeMs < fs.statSync(out).mtimeMs)) return FLOOR_DIR;
  fs.mkdirSync(FLOOR_DIR, { recursive: true });
  const prefix = libsPrefix();
  const funcs = path.join(FLOOR_DIR, 'library-funcs.json');
  // What SDL2's own emscripten code calls (the game's link names the same).
  fs.writeFileSync(funcs, '["$autoResumeAudioContext", "$dynCall"]\n');
  execFileSync('emcc', [sources[0], '-O2', `-I${prefix}/include/SDL2`, `${prefix}/lib/libSDL2.a`,
    '-sMAX_WEBGL_VERSION=2', '-sMINIFY_HTML=0', `-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}`,
    '--shell-file', sources[1], '-o', out], {
    stdio: 'inherit',
    env: { ...process.env, NODE_PATH: '/usr/share/nodejs' + (process.env.NODE_PATH ? ':' + process.env.NODE_PATH : '') },
  });
  return FLOOR_DIR;
}

// A chromium that runs on CORES only (its GPU and renderer processes inherit the mask).
function pinnedChromium() {
  const wrapper = path.join(os.tmpdir(), `tangrelle-chromium-pinned-${process.pid}.sh`);
  const chromium = process.env.TG_CHROMIUM || '/usr/bin/chromium';
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${CORES} ${chromium} "$@"\n`, { mode: 0o755 });
  return wrapper;
}

const sorted = (a) => [...a].sort((x, y) => x - y);
function spread(a) {
  const s = sorted(a);
  return { min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1], n: s.length };
}
const ms = (x) => x.toFixed(1);
const line = (label, f) =>
  `${label.padEnd(34)} interval min/median/max ${ms(f.interval.min)} / ${ms(f.interval.median)} / ${ms(f.interval.max)} ms` +
  ` (${f.interval.n + 1} frames), draw calls ${f.draws.min} / ${f.draws.median} / ${f.draws.max},` +
  ` ${f.switched} frames switching render target`;

// `seconds` of animation frames: the interval between them and the draw calls in each.
function frames(page, seconds, during) {
  return Promise.all([page.evaluate((seconds) => new Promise((resolve) => {
    const stamps = [], draws = [], targets = [];
    function tick(t) {
      stamps.push(t);
      draws.push(self.__tgDraws);
      targets.push(self.__tgTargets);
      if (t - stamps[0] < seconds * 1000) requestAnimationFrame(tick); else resolve({ stamps, draws, targets });
    }
    requestAnimationFrame(tick);
  }), seconds), during ? during() : null]).then(([r]) => ({
    interval: spread(r.stamps.slice(1).map((t, i) => t - r.stamps[i])),
    draws: spread(r.draws.slice(1).map((d, i) => d - r.draws[i])),
    // frames that switched render target
    switched: r.targets.slice(1).filter((d, i) => d !== r.targets[i]).length,
  }));
}

async function floorFrames(page, url) {
  await page.goto(url);
  // Running once SDL has sized the canvas (its frames clear, which is no draw call).
  await page.waitForFunction(() => self.Module && Module.calledRun && document.getElementById('canvas').width > 300,
    null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  return { size, still: await frames(page, SECONDS) };
}

async function gameFrames(page, url) {
  await page.goto(url + `?scene=game&stage=${BUSY.stage}&ads=off`);
  await S.waitReady(page);
  await S.waitIdle(page);
  for (const piece of BUSY.drops) await S.place(page, piece);
  await S.wait(page, 0.5);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const answer = await S.probe(page, 'tg_probe_place', BUSY.held);
  const n = answer.split(' ').slice(1).map(Number);
  const from = await S.toPage(page, n[0], n[1]);
  const to = await S.toPage(page, 0.5, 0.4);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  await touch('touchStart', from);
  await touch('touchMove', to);
  await S.wait(page, 0.3);
  const still = await frames(page, SECONDS);
  // The finger circles over the board, a move every 20 ms.
  let moving = true;
  const circle = async () => {
    for (let i = 0; moving; i++) {
      await touch('touchMove', { x: to.x + 30 * Math.cos(i / 8), y: to.y + 30 * Math.sin(i / 8) });
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const circling = circle();
  const moved = await frames(page, SECONDS);
  moving = false;
  await circling;
  await touch('touchEnd');
  await cdp.detach();
  return { size, still, moved };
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
      await context.addInitScript(COUNT_DRAWS);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
      const floor = await floorFrames(page, floorServer.url);
      const before = beforeServer ? await gameFrames(page, beforeServer.url) : null;
      const game = await gameFrames(page, server.url);
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      out.push(`scale ${scale} (${game.size.join(' x ')} pixels; floor ${floor.size.join(' x ')})` +
        (throttle > 1 ? `, CPU throttled ${throttle}x` : ''));
      out.push('  ' + line('floor (clear + present)', floor.still));
      if (before) {
        out.push('  ' + line(`before: busy ${BUSY.stage}, held still`, before.still));
        out.push('  ' + line(`before: busy ${BUSY.stage}, moving`, before.moved));
      }
      out.push('  ' + line(`busy ${BUSY.stage}, piece held still`, game.still));
      out.push('  ' + line(`busy ${BUSY.stage}, piece moving`, game.moved));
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
