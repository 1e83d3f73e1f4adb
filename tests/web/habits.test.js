// The browser's habits: Back does what the game's own way back does, a hidden page holds
// its sound, the stage grid glides after a flick, and one game per browser profile (a second
// tab offers to play there, the first hands the game over, no clear is lost).
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const session = S.sessions(after);

const open = S.openGame;

// The browser's Back once no cover is up (under one the game takes Back and does nothing),
// then a moment for the game to act on it.
async function back(page) {
  await S.waitIdle(page);
  await page.goBack({ waitUntil: 'commit' });
  await page.waitForTimeout(300);
}

async function playTutorial(page) {
  await S.place(page, 0);
  await S.wait(page, 0.5);
  for (let i = 0; i < 2; i++) {
    await S.tapNode(page, 'TUTO_NEXT');
    await S.wait(page, 0.6);
  }
  await S.place(page, 1);
  await S.wait(page, 0.5);
  await S.place(page, 2);
  await S.wait(page, 3.0);
  for (let i = 0; i < 2; i++) {
    await S.tapNode(page, 'TUTO_NEXT');
    await S.wait(page, 0.6);
  }
  await S.waitNode(page, 'RES_NEXT', 15000);
}

// Canvas fractions (0..1, y down) to CSS pixels of the page.
async function toPage(page, fx, fy) {
  const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  return { x: r.x + fx * r.width, y: r.y + fy * r.height };
}

// A quick flick upwards by `dy` CSS pixels: moves every 16 ms, and the finger leaves
// with the last one (sent together, so that a busy machine cannot hold the finger still
// between them: a finger that stops before it leaves rightly hands on no speed).
async function flick(page, from, dy, steps = 6) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => [{ x: from.x, y: from.y + dy * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i < steps; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
  }
  await page.waitForTimeout(16);
  await Promise.all([
    cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(1) }),
    cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  ]);
  await cdp.detach();
}

const scroll = async (page) => (await S.probe(page, 'tg_probe_scroll')).split(' ').map(Number);
const cleared = async (page, n) => (await S.stored(page, 'DATA_SCORE_CAT_0')).split(',').slice(0, n)
  .map((c) => c !== '0');

test('Back closes the settings, leaves the tutorial and a stage as the home button does, and leaves the page from the title', async () => {
  const { server, page, watch } = await session();
  await page.goto('about:blank');
  await open(page, server.url);

  // The tutorial: back to the title, and it starts again from there.
  await S.tapNode(page, 'CATEGORY');
  await S.wait(page, 2.5);
  assert.equal(await S.scene(page), 'GameScene');
  await back(page);
  await S.wait(page, 1.5);
  assert.equal(await S.scene(page), 'TitleScene');
  assert.equal(page.url(), server.url);
  await S.waitIdle(page);
  await S.tapNode(page, 'CATEGORY');
  await S.wait(page, 2.5);
  await playTutorial(page);
  await S.wait(page, 2.0);
  await S.tapNode(page, 'RES_NEXT');
  await S.wait(page, 2.5);

  // Stage 1-2: the settings close, the stage stays.
  await S.tapNode(page, 'SETTING');
  await S.wait(page, 0.6);
  assert.ok(await S.nodeAt(page, 'SET_CLOSE'));
  await back(page);
  await S.wait(page, 0.5);
  assert.equal(await S.nodeAt(page, 'SET_CLOSE'), null);
  assert.equal(await S.scene(page), 'GameScene');

  // Mid-stage, a piece on the board: back to the title as HOME goes, the stage still the
  // not cleared.
  await S.place(page, 0);
  await S.shot(page, 'habits-before-back.png');
  await back(page);
  await S.wait(page, 1.5);
  assert.equal(await S.scene(page), 'TitleScene');
  assert.deepEqual(await cleared(page, 2), [true, false]);

  // The stage grid: a flick glides on after the finger has left.
  await S.waitIdle(page);
  await S.tapNode(page, 'CATEGORY');
  await S.wait(page, 0.8);
  await S.tapNode(page, 'level4', 3000);
  await S.wait(page, 1.0);
  await S.shot(page, 'habits-grid.png');
  await S.waitIdle(page);
  const from = await toPage(page, 0.5, 0.75);
  await flick(page, from, -180);
  const atRelease = (await scroll(page))[0];
  await S.wait(page, 0.3);
  const later = (await scroll(page))[0];
  await S.shot(page, 'habits-grid-glided.png');
  assert.ok(atRelease > 0, `the grid followed the finger: ${await S.scene(page)} ${await S.probe(page, 'tg_probe_scroll')}`);
  assert.ok(later > atRelease + 20, `the grid glides on: ${atRelease} -> ${later}`);

  // Grid -> level list -> main layer -> out of the page.
  await S.wait(page, 1.5);
  await back(page);
  await S.wait(page, 0.8);
  assert.ok(await S.nodeAt(page, 'level0'));
  await back(page);
  await S.wait(page, 0.8);
  assert.ok(await S.nodeAt(page, 'CATEGORY'));
  assert.equal(page.url(), server.url);
  await back(page);
  await page.waitForURL('about:blank');
  // Forward comes back to the game with its progress.
  await page.goForward();
  await S.waitReady(page);
  assert.equal(await S.scene(page), 'TitleScene');
  assert.deepEqual(await cleared(page, 2), [true, false]);
  assert.deepEqual(watch, []);
});

test('a hidden page holds its sound and plays on when shown; a stopped sound context starts again at a touch', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url);
  await S.tap(page, await toPage(page, 0.5, 0.05));   // the first touch opens sound
  await S.wait(page, 1.0);
  const sound = () => S.probe(page, 'tg_probe_sound');
  assert.match(await sound(), /^open playing 0\/[1-9]/);   // the title's music
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const held = (await sound()).match(/^open held (\d+)\/(\d+)$/);
  assert.ok(held, await sound());
  assert.equal(held[1], held[2]);   // every sounding channel is paused
  await setHidden(false);
  assert.match(await sound(), /^open playing 0\/[1-9]/);

  // A sound context the browser stopped starts again at the next touch, or when the page
  // is shown again.
  const contextState = () => page.evaluate(() => Module.SDL2.audioContext.state);
  const stopContext = async () => {
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await contextState(), 'suspended');
  };
  await stopContext();
  await S.tap(page, await toPage(page, 0.5, 0.05));
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await setHidden(true);
  await stopContext();
  await setHidden(false);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  assert.match(await sound(), /^open playing 0\/[1-9]/);
  assert.deepEqual(watch, []);
});

const tabState = (page) => page.evaluate(() => Module.tangrelle.tabs && Module.tangrelle.tabs.value);
const untilTabState = (page, value) => page.waitForFunction(
  (v) => Module.tangrelle.tabs && Module.tangrelle.tabs.value === v, value, { timeout: 30000 });
const notice = (page) => page.evaluate(() => {
  const n = document.getElementById('tab-notice');
  return n && n.style.display !== 'none'
    ? [document.getElementById('tab-notice-text').textContent, document.getElementById('tab-notice-button').textContent]
    : null;
});

test('two tabs of one profile: the second offers to play there, the first hands over, no clear is lost', async () => {
  const { server, context: browser, page: first, watch } = await session();
  const gameTime = (page) => page.evaluate(() => Module.tangrelle.frames.gameTime);
  const secondWatch = [];

  // The first tab clears 1-2.
  await open(first, server.url + '?scene=game&stage=1-2');
  assert.equal(await tabState(first), 'playing');
  await S.wait(first, 2.5);
  await S.placeAll(first);
  await S.waitNode(first, 'RES_NEXT', 15000);
  assert.deepEqual(await cleared(first, 3), [false, true, false]);

  // A second tab says where the game is and does not start: its folder is not even read.
  const second = await browser.newPage();
  second.on('pageerror', (e) => secondWatch.push('page error: ' + e.message));
  second.on('console', (m) => { if (m.type() === 'error') secondWatch.push('console.error: ' + m.text()); });
  await second.goto(server.url + '?scene=game&stage=1-3');
  await untilTabState(second, 'busy');
  assert.deepEqual(await notice(second), ['Tangrelle is open in another tab.', 'Play here']);
  assert.equal(await second.evaluate(() => Module.tangrelle.app), undefined);
  assert.equal(await second.evaluate(() => Module.tangrelle.frames.dataAt), null);
  await S.shot(second, 'habits-second-tab.png');

  // "Play here": the first tab writes, stops and says so; the second starts with its clear.
  await second.tap('#tab-notice-button');
  await S.waitReady(second);
  await S.waitIdle(second);
  assert.equal(await tabState(first), 'moved');
  assert.deepEqual(await notice(first), ['The game moved to another tab.', 'Play here']);
  await first.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: 5000 });
  assert.equal(await notice(second), null);
  const stoppedAt = await gameTime(first);
  await S.wait(second, 1.0);
  assert.equal(await gameTime(first), stoppedAt);
  assert.deepEqual(await cleared(second, 3), [false, true, false]);

  // The second tab clears 1-3; both clears are kept across a reload.
  await S.wait(second, 2.0);
  await S.placeAll(second);
  await S.waitNode(second, 'RES_NEXT', 15000);
  await S.waitSaved(second);
  await second.reload();
  await S.waitReady(second);
  assert.deepEqual(await cleared(second, 3), [false, true, true]);

  // The first tab takes it back: the second stops, the first has both clears.
  await S.shot(first, 'habits-moved.png');
  await first.tap('#tab-notice-button');
  await S.waitReady(first);
  await untilTabState(second, 'moved');
  assert.deepEqual(await cleared(first, 3), [false, true, true]);
  // Taking the game back wrote nothing stale over the second tab's copy: a reload still has both.
  await S.waitIdle(first);
  await first.reload();
  await S.waitReady(first);
  assert.equal(await tabState(first), 'playing');
  assert.deepEqual(await cleared(first, 3), [false, true, true]);
  assert.deepEqual(watch, []);
  assert.deepEqual(secondWatch, []);
  await second.close();
});

test('two tabs that ask for the game one after the other: the last one asked plays', async () => {
  const { server, context: browser, page: first, watch } = await session();
  await open(first, server.url);
  const [second, third] = [await browser.newPage(), await browser.newPage()];
  for (const tab of [second, third]) {
    await tab.goto(server.url);
    await untilTabState(tab, 'busy');
  }
  // The third asks while the second is still waiting for the first to stop: the first's
  // last copy is held in flight until both have asked.
  await first.evaluate(() => { Module.tangrelle.storage.inFlight++; });
  await second.tap('#tab-notice-button');
  await untilTabState(first, 'leaving');
  await third.tap('#tab-notice-button');
  await untilTabState(third, 'waiting');
  await first.evaluate(() => { Module.tangrelle.storage.inFlight--; });
  await S.waitReady(third);
  await untilTabState(second, 'moved');
  assert.equal(await tabState(first), 'moved');
  assert.equal(await tabState(third), 'playing');
  assert.equal(await S.scene(third), 'TitleScene');
  assert.deepEqual(watch, []);
  await second.close();
  await third.close();
});

test('without navigator.locks every tab just runs the game', async () => {
  const { server, context: browser, page: first } = await session();
  await browser.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  await open(first, server.url);
  const second = await browser.newPage();
  await open(second, server.url);
  assert.equal(await notice(second), null);
  assert.equal(await S.scene(second), 'TitleScene');
  assert.equal(await S.scene(first), 'TitleScene');
  await second.close();
});

test('the notices speak Japanese with ?lang=ja', async () => {
  const { server, context: browser, page } = await session();
  await open(page, server.url + '?lang=ja');
  const second = await browser.newPage();
  await second.goto(server.url + '?lang=ja');
  await untilTabState(second, 'busy');
  assert.deepEqual(await notice(second), ['このゲームは別のタブで開いています。', 'ここで遊ぶ']);
  await S.shot(second, 'habits-second-tab-ja.png');
  await second.tap('#tab-notice-button');
  await S.waitReady(second);
  await untilTabState(page, 'moved');
  assert.deepEqual(await notice(page), ['ゲームは別のタブに移りました。', 'ここで遊ぶ']);
  await S.shot(page, 'habits-moved-ja.png');
  await second.close();
});
