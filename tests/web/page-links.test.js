// Links never stop the game: a wrong or unknown parameter of the address is ignored, with a
// toast that names it; the page's <html lang> follows the game's language; without WebGL
// the page says so in place of the game.
'use strict';
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const session = S.sessions(after);

const notice = (page) => S.probe(page, 'tg_probe_notice');

test('a wrong or unknown parameter starts the game as without it and a toast names it', async () => {
  const { server, page, watch } = await session({ locale: 'en-US' });
  const digits = '9'.repeat(5000);
  const cases = [
    { query: '?lang=xx', shown: 'lang=xx' },
    { query: '?stage=999-1', shown: 'stage=999-1' },
    { query: '?stage=abc', shown: 'stage=abc' },
    { query: '?ads=maybe', shown: 'ads=maybe' },
    { query: '?scene=nowhere', shown: 'scene=nowhere' },
    { query: '?seed=' + digits, shown: 'seed=' + '9'.repeat(24) + '…' },
    { query: '?colour=red', shown: 'colour=red' },
    { query: '?data-dir=/tmp', shown: 'data-dir=/tmp' },
    { query: '?scene=' + encodeURIComponent('<img src=x onerror=alert(1)>'), shown: 'scene=<img src=x onerror=alert…' },
  ];
  for (const c of cases) {
    await page.goto(server.url + c.query);
    await S.waitReady(page);
    assert.equal(await S.scene(page), 'TitleScene', c.query);
    const words = await notice(page);
    assert.equal(words, 'Ignored in the link:\n' + c.shown, c.query);
    // Only the canvas and the page's own elements: the value never became markup.
    const dom = await page.evaluate(() => [...document.body.querySelectorAll('*')].map((e) => e.tagName).join(' '));
    assert.doesNotMatch(dom, /IMG/);
    if (c.query.startsWith('?seed')) {
      await S.wait(page, 0.3);
      await S.shot(page, 'ignored-long-parameter.png');
    }
  }
  // The good parameters of a link still count, in the player's language.
  await page.goto(server.url + '?lang=ja&scene=game&stage=2-3&ads=nope&debug');
  await S.waitReady(page);
  assert.equal(await S.scene(page), 'GameScene');
  assert.equal(await S.textOf(page, 'level'), 'Level 2');
  assert.equal(await notice(page), 'リンクの次の指定は無視しました：\nads=nope');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
  await S.wait(page, 0.3);
  await S.shot(page, 'ignored-parameter-ja.png');
  // A link with nothing wrong shows no toast.
  await page.goto(server.url + '?scene=title&lang=en');
  await S.waitReady(page);
  assert.equal(await notice(page), '');
  assert.deepEqual(watch, []);
});

test('<html lang> follows the language the game chose', async () => {
  for (const [locale, query, lang] of [['ja-JP', '', 'ja'], ['en-US', '', 'en'], ['en-US', '?lang=ja', 'ja'],
    ['ja-JP', '?lang=en', 'en'], ['ja-JP', '?lang=xx', 'ja']]) {
    const { server, page, watch } = await session({ locale });
    await page.goto(server.url + query);
    await S.waitReady(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang, locale + query);
    assert.deepEqual(watch, []);
  }
});

// The browser refuses every WebGL context, as with WebGL turned off or a blocked GPU.
function withoutWebGl() {
  const original = HTMLCanvasElement.prototype.getContext;
  window.contextsAsked = [];
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    window.contextsAsked.push(type);
    if (/webgl/i.test(type)) return null;
    return original.call(this, type, ...rest);
  };
}

test('without WebGL the page says so instead of drawing a wrong 2D canvas', async () => {
  for (const [query, words, lang] of [['', /WebGL is not available/, 'en'], ['?lang=ja', /WebGL が使えない/, 'ja']]) {
    const { server, page, context, watch } = await session({ locale: 'en-US' });
    await context.addInitScript(withoutWebGl);
    await page.goto(server.url + query);
    await page.waitForFunction(() => document.getElementById('status').classList.contains('problem'), null, { timeout: 30000 });
    assert.match(await page.textContent('#status'), words);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
    const asked = await page.evaluate(() => window.contextsAsked);
    assert.ok(asked.some((t) => /webgl/i.test(t)), asked.join(' '));
    assert.ok(!asked.includes('2d'), 'SDL fell back to a 2D canvas: ' + asked.join(' '));
    // The game never started: no first frame.
    assert.equal(await page.evaluate(() => Module.tangrelle.frames.firstFrameAt), null);
    await S.shot(page, 'no-webgl' + (lang === 'ja' ? '-ja' : '') + '.png');
    // The one error line is the game's own reason.
    assert.ok(watch.every((w) => /^console\.error: (tangrelle: |.*WebGL)/i.test(w)), watch.join('\n'));
  }
});
