// The first visit on a slow network: a loading bar from the first paint that fills as the
// download comes and goes with the first frame, the files sent compressed as the browser
// accepts, and the music fetched after the first frame.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const session = S.sessions(after);

test('the loading bar fills from the first paint and goes with the first frame; the music comes after', async () => {
  const { server, context, page, watch } = await session();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  // Slow enough for the bar to be seen filling: 4 Mbps, 100 ms round trip.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 100,
    downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  const sent = [];
  cdp.on('Network.responseReceived', (e) => sent.push({ url: e.response.url,
    encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '' }));
  // When each file was asked for and when it had come (the protocol's clock, seconds).
  const asked = [], came = new Map(), urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => {
    asked.push({ path: new URL(e.request.url).pathname, at: e.timestamp });
    urls.set(e.requestId, new URL(e.request.url).pathname);
  });
  cdp.on('Network.loadingFinished', (e) => { if (urls.has(e.requestId)) came.set(urls.get(e.requestId), e.timestamp); });
  await page.addInitScript(() => {
    window.__bar = [];
    const timer = setInterval(() => {
      const bar = document.getElementById('loading');
      if (bar) window.__bar.push(Number(bar.getAttribute('aria-valuenow')));
      else if (document.readyState !== 'loading') clearInterval(timer);
    }, 20);
  });
  await page.goto(server.url);
  await S.waitReady(page, 60000);
  const bar = await page.evaluate(() => window.__bar);
  assert.ok(bar.length > 3, 'the bar was there while loading: ' + bar.length + ' samples');
  assert.ok(bar.some((p) => p > 0 && p < 100), 'the bar showed the download part way: ' + bar.join(','));
  assert.ok(bar.every((p, i) => i === 0 || p >= bar[i - 1]), 'the bar never went back: ' + bar.join(','));
  assert.equal(await page.$('#loading'), null, 'the bar goes with the first frame');

  const name = (u) => new URL(u).pathname;
  for (const file of ['/index.wasm', '/index.data', '/index.js']) {
    const r = sent.find((s) => name(s.url) === file);
    assert.ok(r && ['br', 'gzip'].includes(r.encoding), `${file} sent compressed: ${r && r.encoding}`);
  }
  // Each file of the first frame is asked for once; the game's script with the page's own
  // (not once page.js has come), and the code before the game's script has come.
  const first = (file) => {
    const asks = asked.filter((a) => a.path === file);
    assert.equal(asks.length, 1, `${file} asked for once: ${JSON.stringify(asked)}`);
    return asks[0].at;
  };
  for (const file of ['/page.js', '/index.js', '/index.wasm', '/index.data']) first(file);
  assert.ok(first('/index.js') < came.get('/page.js'), `index.js asked for before page.js had come: ${JSON.stringify(asked)}`);
  assert.ok(first('/index.wasm') < came.get('/index.js'), `index.wasm asked for before index.js had come: ${JSON.stringify(asked)}`);
  // The music clips are fetched after the first frame and end up in the game's folder.
  await page.waitForFunction(() => FS.analyzePath('/assets/sounds/game/bgm.ogg').exists &&
    FS.analyzePath('/assets/sounds/title/bgm.ogg').exists, null, { timeout: 30000 });
  const late = await page.evaluate(() => ({ firstFrame: Module.tangrelle.frames.firstFrameAt,
    starts: performance.getEntriesByType('resource').filter((e) => /\/late\//.test(e.name)).map((e) => e.startTime) }));
  assert.equal(late.starts.length, 2);
  assert.ok(late.starts.every((t) => t >= late.firstFrame), 'the music is asked for after the first frame: ' + JSON.stringify(late));
  assert.deepEqual(watch, []);
});
