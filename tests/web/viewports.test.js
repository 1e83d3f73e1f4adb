// The page in chromium by touch on seven screens: three phones upright and turned sideways,
// and a tablet, each in English and in Japanese. On each: the title, the stage grid of level 1
// and stage 1-2 fill the window with nothing of the page around them; a sideways phone shows
// the notice to turn it upright over the paused game, the tablet keeps the portrait layout.
// Screenshots of every screen go to build-web/shots/viewports/ to be looked at.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');
const { playTutorial } = require('./first-run');

const PHONES = [[390, 844, 3], [412, 915, 2.625], [360, 640, 2]];
const TABLET = [820, 1180, 2];
const LANGUAGES = [['en', 'en-US', /^Turn your phone upright/], ['ja', 'ja-JP', /縦向き/]];

let server, played;

// A profile that has played the tutorial, so that START opens the level list; each case
// starts from a copy of it.
before(async () => {
  server = await S.startServer();
  played = S.newProfile();
  const { context, page } = await S.openBrowser(played);
  try {
    await page.goto(server.url);
    await S.waitReady(page);
    await S.waitIdle(page);
    await playTutorial(page);
    await S.waitSaved(page);
  } finally {
    await context.close();
  }
});

after(async () => {
  if (server) await server.stop();
  if (played) fs.rmSync(played, { recursive: true, force: true });
});

// The canvas covers the whole window at the device's pixels, and no other element of the
// page shows anywhere (no loading text left over, nothing to scroll to).
async function assertFillsWindow(page, width, height, dpr) {
  const look = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const points = [[1, 1], [innerWidth - 2, 1], [innerWidth / 2, innerHeight / 2], [1, innerHeight - 2], [innerWidth - 2, innerHeight - 2]];
    return {
      window: [innerWidth, innerHeight],
      rect: [r.x, r.y, r.width, r.height],
      pixels: [c.width, c.height],
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
      onTop: points.map(([x, y]) => (document.elementFromPoint(x, y) || { id: 'nothing' }).id),
    };
  });
  const where = `${width}x${height}`;
  assert.deepEqual(look.window, [width, height], where);
  assert.deepEqual(look.rect, [0, 0, width, height], where);
  assert.ok(Math.abs(look.pixels[0] - width * dpr) <= 1 && Math.abs(look.pixels[1] - height * dpr) <= 1,
    `${where}: canvas of ${look.pixels} pixels at DPR ${dpr}`);
  assert.deepEqual(look.scroll, [width, height], `${where}: the page scrolls`);
  assert.deepEqual(look.onTop, Array(5).fill('canvas'), where);
}

// Whether the turn notice is up, once the game has had frames to follow the window.
async function turnNotice(page) {
  await page.waitForTimeout(150);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return (await S.nodeAt(page, 'turnNotice')) !== null;
}

const SCREENS = [
  ['title', async (page) => {
    await page.goto(server.url);
    await S.waitReady(page);
    await S.waitIdle(page);
    await S.wait(page, 1.0);
    assert.equal(await S.scene(page), 'TitleScene');
  }],
  ['grid', async (page) => {
    await S.tapNode(page, 'CATEGORY');
    await S.waitNode(page, 'level0', 5000);
    await S.wait(page, 0.5);   // the list settles before the finger comes
    await S.tapNode(page, 'level0');
    await S.waitNode(page, 'stage1', 5000);
    await S.waitIdle(page);
    await S.wait(page, 0.5);
  }],
  // By its address: every row of the grid has a cell called "stage1", and the probe answers
  // for whichever it finds first.
  ['stage', async (page) => {
    await page.goto(server.url + '?scene=game&stage=1-2');
    await S.waitReady(page);
    assert.equal(await S.scene(page), 'GameScene');
    await S.waitIdle(page);
    await S.wait(page, 1.0);
  }],
];

const CASES = [
  ...PHONES.map(([width, height, dpr]) => ({ width, height, dpr, phone: true })),
  { width: TABLET[0], height: TABLET[1], dpr: TABLET[2], phone: false },
];

for (const { width, height, dpr, phone } of CASES) {
  for (const [lang, locale, noticeWords] of LANGUAGES) {
    const what = phone ? `${width}x${height} at DPR ${dpr}, upright and sideways` : `the tablet ${width}x${height} at DPR ${dpr}`;
    test(`${what}, ${lang}: title, stage grid and stage fill the window${phone ? '; sideways a notice asks to turn it' : ''}`, async () => {
      const profile = S.newProfile();
      fs.cpSync(played, profile, { recursive: true });
      const { context, page, watch } = await S.openBrowser(profile,
        { viewport: { width, height }, deviceScaleFactor: dpr, locale });
      const shot = (w, h, screen) => S.shot(page, `viewports/${w}x${h}-${lang}-${screen}.png`);
      try {
        for (const [screen, reach] of SCREENS) {
          await reach(page);
          await assertFillsWindow(page, width, height, dpr);
          assert.equal(await turnNotice(page), false, `${width}x${height} ${screen}: a turn notice upright`);
          if (screen === 'title') assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
          await shot(width, height, screen);
          if (!phone) continue;
          // Turned sideways: the game waits under the notice; turned back it goes on.
          await page.setViewportSize({ width: height, height: width });
          assert.equal(await turnNotice(page), true, `${height}x${width} ${screen}: no turn notice`);
          await assertFillsWindow(page, height, width, dpr);
          assert.match(await S.textOf(page, 'text'), noticeWords);
          await shot(height, width, screen);
          await page.setViewportSize({ width, height });
          assert.equal(await turnNotice(page), false, `${width}x${height} ${screen}: the notice stayed`);
        }
        if (phone) {
          // A page opened sideways starts under the notice.
          await page.setViewportSize({ width: height, height: width });
          await page.goto(server.url);
          await S.waitReady(page);
          assert.equal(await turnNotice(page), true, `${height}x${width}: no turn notice at the start`);
        }
        assert.deepEqual(watch, []);
      } finally {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    });
  }
}
