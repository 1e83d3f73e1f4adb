// The offline copy of the game when part of it is gone from the service worker's cache (a
// browser that evicted some of it, an install cut short): an offline start says why it
// cannot start, the next visit with a network repairs the copy, and the game then starts
// offline again.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// The cache's entries by file name ('' is the page itself).
function cachedFiles(page) {
  return page.evaluate(async () => {
    const names = [];
    for (const key of await caches.keys()) {
      for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname.slice(1));
    }
    return names.sort();
  });
}

function dropFromCache(page, file) {
  return page.evaluate(async (f) => {
    const [key] = await caches.keys();
    if (!(await (await caches.open(key)).delete('./' + f))) throw new Error(f + ' was not cached');
  }, file);
}

// With the server stopped, the address answers nothing: the worker is on its own.
async function startOffline(page, url) {
  page.allowFailures = true;
  await page.goto(url).catch(() => {});
}

for (const file of ['index.wasm', 'index.data']) {
  test(`${file} gone from the offline copy: offline the page says so, online the copy is repaired`, async () => {
    let server = await S.startServer();
    const port = server.port;
    const profile = S.newProfile();
    const { context, page, watch } = await S.openBrowser(profile);
    cleanups.push(async () => {
      await context.close();
      if (server) await server.stop();
      fs.rmSync(profile, { recursive: true, force: true });
    });
    await page.goto(server.url);
    await S.waitReady(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const whole = await cachedFiles(page);
    assert.ok(whole.includes(file), whole.join(' '));
    await dropFromCache(page, file);

    await server.stop();
    server = null;
    await startOffline(page, `http://127.0.0.1:${port}/?lang=en`);
    await page.waitForSelector('#offline', { timeout: 30000 });
    assert.match(await page.textContent('body'), /cannot start offline.*Connect to the internet/s);
    await S.shot(page, `offline-without-${file}.png`);

    server = await S.startServer(port);
    page.allowFailures = false;
    await page.goto(server.url);
    await S.waitReady(page);
    assert.deepEqual(await cachedFiles(page), whole);

    await server.stop();
    server = null;
    await startOffline(page, `http://127.0.0.1:${port}/`);
    await S.waitReady(page);
    assert.equal(await S.scene(page), 'TitleScene');
    // The only failures: the answer that the game cannot start, and the worker's check for
    // a new build while the server was stopped.
    const expected = /status of 503|HTTP 503: http:\/\/127\.0\.0\.1:\d+\/\?lang=en$|sw\.js|ServiceWorker/;
    assert.deepEqual(watch.filter((w) => !expected.test(w)), []);
  });
}
