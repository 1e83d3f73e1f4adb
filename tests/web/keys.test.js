// The game in the browser with the keyboard alone: no touch and no click from the title to
// the end of the tutorial and through stage 1-2; the page's own keys (Tab, Space, the
// arrows) neither move the browser's focus nor scroll.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const session = S.sessions(after, { hasTouch: false, isMobile: false });

// One key, then a few frames for the game to take it.
async function key(page, name) {
  await page.keyboard.press(name);
  await S.wait(page, 0.05);
}

async function keyPlan(page, piece) {
  const answer = await S.probe(page, 'tg_probe_keys', piece);
  if (!answer) throw new Error('piece ' + piece + ' is in no tray slot');
  const [slot, held, cell, origin, width, tutorial] = answer.split(' ').map(Number);
  return { slot, held, cell, origin, width, tutorial };
}

// Holds the piece's slot by its number (Tab past the tenth), turns it with R until it shows
// an orientation that covers its solution cells, walks it there with the arrows and presses
// Enter. True when the panel was placed; a refused place leaves it held, silent.
async function placeByKeys(page, piece) {
  await S.waitIdle(page);
  let plan = await keyPlan(page, piece);
  if (plan.slot < 10) await key(page, String((plan.slot + 1) % 10));
  for (let i = 0; i < 12 && plan.held !== plan.slot; i++) {
    plan = await keyPlan(page, piece);
    if (plan.held !== plan.slot) await key(page, 'Tab');
  }
  plan = await keyPlan(page, piece);
  assert.equal(plan.held, plan.slot, 'the keys hold the slot of piece ' + piece);
  for (let turns = 0; turns < 3 && plan.origin < 0; turns++) {
    await key(page, 'r');
    plan = await keyPlan(page, piece);
  }
  assert.ok(plan.origin >= 0, 'no orientation of piece ' + piece + ' covers its cells');
  const w = plan.width;
  const dc = (plan.origin % w) - (plan.cell % w);
  const dr = Math.floor(plan.origin / w) - Math.floor(plan.cell / w);
  for (let i = 0; i < Math.abs(dc); i++) await key(page, dc > 0 ? 'ArrowRight' : 'ArrowLeft');
  for (let i = 0; i < Math.abs(dr); i++) await key(page, dr > 0 ? 'ArrowDown' : 'ArrowUp');
  assert.equal((await keyPlan(page, piece)).cell, plan.origin);
  await key(page, 'Enter');
  await S.wait(page, 0.6);
  await S.waitIdle(page);
  return (await keyPlan(page, piece)).held === -1;
}

test('the tutorial and stage 1-2 are played with the keyboard alone', async () => {
  const { server, page, watch } = await session();
  await page.goto(server.url + '?lang=en');
  await S.waitReady(page);
  await S.waitIdle(page);
  const focusBefore = await page.evaluate(() => document.activeElement && document.activeElement.tagName);

  // The title: the first arrow shows the focus on START, Enter presses it; a first run goes
  // straight to the tutorial.
  await key(page, 'ArrowDown');
  await S.shot(page, 'keys-title-focus.png');
  await key(page, 'Enter');
  await S.until(page, async () => (await S.scene(page)) === 'GameScene', 10000, 'no play screen');
  await S.wait(page, 2.2);
  await S.waitIdle(page);

  assert.equal((await keyPlan(page, 0)).tutorial, 0);
  assert.ok(await placeByKeys(page, 0));
  assert.equal((await keyPlan(page, 1)).tutorial, 1);
  await key(page, 'Enter');   // the tutorial's NEXT has the focus
  await key(page, 'Enter');
  assert.equal((await keyPlan(page, 1)).tutorial, 3);
  assert.ok(await placeByKeys(page, 1));
  assert.equal((await keyPlan(page, 2)).tutorial, 4);
  // The tap the step asks for is R on the held panel.
  await key(page, '3');
  await key(page, 'r');
  assert.equal((await keyPlan(page, 2)).tutorial, 5);
  await S.shot(page, 'keys-tutorial-held.png');
  assert.ok(await placeByKeys(page, 2));
  await S.wait(page, 4.2);
  assert.equal((await keyPlan(page, 2)).tutorial, 6);
  await key(page, 'Enter');
  await key(page, 'Enter');
  await S.wait(page, 4.5);
  await S.waitIdle(page);
  assert.equal(await S.storedInt(page, 'DATA_INIT'), 2);

  // The result's NEXT has the focus: on to stage 1-2.
  await key(page, 'Enter');
  await S.wait(page, 2.5);
  await S.waitIdle(page);
  assert.equal(await S.textOf(page, 'stageNo'), 'No.2');
  const pieces = Number(await page.evaluate(() => Module.ccall('tg_probe_pieces', 'number', ['number'], [Module.tangrelle.app])));
  let left = [...Array(pieces).keys()];
  // A piece that touches none placed yet is refused silently: Esc, and it goes later.
  for (let round = 0; round < pieces && left.length; round++) {
    const next = [];
    for (const p of left) {
      if (!(await placeByKeys(page, p))) {
        await key(page, 'Escape');
        next.push(p);
      }
    }
    left = next;
  }
  assert.deepEqual(left, []);
  await S.wait(page, 4.5);
  await S.shot(page, 'keys-stage-1-2-result.png');
  assert.match(await S.stored(page, 'DATA_SCORE_CAT_0'), /^1,1,/);

  // Keys never moved the browser's focus nor scrolled the page.
  const after = await page.evaluate(() => ({
    focus: document.activeElement && document.activeElement.tagName, x: window.scrollX, y: window.scrollY,
  }));
  assert.deepEqual(after, { focus: focusBefore, x: 0, y: 0 });
  assert.deepEqual(watch, []);
});
