// The page on screens of several shapes: the canvas fills the window, the layout keeps the
// header at the top and the banner at the bottom, inside the screen's safe area.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const session = S.sessions(after);

const open = S.openGame;

const SHAPES = [[390, 844], [412, 915], [360, 640], [820, 1180]];
// Units per CSS pixel: 640 across, unless the sides are letterboxed (wider than 3:4).
const unitOf = (w, h) => Math.min(w / 640, h / (640 * 4 / 3));

// The title's logo block shrinks towards the top edge on layouts lower than drawn (1136).
const logoShrink = (w, h) => Math.min(1, (Math.max(640 * 4 / 3, 640 * h / w) - 100) / 1036);

async function checkShapes(page, name, centreBelowTop, slack, shrinks) {
  for (const [w, h] of SHAPES) {
    await page.setViewportSize({ width: w, height: h });
    await S.wait(page, 0.5);
    const top = await S.nodeAt(page, name);
    const banner = await S.nodeAt(page, 'banner');
    assert.ok(top && banner, `${w}x${h}: ${name} ${!!top}, banner ${!!banner}`);
    const unit = unitOf(w, h) * (shrinks ? logoShrink(w, h) : 1);
    assert.ok(Math.abs(top.y - centreBelowTop * unit) < slack * unit + 2, `${w}x${h}: ${name} at ${top.y}`);
    assert.ok(Math.abs(banner.y - (h - 50 * unitOf(w, h))) < 2, `${w}x${h}: banner at ${banner.y}`);
    await S.shot(page, `shape-${name}-${w}x${h}.png`);
  }
}

test('every shape: the logo and the header at the top edge, the banner at the bottom edge', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url);
  await S.wait(page, 1.5);
  await checkShapes(page, 'logo0', 568 - 330, 12, true);   // the logo pieces hop
  await page.setViewportSize({ width: 390, height: 844 });
  await S.tapNode(page, 'CATEGORY');
  await S.waitNode(page, 'bar');
  await S.wait(page, 3);
  await checkShapes(page, 'bar', 568 - 505, 0, false);
  assert.deepEqual(watch, []);
});

test('the safe area keeps the header under the notch and the banner over the home indicator', async () => {
  const { server, page, watch } = await session();
  await open(page, server.url);
  await S.tapNode(page, 'CATEGORY');
  await S.waitNode(page, 'bar');
  await S.wait(page, 3);
  const before = await S.nodeAt(page, 'bar');
  // What a notched phone's CSS gives: 47 px at the top, 34 at the bottom.
  await page.evaluate(() => { Module.tangrelle.safeArea = () => [0, 47, 0, 34, window.devicePixelRatio]; });
  await S.wait(page, 0.5);
  const bar = await S.nodeAt(page, 'bar');
  const banner = await S.nodeAt(page, 'banner');
  assert.ok(Math.abs(bar.y - before.y - 47) < 2, `header from ${before.y} to ${bar.y}`);
  assert.ok(Math.abs(banner.y - (844 - 34 - 50 * 390 / 640)) < 2, `banner at ${banner.y}`);
  // Touch still lands where the game draws.
  await S.place(page, 0);
  await S.shot(page, 'shape-safe-area.png');
  assert.deepEqual(watch, []);
});
