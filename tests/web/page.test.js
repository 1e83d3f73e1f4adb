// The page on a phone-sized touch screen in Debian's chromium: a first run through the
// tutorial and stage 1-2 with real touch events, progress and switches kept across reloads,
// a damaged saved database, an offline start, and a clean console and network throughout.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');
const { playFirstRun, assertFirstRunKept } = require('./first-run');

let server, profile, browser, page, problems;

before(async () => {
  server = await S.startServer();
  profile = S.newProfile();
  ({ context: browser, page, watch: problems } = await S.openBrowser(profile));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

async function reload(url) {
  if (url) await page.goto(url);
  else await page.reload();
  await S.waitReady(page);
  await S.waitIdle(page);
}

test('the canvas fills the phone screen, drawn at the device pixel ratio, without browser gestures', async () => {
  await reload(server.url);
  const look = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { css: [r.width, r.height], pixels: [c.width, c.height], touchAction: getComputedStyle(c).touchAction,
      dpr: devicePixelRatio, scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  assert.deepEqual(look.css, [390, 844]);
  assert.equal(look.dpr, 3);
  assert.deepEqual(look.pixels, [390 * 3, 844 * 3]);
  assert.equal(look.touchAction, 'none');
  assert.equal(look.scrollable, false);
  // A long press and a swipe leave the page where it is.
  const cancelled = await page.evaluate(() => {
    const e = new Event('contextmenu', { cancelable: true, bubbles: true });
    document.getElementById('canvas').dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(cancelled, true);
  assert.equal(await S.scene(page), 'TitleScene');
  await S.shot(page, 'chromium/title.png');
});

test('the first run plays the tutorial and stage 1-2 by touch, and a reload right after keeps them', async () => {
  await playFirstRun(page, 'chromium');
  // Reloaded at once: the progress was already on its way to IndexedDB with the frame.
  await reload();
  await assertFirstRunKept(page);
  // The tutorial is done: the start button opens the level list, whose first level counts both.
  await S.tapNode(page, 'CATEGORY');
  await S.tapNode(page, 'level0', 3000);
  await S.wait(page, 1.0);
  await S.shot(page, 'stage-grid-after-reload.png');
});

test('a clear followed at once by a reload is kept', async () => {
  await reload(server.url + '?scene=game&stage=1-3');
  const pieces = Number(await page.evaluate(() => Module.ccall('tg_probe_pieces', 'number', ['number'], [Module.tangrelle.app])));
  for (let p = 0; p < pieces - 1; p++) await S.place(page, p);
  // The last drop, then a reload as soon as the game has stored the clear.
  const [verb, ...n] = (await S.probe(page, 'tg_probe_place', pieces - 1)).split(' ');
  assert.equal(verb, 'drag');
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const at = (fx, fy) => ({ x: box.x + Number(fx) * box.width, y: box.y + Number(fy) * box.height });
  await S.drag(page, at(n[0], n[1]), at(n[2], n[3]));
  await page.waitForFunction(() => Module.ccall('tg_probe_stored', 'string', ['number', 'string', 'number'],
    [Module.tangrelle.app, 'DATA_SCORE_CAT_0', 0]).split(',')[2] === '1', null, { timeout: 60000, polling: 'raf' });
  await page.reload();
  await S.waitReady(page);
  assert.equal((await S.stored(page, 'DATA_SCORE_CAT_0')).split(',')[2], '1');
});

test('the music switch turned off stays off after a reload', async () => {
  // Straight into a stage through the address's parameters, as --scene game --stage 1-2.
  const url = server.url + '?scene=game&stage=1-2';
  await reload(url);
  await S.wait(page, 2.5);
  assert.equal(await S.scene(page), 'GameScene');
  assert.notEqual(await S.storedInt(page, 'DATA_SOUND_BGM'), 0);   // on (or not yet stored)
  await S.tapNode(page, 'SETTING');
  await S.wait(page, 0.6);
  await S.tapNode(page, 'SET_BGM');
  await S.wait(page, 0.3);
  assert.equal(await S.storedInt(page, 'DATA_SOUND_BGM'), 0);
  // Already in IndexedDB with the page still open (no reload, no pagehide): every file of
  // the folder there is what the game wrote. (A second tab would not start while this one
  // plays: habits.test.js.)
  await S.waitSaved(page);
  assert.equal(await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = FS.readdir('/data').filter((f) => f !== '.' && f !== '..');
      const tx = open.result.transaction(['FILE_DATA'], 'readonly');
      const same = [];
      files.forEach((f) => {
        const r = tx.objectStore('FILE_DATA').get('/data/' + f);
        r.onsuccess = () => {
          const a = FS.readFile('/data/' + f), b = r.result && r.result.contents;
          same.push(!!b && a.length === b.length && a.every((x, i) => x === b[i]));
        };
      });
      tx.oncomplete = () => { open.result.close(); resolve(same.length > 0 && same.every(Boolean)); };
    };
  })), true);
  await reload();
  await S.wait(page, 2.5);
  assert.equal(await S.storedInt(page, 'DATA_SOUND_BGM'), 0);
  await S.tapNode(page, 'SETTING');
  await S.wait(page, 0.6);
  await S.shot(page, 'settings-music-off.png');
  // The effects switch the same way.
  await S.tapNode(page, 'SET_SE');
  await S.wait(page, 0.3);
  assert.equal(await S.storedInt(page, 'DATA_SOUND_SE'), 0);
  await reload();
  assert.equal(await S.storedInt(page, 'DATA_SOUND_SE'), 0);
  assert.equal(await S.storedInt(page, 'DATA_SOUND_BGM'), 0);
});

test('a damaged saved database is moved aside and the game starts fresh', async () => {
  await reload(server.url);
  await page.evaluate(() => new Promise((resolve, reject) => {
    FS.writeFile('/data/settings.db', 'this is not a database '.repeat(100));
    for (const f of ['/data/settings.db-wal', '/data/settings.db-shm']) { try { FS.unlink(f); } catch (e) { /* none */ } }
    FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
  }));
  await reload();
  const files = await page.evaluate(() => FS.readdir('/data'));
  assert.ok(files.some((f) => f.startsWith('settings.db.corrupt-')), files.join(' '));
  assert.equal(await S.storedInt(page, 'DATA_INIT'), 1);   // first-run values again
  assert.equal(await S.stored(page, 'DATA_SCORE_CAT_0'), '0,0,0,0,0,0,0,0,0,0');
  assert.equal(await S.scene(page), 'TitleScene');
});

test('after the first visit the page starts again with the server stopped', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await server.stop();
  server = null;
  await reload();
  assert.equal(await S.scene(page), 'TitleScene');
});

test('no console warning or error, no failed request', () => {
  assert.deepEqual(problems, []);
});
