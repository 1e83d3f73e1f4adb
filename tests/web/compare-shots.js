// Screenshots of two builds of the page in the same states, and how far they differ (not a
// test: prints numbers). Usage: node tests/web/compare-shots.js BEFORE_DIR AFTER_DIR [OUT_DIR]
// Each state's shot is the canvas as drawn in the first frame whose game time reaches the
// same moment (read in that frame, after the game drew it), so that what moves (decorations,
// flashes) is at most a frame apart from where it was in the other build.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const S = require('./support');

const [before, after, out = path.join(S.ROOT, 'build-web', 'compare')] = process.argv.slice(2);

// name, address parameters, milliseconds of the page's clock before the shot
const STATES = [
  ['title', 'scene=title', 4000],
  ['grid', 'scene=gallery', 4000],
  ['stage-12-1', 'scene=game&stage=12-1', 4000],
  ['stage-9-9', 'scene=game&stage=9-9', 6000],
];

async function shoot(dir, lang, [, query, at], file) {
  const server = await S.startServer(0, dir);
  const profile = S.newProfile();
  const { context, page } = await S.openBrowser(profile);
  try {
    await page.goto(`${server.url}?${query}&lang=${lang}&seed=1&ads=off`);
    await S.waitReady(page);
    const got = await page.evaluate((at) => new Promise((resolve) => {
      function tick() {
        const t = Module.tangrelle.frames.gameTime;
        if (t >= at) resolve({ t, url: document.getElementById('canvas').toDataURL('image/png') });
        else requestAnimationFrame(tick);
      }
      requestAnimationFrame(tick);
    }), at / 1000);
    fs.writeFileSync(file, Buffer.from(got.url.split(',')[1], 'base64'));
    return got.t;
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  for (const lang of ['ja', 'en']) {
    for (const state of STATES) {
      const a = path.join(out, `${state[0]}-${lang}-before.png`);
      const b = path.join(out, `${state[0]}-${lang}-after.png`);
      const ta = await shoot(before, lang, state, a);
      const tb = await shoot(after, lang, state, b);
      const metric = (args) => {
        try { return execFileSync('compare', [...args, a, b, 'null:'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim(); } catch (e) { return String(e.stderr).trim(); }
      };
      console.log(`${state[0]} ${lang}: game time ${ta.toFixed(3)} / ${tb.toFixed(3)} s; pixels differing ${metric(['-metric', 'AE'])},` +
        ` by more than 2% ${metric(['-metric', 'AE', '-fuzz', '2%'])}, largest difference ${metric(['-metric', 'PAE'])}`);
    }
  }
})().catch((e) => { console.error(e); process.exit(1); });
