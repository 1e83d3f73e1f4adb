// Progress carried between the desktop and the page by a transfer code: exported from a
// desktop data folder by the game binary, taken in through the page's paste box, saved by
// the page as a file, and that file's code taken in by the binary into a second, fresh
// desktop folder. A damaged code is refused in the page with nothing changed; the browser
// is asked to keep the page's storage once a stage is cleared, and not before.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const S = require('./support');

const BINARY = process.env.TG_BINARY || path.join(S.ROOT, 'build', 'tangrelle');
const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

async function session(options = {}) {
  const server = await S.startServer();
  const profile = S.newProfile();
  const b = await S.openBrowser(profile, { acceptDownloads: true, ...options });
  const lines = [];
  b.page.on('console', (m) => lines.push(m.text()));
  cleanups.push(async () => {
    await b.context.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return { server, lines, ...b };
}

// The desktop game on a data folder, as a player runs it from a terminal.
function desktop(dataDir, ...args) {
  const run = spawnSync(BINARY, ['--data-dir', dataDir, ...args],
    { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { code: run.status, out: run.stdout.trim(), err: run.stderr };
}

// Stored values written straight into a desktop folder's settings.db, as a desktop player's
// earlier games left them.
function storeInto(dataDir, values) {
  const script = 'import sqlite3, sys, json\n' +
    'db = sqlite3.connect(sys.argv[1])\n' +
    'db.executemany("INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", json.loads(sys.argv[2]))\n' +
    'db.commit()\n';
  const run = spawnSync('python3', ['-c', script, path.join(dataDir, 'settings.db'), JSON.stringify(Object.entries(values))],
    { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
}

const codeText = async (page) => {
  const lines = [];
  for (let i = 0; ; i++) {
    const line = await S.textOf(page, 'codeLine' + i);
    if (!line) return lines.join('-');
    lines.push(line);
  }
};
const message = async (page) => [await S.textOf(page, 'message0'), await S.textOf(page, 'message1')].join('\n');

async function pasteInPage(page, text) {
  await S.tapNode(page, 'TRANSFER_PASTE');
  await page.waitForSelector('#code-box');
  await page.fill('#code-text', text);
  await page.click('#code-ok');
  await page.waitForSelector('#code-box', { state: 'detached' });
  await S.wait(page, 0.2);
}

test('a code goes from the desktop to the page and back', async () => {
  const folders = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tangrelle-transfer-'));
  cleanups.push(() => fs.rmSync(folders, { recursive: true, force: true }));
  const home = path.join(folders, 'desktop'), laptop = path.join(folders, 'laptop');

  // A desktop player: level 1 done, three stages of level 2, two bonus stages, 14 hints,
  // effects off.
  assert.equal(desktop(home, '--export-progress').code, 0);   // makes the store
  storeInto(home, {
    DATA_INIT: 2, DATA_SCORE_CAT_0: '1,1,1,1,1,1,1,1,1,1', DATA_LATEST_STAGE_CAT_0: -1,
    DATA_SCORE_CAT_1: '1,1,1,0,0,0,0,0,0,0', DATA_LATEST_STAGE_CAT_1: 3, DATA_BONUS_HINT: '5,10',
    DATA_HINT_COUNT: 14, DATA_SOUND_SE: 0,
  });
  const exported = desktop(home, '--export-progress');
  assert.equal(exported.code, 0, exported.err);
  const code = exported.out;
  assert.match(code, /^[0-9A-Z]{1,4}(-[0-9A-Z]{1,4})*$/);

  // A fresh browser: its title shows a new player's code until the desktop's is pasted.
  const { server, page, lines, watch } = await session();
  await page.goto(server.url + '?lang=en&ads=off');
  await S.waitReady(page);
  await S.waitIdle(page);
  await S.tapNode(page, 'TRANSFER');
  await S.waitNode(page, 'TRANSFER_COPY');
  assert.notEqual(await codeText(page), code);
  await pasteInPage(page, code.toLowerCase().replace(/-/g, ' '));
  assert.equal(await message(page), 'Added 13 new clears.\nHints held: 14.');
  assert.equal(await S.stored(page, 'DATA_SCORE_CAT_1'), '1,1,1,0,0,0,0,0,0,0');
  assert.equal(await S.storedInt(page, 'DATA_HINT_COUNT'), 14);
  assert.equal(await S.storedInt(page, 'DATA_SOUND_SE'), 0);
  assert.equal(await codeText(page), code);
  await S.shot(page, 'transfer-page-en.png');

  // The page's file holds the same code; a fresh desktop folder takes it in.
  const [download] = await Promise.all([page.waitForEvent('download'), S.tapNode(page, 'TRANSFER_SAVE')]);
  assert.equal(download.suggestedFilename(), 'tangrelle-progress.txt');
  const saved = fs.readFileSync(await download.path(), 'utf8').trim();
  assert.equal(saved, code);
  assert.equal(await message(page), 'Saved as a file.\n');
  const imported = desktop(laptop, '--import-progress', saved);
  assert.equal(imported.code, 0, imported.err);
  assert.equal(desktop(laptop, '--export-progress').out, code);

  // Closing the window opens the title again on the new progress; it is in IndexedDB.
  await S.tapNode(page, 'TRANSFER_CLOSE');
  await S.wait(page, 0.3);   // the title opens again at the end of the frame that took the tap
  await S.waitIdle(page);
  await S.tapNode(page, 'CATEGORY');   // the tutorial is done: the level list opens
  await S.waitNode(page, 'catClearCountText');
  assert.equal(await S.textOf(page, 'catClearCountText'), '13 / 750');
  await S.waitSaved(page);

  // Taking in progress that holds clears asks the browser to keep the storage.
  await page.waitForFunction(() => Module.tangrelle.transfer.persisted !== null, null, { timeout: 10000 });
  assert.ok(lines.some((l) => /^Tangrelle: persistent storage: (granted|not granted)$/.test(l)), lines.join('\n'));
  assert.deepEqual(watch, []);
});

test('a damaged code is refused in the page and changes nothing', async () => {
  const { server, page, watch } = await session({ locale: 'ja-JP' });
  await page.goto(server.url + '?ads=off');
  await S.waitReady(page);
  await S.waitIdle(page);
  await S.tapNode(page, 'TRANSFER');
  await S.waitNode(page, 'TRANSFER_COPY');
  const before = await codeText(page);
  const hints = await S.storedInt(page, 'DATA_HINT_COUNT');
  const damaged = before.slice(0, 10) + (before[10] === '7' ? '8' : '7') + before.slice(11);
  await pasteInPage(page, damaged);
  assert.equal(await message(page), 'コードが壊れています。\n一文字ずつ確かめてください。');
  assert.equal(await codeText(page), before);
  assert.equal(await S.storedInt(page, 'DATA_HINT_COUNT'), hints);
  await S.shot(page, 'transfer-page-ja.png');

  // A box closed with Cancel gives the game nothing.
  await S.tapNode(page, 'TRANSFER_PASTE');
  await page.waitForSelector('#code-box');
  await S.shot(page, 'transfer-paste-box-ja.png');
  await page.click('#code-cancel');
  await S.wait(page, 0.3);
  assert.equal(await message(page), 'コードが壊れています。\n一文字ずつ確かめてください。');
  assert.equal(await codeText(page), before);
  assert.deepEqual(watch, []);
});

test('the browser is asked to keep the storage once a stage is cleared', async () => {
  const { server, page, lines, watch } = await session();
  await page.goto(server.url + '?lang=en&ads=off&stage=1-2');
  await S.waitReady(page);
  await S.wait(page, 1.5);
  assert.equal(await page.evaluate(() => Module.tangrelle.transfer.persisted), null);
  assert.ok(!lines.some((l) => /persistent storage/.test(l)));
  await S.placeAll(page);
  await page.waitForFunction(() => Module.tangrelle.transfer.persisted !== null, null, { timeout: 15000 });
  assert.equal(lines.filter((l) => /^Tangrelle: persistent storage: /.test(l)).length, 1);
  assert.deepEqual(watch, []);
});
