// The player's progress in the browser's IndexedDB when the browser does not play along:
// no room (a tiny quota) that comes back, storage that refuses or throws, and a record that
// cannot be read.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const CANNOT_SAVE = 'Progress cannot be saved right now';
const SET_ASIDE = 'Some saved progress could not be read';

const session = S.sessions(after);

const open = S.openGame;

const storage = (page) => page.evaluate(() => ({ ...Module.tangrelle.storage }));
const cleared = async (page, stage) => (await S.stored(page, 'DATA_SCORE_CAT_0')).split(',')[stage - 1] === '1';
// The console lines the page writes about its storage trouble; anything else is a fault.
const others = (watch, expected) => watch.filter((line) => !expected.test(line));

// The director's notice: its words are on a child called "text", found on the overlay first.
function waitNotice(page, text) {
  return page.waitForFunction((t) => Module.ccall('tg_probe_text', 'string', ['number', 'string'],
    [Module.tangrelle.app, 'text']) === t, text, { timeout: 30000, polling: 50 });
}

// Chromium's IndexedDB reads the quota when the origin first opens a database: the override
// comes before the first visit.
test('with no room both clears of a session wait in the page; when room comes back they are saved, and the player is told once', async () => {
  const { server, page, context, watch } = await session();
  const cdp = await context.newCDPSession(page);
  const origin = new URL(server.url).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await open(page, server.url + '?scene=game&stage=1-3&ads=off');
  await waitNotice(page, CANNOT_SAVE);
  await S.shot(page, 'storage-cannot-save.png');
  await S.placeAll(page);
  // The result screen takes touches once its buttons are in.
  await S.waitNode(page, 'RES_NEXT', 15000);
  await S.wait(page, 2.0);
  await S.tapNode(page, 'RES_NEXT');
  await S.wait(page, 1.0);
  await S.waitIdle(page);
  await S.placeAll(page);
  assert.ok(await cleared(page, 4));
  const before = await storage(page);
  assert.ok(before.failures >= 2 && before.copies === 0, JSON.stringify(before));

  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await page.waitForFunction(() => !Module.tangrelle.storage.trouble && Module.tangrelle.storage.inFlight === 0,
    null, { timeout: 30000 });
  assert.equal((await storage(page)).told, 1);
  await cdp.detach();

  await open(page, server.url);
  assert.ok(await cleared(page, 3), 'the first clear of the session');
  assert.ok(await cleared(page, 4), 'the second clear of the session');
  assert.deepEqual(others(watch, /Tangrelle: cannot save the progress in the browser \(trying again\): QuotaExceededError|Failed to register a ServiceWorker|no offline start/), []);
});

// Each runs in every page of its browser before the page's own script.
const REFUSALS = [
  { name: 'indexedDB.open throws', init: () => {
    IDBFactory.prototype.open = () => { throw new DOMException('refused here', 'SecurityError'); };
  } },
  { name: 'the database does not open (a newer version is there)', init: () => { indexedDB.open('/data', 1000); } },
  { name: 'every write throws', init: () => {
    IDBObjectStore.prototype.put = () => { throw new DOMException('refused here', 'UnknownError'); };
  } },
];

for (const refusal of REFUSALS) {
  test(`storage that refuses: ${refusal.name}; the game plays and the player is told`, async () => {
    const { server, page, context, watch } = await session();
    await context.addInitScript(refusal.init);
    await page.goto(server.url + '?scene=game&stage=1-3&ads=off');
    await S.waitReady(page);
    await waitNotice(page, CANNOT_SAVE);
    await S.placeAll(page);
    assert.ok(await cleared(page, 3));
    assert.equal((await storage(page)).told, 1);
    assert.deepEqual(others(watch, /Tangrelle: cannot (save|read) the (saved )?progress/), []);
  });
}

// Records written straight into IDBFS's store beside a saved player with nine clears
// (contents null: none).
const DAMAGED = [
  { name: 'a file record with no contents', key: '/data/notes.txt', mode: 0o100644, contents: null, keeps: true },
  { name: 'a record of an unknown mode', key: '/data/socket', mode: 0o140644, contents: [1, 2, 3], keeps: true },
  { name: 'the database itself, with no contents (its journal goes aside with it)', key: '/data/settings.db',
    mode: 0o100644, contents: null, keeps: false },
];

const NINE_CLEARS = [['DATA_INIT', 2], ['DATA_CLEAR_COUNT', 9], ['DATA_SCORE_CAT_0', '1,1,1,1,1,1,1,1,1,0'],
  ['DATA_LATEST_STAGE_CAT_0', 9], ['DATA_MOVE_PNG', 1]];

function writeRecord(page, { key, mode, contents }) {
  return page.evaluate(([key, mode, contents]) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/data');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction(['FILE_DATA'], 'readwrite');
      const record = { timestamp: new Date(), mode };
      if (contents) record.contents = new Uint8Array(contents);
      tx.objectStore('FILE_DATA').put(record, key);
      tx.oncomplete = () => { request.result.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
  }), [key, mode, contents]);
}

function setAsideKeys(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('tangrelle-set-aside');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('records')) { db.close(); resolve([]); return; }
      const all = db.transaction(['records']).objectStore('records').getAll();
      all.onsuccess = () => { db.close(); resolve(all.result.map((r) => r.key).sort()); };
      all.onerror = () => reject(all.error);
    };
  }));
}

for (const damage of DAMAGED) {
  test(`a record that cannot be read (${damage.name}) is moved aside, the rest loaded, and saving goes on`, async () => {
    const { server, page, watch } = await session();
    await open(page, server.url + '?ads=off');
    await S.storeDatabase(page, S.settingsDatabase(NINE_CLEARS));
    await open(page, server.url + '?ads=off');   // now in SQLite's own journal mode, with its -wal and -shm
    await S.waitSaved(page);
    await writeRecord(page, damage);

    await open(page, server.url + '?scene=game&stage=1-10&ads=off');
    await waitNotice(page, SET_ASIDE);
    await S.shot(page, 'storage-set-aside.png');
    const expectAside = damage.keeps ? [damage.key] : ['/data/settings.db', '/data/settings.db-shm', '/data/settings.db-wal'];
    assert.deepEqual(await setAsideKeys(page), expectAside);
    // The nine clears, or a fresh start when the database itself went aside.
    const firstNine = async () => (await S.stored(page, 'DATA_SCORE_CAT_0')).split(',').slice(0, 9).join(',');
    assert.equal(await firstNine(page) === '1,1,1,1,1,1,1,1,1', damage.keeps);
    await S.placeAll(page);
    await S.wait(page, 0.5);
    await S.waitSaved(page);

    await open(page, server.url + '?ads=off');
    assert.ok(await cleared(page, 10));
    assert.equal(await firstNine(page) === '1,1,1,1,1,1,1,1,1', damage.keeps);
    assert.equal((await storage(page)).setAside, 0);   // aside for good: not again
    assert.deepEqual(others(watch, /Tangrelle: saved files that cannot be read are moved/), []);
  });
}
