// Shared pieces of the browser tests: the page's server, Debian's chromium on a phone
// viewport, touches at the places the page's probe names, and a watch on the console and
// the network.
'use strict';
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const PAGE_DIR = process.env.TG_WEB_PAGE || path.join(ROOT, 'build-web', 'page');
const SHOTS = process.env.TG_WEB_SHOTS || path.join(ROOT, 'build-web', 'shots');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Servers still running go with this process, however the run ends (one exit listener for
// all of them: a file of tests may keep many servers until its end).
const servers = new Set();
process.once('exit', () => { for (const child of servers) child.kill(); });
// Stopped by a signal (Ctrl-C, a runner's time-out), node runs no exit listener unless the
// signal is handled: exit as that signal would, so that every listener ends its children
// (servers here, the browsers' drivers and displays of desktop.js).
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// python3 tools/web/serve.py on a free port of 127.0.0.1; stop() ends that process only.
async function startServer(port = 0, dir = PAGE_DIR) {
  const child = spawn('python3', [path.join(ROOT, 'tools', 'web', 'serve.py'), dir, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.add(child);
  child.once('exit', () => servers.delete(child));
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill();
    }),
  };
}

// A browser with its own profile folder, so that IndexedDB and the service worker outlive
// a reload and a restart, as on a phone.
async function openBrowser(profile, options = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium', headless: true, ...PHONE, ...options,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader'],
  });
  const page = context.pages()[0] || await context.newPage();
  return { context, page, watch: watch(page) };
}

function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-web-'));
}

// The music comes after the first frame: a reload or a closed page while it is on the way
// stops its download, which is the browser's doing, not a fault of the page.
function abortedLateDownload(url, why) {
  return /\/late\//.test(url) && /ABORT/i.test(why || '');
}

// Every console warning and error, uncaught exception and failed or refused request.
function watch(page) {
  const problems = [];
  page.on('console', (m) => {
    // SDL2's sound for the web plays through a ScriptProcessorNode, which chromium calls
    // deprecated once when sound opens: the library's choice, not a fault of the page.
    if (m.type() === 'warning' && /^The ScriptProcessorNode is deprecated/.test(m.text())) return;
    if (m.type() === 'warning' || m.type() === 'error') problems.push(`console.${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    const why = r.failure() && r.failure().errorText;
    if (abortedLateDownload(r.url(), why)) return;
    if (!page.allowFailures) problems.push(`request failed: ${r.url()} (${why})`);
  });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  return problems;
}

// Until the game has drawn its first frame and the saved progress was read.
async function waitReady(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.tangrelle && Module.tangrelle.frames.firstFrameAt !== null,
    null, { timeout });
}

// The page's probe (src/app/web/PageProbe.cpp).
function probe(page, fn, ...args) {
  return page.evaluate(([fn, args]) => {
    const types = args.map((a) => (typeof a === 'number' ? 'number' : 'string'));
    return Module.ccall(fn, 'string', ['number', ...types], [Module.tangrelle.app, ...args]);
  }, [fn, args]);
}
const scene = (page) => probe(page, 'tg_probe_scene');
const stored = (page, key) => probe(page, 'tg_probe_stored', key, 0);
const textOf = (page, name) => probe(page, 'tg_probe_text', name);
const storedInt = async (page, key) => Number(await probe(page, 'tg_probe_stored', key, 1));

// Canvas fractions (0..1, y down) to CSS pixels of the page.
async function toPage(page, fx, fy) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  return { x: r.x + fx * r.w, y: r.y + fy * r.h };
}

async function nodeAt(page, name) {
  const answer = await probe(page, 'tg_probe_node', name);
  if (!answer) return null;
  const [fx, fy] = answer.split(' ').map(Number);
  return toPage(page, fx, fy);
}

// Waits are counted in the game's own time, not the wall clock's: on a slow machine the
// game moves on by at most 0.1 s a frame, so a fixed wall-clock pause could end before the
// game got there.
const gameTime = (page) => page.evaluate(() => Module.tangrelle.frames.gameTime);

async function wait(page, seconds) {
  const until = (await gameTime(page)) + seconds;
  await page.waitForFunction((t) => Module.tangrelle.frames.gameTime >= t, until,
    { timeout: 60000 + seconds * 30000, polling: 50 });
}

// Polls `probeOnce` until it gives something, for at most `timeout` ms of game time.
async function until(page, probeOnce, timeout, what) {
  const end = (await gameTime(page)) + timeout / 1000;
  const wallEnd = Date.now() + 60000 + timeout * 30;
  for (;;) {
    const got = await probeOnce();
    if (got) return got;
    if ((await gameTime(page)) > end || Date.now() > wallEnd) throw new Error(what + ' in time');
    await page.waitForTimeout(50);
  }
}

function waitNode(page, name, timeout = 10000) {
  return until(page, () => nodeAt(page, name), timeout, 'no active node ' + name);
}

// Until no screen cover takes the touches: the play screen's "fade" (placements, hints,
// results, stage changes) and the title's "fadeImg" (its fades).
async function waitIdle(page, timeout = 15000) {
  await until(page, async () => !(await probe(page, 'tg_probe_node', 'fade')) &&
    !(await probe(page, 'tg_probe_node', 'fadeImg')), timeout, 'the screen stayed covered');
}

// A finger's tap: down, a short hold, up. The other engines' pages (firefox.js, webkit.js)
// bring their own finger as `fingerPath(points)`; chromium's goes through CDP.
async function tap(page, at) {
  if (page.fingerPath) return page.fingerPath([at]);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function tapNode(page, name, timeout) {
  await waitIdle(page);
  await tap(page, await waitNode(page, name, timeout));
}

// A finger drag through the browser's own touch events (touchstart, moves, touchend).
async function drag(page, from, to, steps = 12) {
  if (page.fingerPath) {
    const points = [];
    for (let i = 0; i <= steps; i++) points.push({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    return page.fingerPath(points);
  }
  const cdp = await page.context().newCDPSession(page);
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Puts piece `piece` of the stage on its cells of the solution, turning it by taps first
// when its tray orientation cannot cover them.
async function place(page, piece) {
  await waitIdle(page);
  for (let taps = 0; taps < 4; taps++) {
    const answer = await probe(page, 'tg_probe_place', piece);
    if (!answer) throw new Error('piece ' + piece + ' is in no tray slot');
    const [verb, ...numbers] = answer.split(' ');
    const n = numbers.map(Number);
    const from = await toPage(page, n[0], n[1]);
    if (verb === 'drag') {
      await drag(page, from, await toPage(page, n[2], n[3]));
      await wait(page, 0.2);
      await waitIdle(page);
      return;
    }
    await tap(page, from);
    await wait(page, 0.25);
  }
  throw new Error('no orientation of piece ' + piece + ' covers its cells');
}

async function placeAll(page) {
  const pieces = Number(await page.evaluate(() => Module.ccall('tg_probe_pieces', 'number', ['number'], [Module.tangrelle.app])));
  for (let p = 0; p < pieces; p++) await place(page, p);
}

// Until every write the game acknowledged has been copied to IndexedDB.
async function waitSaved(page) {
  await page.waitForFunction(() => Module.tangrelle.storage.inFlight === 0, null, { timeout: 30000 });
}

// The bytes of a settings database (the desktop's prefs table) holding `rows`, [key, value].
function settingsDatabase(rows) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-db-'));
  const file = path.join(dir, 'settings.db');
  try {
    execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
db.executemany("INSERT INTO prefs VALUES (?, ?)", json.loads(sys.argv[2]))
db.commit()
`, file, JSON.stringify(rows)]);
    return [...fs.readFileSync(file)];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Puts those bytes in the page's data folder as settings.db and copies the folder to
// IndexedDB; the next start reads them.
async function storeDatabase(page, bytes) {
  await page.evaluate((data) => new Promise((resolve, reject) => {
    for (const f of ['/data/settings.db-wal', '/data/settings.db-shm']) { try { FS.unlink(f); } catch (e) { /* none */ } }
    FS.writeFile('/data/settings.db', new Uint8Array(data));
    FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
  }), bytes);
}

// `name` may name a folder under the shots' folder too ("firefox/title.png").
async function shot(page, name) {
  const file = path.join(SHOTS, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  await page.screenshot({ path: file });
}

// The browser sessions of one test file: `const session = S.sessions(after)` once, then
// `await session(options, pageDir)` gives a server of the page, a fresh profile and a browser
// on it ({ server, context, page, watch }), all closed when the file's tests end, last first.
// `defaults` are options every session of the file takes; session.cleanups takes more.
function sessions(after, defaults = {}) {
  const cleanups = [];
  after(async () => { for (const c of cleanups.reverse()) await c(); });
  async function session(options = {}, pageDir = PAGE_DIR) {
    const server = await startServer(0, pageDir);
    const profile = newProfile();
    const b = await openBrowser(profile, { ...defaults, ...options });
    cleanups.push(async () => {
      await b.context.close();
      await server.stop();
      fs.rmSync(profile, { recursive: true, force: true });
    });
    return { server, ...b };
  }
  session.cleanups = cleanups;
  return session;
}

// Opens `url` and waits until the game is ready and idle.
async function openGame(page, url) {
  await page.goto(url);
  await waitReady(page);
  await waitIdle(page);
}

module.exports = {
  sessions, openGame, abortedLateDownload,
  ROOT, PAGE_DIR, SHOTS, PHONE, startServer, openBrowser, newProfile, waitReady, probe, scene, stored, textOf,
  storedInt, toPage, nodeAt, waitNode, waitIdle, wait, until, gameTime, tap, tapNode, drag, place, placeAll, waitSaved, shot,
  settingsDatabase, storeDatabase,
};
