// The page's WebGL context lost and given back (as a browser does when the GPU is reset or
// the tab's memory is taken back): the game draws again, all of it, and takes touches.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { decodePng } = require('./png');
const S = require('./support');

const session = S.sessions(after);

async function canvasShot(page) {
  const canvas = await page.$('#canvas');
  return decodePng(await canvas.screenshot());
}

// Of a grid of sample points: how many colours they show, and the share of them that match
// the same points of `other` within a few levels (drifting decorations move between shots).
function compare(image, other) {
  const colours = new Set();
  let same = 0, n = 0;
  for (let y = 5; y < image.height; y += 23) {
    for (let x = 5; x < image.width; x += 17) {
      const a = image.at(x, y), b = other.at(x, y);
      colours.add(a.slice(0, 3).join(','));
      if (a.every((v, i) => Math.abs(v - b[i]) <= 8)) same++;
      n++;
    }
  }
  return { colours: colours.size, same: same / n };
}

async function loseAndRestore(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    self.__tgLose = gl.getExtension('WEBGL_lose_context');
    self.__tgLose.loseContext();
  });
  await S.wait(page, 0.5);
  await page.evaluate(() => self.__tgLose.restoreContext());
  await S.wait(page, 1.0);
}

test('after the WebGL context is lost and restored the title and the play screen are drawn again, and touches work', async () => {
  const { server, page, watch } = await session();
  await S.openGame(page, server.url + '?scene=title&lang=en&ads=off');
  await S.wait(page, 1.0);
  const screens = [
    { name: 'title', next: () => S.tapNode(page, 'CATEGORY') },
    { name: 'tutorial', next: null },
  ];
  for (const { name, next } of screens) {
    const before = await canvasShot(page);
    await loseAndRestore(page);
    const after = await canvasShot(page);
    await S.shot(page, `graphics-restored-${name}.png`);
    const { colours, same } = compare(after, before);
    assert.ok(colours > 40, `${name}: the canvas shows ${colours} colours, not the game`);
    assert.ok(same > 0.9, `${name}: only ${(100 * same).toFixed(1)} % of the canvas is as it was before the loss`);
    if (next) {
      // The canvas's touch handlers came back with the new context.
      await next();
      await S.wait(page, 2.5);
      assert.equal(await S.scene(page), 'GameScene');
      await S.waitIdle(page);
    }
  }
  assert.deepEqual(watch, []);
});
