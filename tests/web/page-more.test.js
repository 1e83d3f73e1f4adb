// More of the page: the language, the screen sideways and after a resize, sound that
// opens with the first touch, the generator screen without threads, the icons and manifest,
// and a new build that replaces the cached one.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const S = require('./support');

const session = S.sessions(after);
const cleanups = session.cleanups;

const open = S.openGame;

test('the language follows the browser, and ?lang= overrides it', async () => {
  const { server, page, watch } = await session({ locale: 'ja-JP' });
  await open(page, server.url);
  assert.match(await S.textOf(page, 'tagline'), /[\u3040-\u30ff\u4e00-\u9fff]/);
  await S.shot(page, 'title-ja.png');
  await open(page, server.url + '?lang=en');
  assert.match(await S.textOf(page, 'tagline'), /^[\x20-\x7e]+$/);
  assert.deepEqual(watch, []);
});

test('sideways the canvas fills the window and the game waits; upright it goes on at the new size', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url + '?scene=game&stage=3-4');
  await page.setViewportSize({ width: 844, height: 390 });
  await S.wait(page, 0.5);
  const wide = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, w: r.width, h: r.height, pixels: [c.width, c.height] };
  });
  assert.deepEqual([wide.x, wide.w, wide.h], [0, 844, 390]);
  assert.deepEqual(wide.pixels, [844 * 3, 390 * 3]);
  // A phone on its side: a notice over the paused game.
  assert.ok(await S.nodeAt(page, 'turnNotice'), 'no notice to turn the phone');
  await S.shot(page, 'landscape.png');
  await page.setViewportSize({ width: 390, height: 844 });
  await S.wait(page, 0.5);
  assert.equal(await S.nodeAt(page, 'turnNotice'), null);
  const tall = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(tall, [390 * 3, 844 * 3]);
  await S.place(page, 0);
  await S.place(page, 1);
  await S.shot(page, 'portrait-after-landscape.png');
  assert.deepEqual(watch, []);
});

test('sound opens with the first touch, not before', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url);
  const before = await page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audioContext));
  assert.equal(before, false);
  await S.tapNode(page, 'CATEGORY');
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running',
    null, { timeout: 30000 });
  // The play screen's music started once sound was open.
  await S.wait(page, 1.5);
  assert.equal(await S.scene(page), 'GameScene');
  assert.deepEqual(watch, []);
});

test('the generator screen grows stages with no threads, in the frame of START', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url + '?scene=generator&seed=5');
  await S.wait(page, 0.5);
  // The frames from here on: the opening (with its check of the built-in table) is done.
  const from = await page.evaluate(() => Module.tangrelle.frames.work.length);
  for (let i = 0; i < 3; i++) {
    await S.tapNode(page, 'START');
    await S.wait(page, 0.4);
    assert.match(await S.textOf(page, 'statusText'), /placements|END|STOP/);
  }
  await S.shot(page, 'generator.png');
  const longest = await page.evaluate((n) => Math.max(...Module.tangrelle.frames.work.slice(n)), from);
  console.log(`  longest frame with a generator run: ${longest.toFixed(1)} ms`);
  // A run is bounded: it never holds the page for long (28-113 ms here on a busy machine).
  assert.ok(longest < 1000, String(longest));
  assert.deepEqual(watch, []);
});

test('the icons, favicon and manifest the page names are all there', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url);
  const urls = await page.evaluate(async () => {
    const links = [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"], link[rel="manifest"]')].map((l) => l.href);
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    return { links, icons: manifest.icons.map((i) => new URL(i.src, location.href).href), manifest };
  });
  for (const u of [...urls.links, ...urls.icons]) {
    const r = await page.request.get(u);
    assert.equal(r.status(), 200, u);
  }
  assert.equal(urls.manifest.display, 'standalone');
  assert.equal(urls.manifest.orientation, 'portrait');
  assert.deepEqual(watch, []);
});

test('a new build replaces the cached one', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-page-'));
  cleanups.push(() => fs.rmSync(copy, { recursive: true, force: true }));
  fs.cpSync(S.PAGE_DIR, copy, { recursive: true });
  const { server, page, watch } = await session({}, copy);
  await open(page, server.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const first = await page.evaluate(() => caches.keys());
  assert.equal(first.length, 1);
  // A rebuild: new files, so a new worker with a new cache name.
  const worker = path.join(copy, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/tangrelle-([0-9a-f]+)/, 'tangrelle-$1next'));
  fs.rmSync(worker + '.gz');
  await open(page, server.url);
  await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), first[0], { timeout: 30000 });
  assert.deepEqual(watch, []);
});

// A player with nine clears: the tenth (stage 1-10) offers the share button.
function nineClearsDatabase() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-db-'));
  const file = path.join(dir, 'settings.db');
  require('node:child_process').execFileSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
db.executemany("INSERT INTO prefs VALUES (?, ?)", [("DATA_INIT", 2), ("DATA_CLEAR_COUNT", 9),
    ("DATA_SCORE_CAT_0", "1,1,1,1,1,1,1,1,1,0"), ("DATA_LATEST_STAGE_CAT_0", 9), ("DATA_MOVE_PNG", 1)])
db.commit()
`, file]);
  const bytes = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return [...bytes];
}

async function clearTheTenth(page, url) {
  await open(page, url);
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    for (const f of ['/data/settings.db-wal', '/data/settings.db-shm']) { try { FS.unlink(f); } catch (e) { /* none */ } }
    FS.writeFile('/data/settings.db', new Uint8Array(bytes));
    FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
  }), nineClearsDatabase());
  await open(page, url + '?scene=game&stage=1-10&ads=off');
  assert.equal(await S.storedInt(page, 'DATA_CLEAR_COUNT'), 9);
  await S.placeAll(page);
  await S.tapNode(page, 'RES_TWEET', 15000);
  await S.wait(page, 0.5);
}

test('share: the browser\'s share sheet with the page\'s own address, and the picture where files can go', async () => {
  for (const filesAccepted of [true, false]) {
    const { server, page, context, watch } = await session();
    await context.addInitScript((accepted) => {
      navigator.share = (data) => { window.sharedData = data; return Promise.resolve(); };
      navigator.canShare = (data) => !(data && data.files) || accepted;
    }, filesAccepted);
    await clearTheTenth(page, server.url);
    const shared = await page.evaluate(async () => {
      const d = window.sharedData;
      if (!d) return null;
      const files = await Promise.all((d.files || []).map(async (f) => ({ name: f.name, type: f.type,
        head: [...new Uint8Array(await f.slice(0, 4).arrayBuffer())] })));
      return { text: d.text, url: d.url, files };
    });
    assert.ok(shared && /10/.test(shared.text), JSON.stringify(shared));
    // The page's address without the query that opened this stage; no placeholder link.
    assert.equal(shared.url, server.url);
    assert.doesNotMatch(shared.text, /https?:|example|invalid/);
    if (filesAccepted) {
      assert.deepEqual(shared.files, [{ name: 'tangrelle.png', type: 'image/png', head: [0x89, 0x50, 0x4e, 0x47] }]);
    } else {
      assert.deepEqual(shared.files, []);
    }
    assert.equal(await S.nodeAt(page, 'shareToast'), null);   // no clipboard toast
    assert.deepEqual(watch, []);
  }
});

test('share: else the clipboard and a toast', async () => {
  const { server, page, watch } = await session({ permissions: ['clipboard-read', 'clipboard-write'] });
  await clearTheTenth(page, server.url);
  assert.ok(await S.nodeAt(page, 'shareToast'));
  await S.shot(page, 'share-toast.png');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, /10/);
  assert.ok(copied.endsWith(' ' + server.url), copied);   // the page's own address, once
  assert.equal(copied.split('http').length, 2, copied);
  assert.deepEqual(watch, []);
});

test('links open in a new tab, the game stays', async () => {
  const { server, page, context, watch } = await session();
  // The links are fake addresses: answer them here instead of the network.
  await context.route((url) => !url.href.startsWith(server.url), (route) => route.fulfill({ status: 200, body: 'ok' }));
  await open(page, server.url);
  const [tab] = await Promise.all([context.waitForEvent('page'), S.tapNode(page, 'PRIVACY')]);
  await tab.waitForLoadState();
  assert.match(tab.url(), /privacy\/en$/);
  await tab.close();
  assert.equal(await S.scene(page), 'TitleScene');
  assert.deepEqual(watch, []);
});
