// The checks every other engine goes through (firefox.test.js, webkit.test.js): the title drawn
// with WebGL, the first run (the tutorial and stage 1-2) played through the engine's own input,
// the progress kept across a reload, and a clean console. A missing engine skips them with its
// reason, except in CI (CI=true), where it fails them.
'use strict';
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');
const { startDesktop } = require('./desktop');
const { assertWebGL, playFirstRun, assertFirstRunKept } = require('./first-run');

// Counts the input events the page gets, by type (touchstart, mousedown, pointerdown/touch...).
function countInput() {
  window.__tgInput = {};
  for (const type of ['touchstart', 'touchend', 'mousedown', 'mouseup', 'pointerdown']) {
    window.addEventListener(type, (e) => {
      const key = type + (e.pointerType ? '/' + e.pointerType : '');
      window.__tgInput[key] = (window.__tgInput[key] || 0) + 1;
    }, { capture: true });
  }
}

// name: its screenshots' folder (under build-web/shots); missing(): why it cannot run, or null;
// open(profile, env): its page; input: the events its finger is seen as by the page.
function engineTests({ name, missing, open, input }) {
  const why = missing();
  const skip = why && process.env.CI !== 'true' ? `${name}: ${why} (scripts/web.sh deps installs it)` : false;

  describe(name, { skip }, () => {
    let server, desktop, profile, page;

    before(async () => {
      if (why) assert.fail(`${name}: ${why}; every engine must run in CI (scripts/web.sh deps installs it)`);
      server = await S.startServer();
      desktop = await startDesktop();
      profile = S.newProfile();
      page = await open(profile, desktop.env);
    });

    after(async () => {
      if (page) await page.close();
      if (desktop) await desktop.stop();
      if (server) await server.stop();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    });

    test('the title is drawn with WebGL', async (t) => {
      t.diagnostic(page.engine);
      await page.goto(server.url);
      await S.waitReady(page);
      await S.waitIdle(page);
      assert.equal(await S.scene(page), 'TitleScene');
      await assertWebGL(page);
      await S.shot(page, `${name}/title.png`);
      // Each file of the first frame came once: a preload the engine does not hand on to the
      // script that asks for the file is fetched a second time.
      const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
      for (const file of ['/page.js', '/index.js', '/index.wasm', '/index.data']) {
        assert.equal(fetched.filter((p) => p === file).length, 1, `${file} fetched once: ${fetched.join(' ')}`);
      }
    });

    async function firstRun() {
      await page.evaluate(countInput);
      await playFirstRun(page, name);
      const seen = await page.evaluate(() => window.__tgInput);
      assert.ok(seen[input + (input === 'touch' ? 'start' : 'down')] > 0, JSON.stringify(seen));
      assert.equal(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state), 'running');
    }

    test(`the first run plays the tutorial and stage 1-2 by ${input} events, with sound`, async (t) => {
      try {
        await firstRun();
      } catch (e) {
        // WebKitGTK's web process now and then dies inside Mesa's software GL (a segfault in
        // swrast_dri.so on its compositor thread, about one run in ten here): that run is
        // played once more in a new browser and profile. Any other failure stands.
        if (!page.crashed || !page.crashed()) throw e;
        t.diagnostic(`${name}: the web process crashed (${e.message}); played again in a new browser`);
        await page.close();
        fs.rmSync(profile, { recursive: true, force: true });
        profile = S.newProfile();
        page = await open(profile, desktop.env);
        await page.goto(server.url);
        await S.waitReady(page);
        await S.waitIdle(page);
        await firstRun();
      }
    });

    test('a reload right after keeps the progress', async () => {
      await page.reload();
      await S.waitReady(page);
      await S.waitIdle(page);
      await assertFirstRunKept(page);
      await assertWebGL(page);
    });

    test('no console warning or error, no failed request', async () => {
      if (page.collect) await page.collect();
      assert.deepEqual(page.problems, []);
    });
  });
}

module.exports = { engineTests };
