// A first visit played the same way in every engine: START, the tutorial, stage 1-2 by its
// solution, then a reload that must keep both clears. `page` is a Playwright page or one of
// the other engines' pages (firefox.js, webkit.js); screenshots go to the engine's
// folder of build-web/shots.
'use strict';
const assert = require('node:assert/strict');
const S = require('./support');

// What the canvas draws with: "WebGL2RenderingContext" and the like, or what stands instead.
// Without WebGL, SDL quietly falls back to a 2D canvas drawn at CSS size, so this is asserted
// rather than left to the screenshot.
function drawingContext(page) {
  return page.evaluate(() => {
    const gl = window.Module && Module.ctx;
    return gl ? Object.prototype.toString.call(gl).replace(/^\[object |\]$/g, '') : 'no WebGL context';
  });
}

async function assertWebGL(page) {
  assert.match(await drawingContext(page), /^WebGL2?RenderingContext$/);
}

// From the title of a new profile to the result of the tutorial (stage 1-1).
async function playTutorial(page) {
  await S.tapNode(page, 'CATEGORY');
  await S.wait(page, 1.0);
  assert.equal(await S.scene(page), 'GameScene');
  // A drop, two texts, a drop, a tap that turns the third piece and its drop.
  await S.place(page, 0);
  await S.wait(page, 0.5);
  await S.tapNode(page, 'TUTO_NEXT');
  await S.wait(page, 0.6);
  await S.tapNode(page, 'TUTO_NEXT');
  await S.wait(page, 0.6);
  await S.place(page, 1);
  await S.wait(page, 0.5);
  await S.place(page, 2);
  await S.wait(page, 3.0);
  await S.tapNode(page, 'TUTO_NEXT');
  await S.wait(page, 0.6);
  await S.tapNode(page, 'TUTO_NEXT');
  await S.waitNode(page, 'RES_NEXT', 15000);
  assert.equal(await S.stored(page, 'DATA_SCORE_CAT_0'), '1,0,0,0,0,0,0,0,0,0');
}

// From the title of a new profile to the result of stage 1-2.
async function playFirstRun(page, folder) {
  await playTutorial(page);
  await S.wait(page, 2.0);
  await S.tapNode(page, 'RES_NEXT');
  await S.wait(page, 1.0);
  const pieces = Number(await page.evaluate(() => Module.ccall('tg_probe_pieces', 'number', ['number'], [Module.tangrelle.app])));
  assert.ok(pieces > 1);
  for (let p = 0; p < pieces; p++) {
    await S.place(page, p);
    if (p === 0) await S.shot(page, `${folder}/stage.png`);
  }
  await S.waitNode(page, 'RES_NEXT', 15000);
  await S.wait(page, 1.5);
  await S.shot(page, `${folder}/result.png`);
  assert.equal(await S.stored(page, 'DATA_SCORE_CAT_0'), '1,1,0,0,0,0,0,0,0,0');
}

// After `reload` (which waits for the first frame): the title, with both clears kept.
async function assertFirstRunKept(page) {
  assert.equal(await S.scene(page), 'TitleScene');
  assert.equal(await S.stored(page, 'DATA_SCORE_CAT_0'), '1,1,0,0,0,0,0,0,0,0');
  assert.equal(await S.storedInt(page, 'DATA_LATEST_STAGE_CAT_0'), 2);
  assert.equal(await S.storedInt(page, 'DATA_INIT'), 2);
}

module.exports = { drawingContext, assertWebGL, playTutorial, playFirstRun, assertFirstRunKept };
