// The page's Content-Security-Policy and nosniff: sent by the server with every file and
// carried by the page itself, strict enough to refuse injected script and markup styles,
// and loose enough that the game starts, plays a stage, saves and shares it without one
// refusal.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');

let server, profile, browser, page, problems;

before(async () => {
  server = await S.startServer();
  profile = S.newProfile();
  ({ context: browser, page, watch: problems } = await S.openBrowser(profile,
    { permissions: ['clipboard-read', 'clipboard-write'] }));
  // Every refusal the policy makes, kept where the tests can read it.
  await browser.addInitScript(() => {
    window.refusals = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.refusals.push(`${e.effectiveDirective} refused ${e.blockedURI || '(inline)'} at ${e.sourceFile}:${e.lineNumber}`);
    });
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const refusals = () => page.evaluate(() => window.refusals.splice(0));

test('every file comes with the policy and nosniff; the page carries the same policy', async () => {
  const meta = (fs.readFileSync(`${S.PAGE_DIR}/index.html`, 'utf8')
    .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/) || [])[1];
  assert.ok(meta, 'index.html has the policy as a meta tag');
  assert.match(meta, /script-src 'self' 'wasm-unsafe-eval'/);
  assert.doesNotMatch(meta, /'unsafe-inline'|'unsafe-eval'|\*/);
  for (const file of ['', 'index.html', 'index.js', 'index.wasm', 'index.data', 'page.js', 'page.css', 'sw.js',
    'manifest.webmanifest', 'icon-192.png', 'no-such-file']) {
    const response = await fetch(server.url + file, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(response.headers.get('content-security-policy'), meta + "; frame-ancestors 'none'", file);
    assert.equal(response.headers.get('x-content-type-options'), 'nosniff', file);
  }
});

// A player with nine clears, so that the tenth brings the share button.
const NINE_CLEARS = [['DATA_INIT', 2], ['DATA_CLEAR_COUNT', 9], ['DATA_SCORE_CAT_0', '1,1,1,1,1,1,1,1,1,0'],
  ['DATA_LATEST_STAGE_CAT_0', 9], ['DATA_MOVE_PNG', 1]];

test('under the policy the game starts, plays a stage, keeps it and shares it, with nothing refused', async () => {
  await page.goto(server.url);
  await S.waitReady(page);
  await S.storeDatabase(page, S.settingsDatabase(NINE_CLEARS));
  await page.goto(server.url + '?scene=game&stage=1-10&ads=off');
  await S.waitReady(page);
  await S.placeAll(page);
  await S.tapNode(page, 'RES_TWEET', 15000);
  await S.wait(page, 0.5);
  assert.match(await page.evaluate(() => navigator.clipboard.readText()), /10/);
  await S.waitSaved(page);
  await page.reload();
  await S.waitReady(page);
  assert.equal((await S.stored(page, 'DATA_SCORE_CAT_0')).split(',')[9], '1');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  assert.deepEqual(await refusals(), []);
  assert.deepEqual(problems, []);
});

// Each is what a flaw elsewhere could slip into the page; the policy must stop all of them.
const INJECTED = [
  { name: 'an inline script', html: '<script>window.ran = true</script>', directive: 'script-src-elem' },
  { name: 'an event handler in markup', html: '<img src="icon-192.png" onload="window.ran = true">', directive: 'script-src-attr' },
  { name: 'a script from elsewhere', html: '<script src="https://example.invalid/x.js"></script>', directive: 'script-src-elem' },
  { name: 'a style element', html: '<style>body { display: none }</style>', directive: 'style-src-elem' },
  { name: 'a frame', html: '<iframe src="https://example.invalid/"></iframe>', directive: 'frame-src' },
];

test('injected markup that would run script, restyle or frame the page is refused', async () => {
  page.allowFailures = true;
  for (const { name, html, directive } of INJECTED) {
    await page.evaluate((h) => {
      const range = document.createRange();
      document.body.appendChild(range.createContextualFragment(h));
    }, html);
    await page.waitForFunction(() => window.refusals.length > 0, null, { timeout: 5000 }).catch(() => {});
    const refused = await refusals();
    assert.ok(refused.some((r) => r.startsWith(directive)), `${name}: ${refused.join('; ') || 'nothing refused'}`);
    assert.equal(await page.evaluate(() => window.ran), undefined, name);
  }
  page.allowFailures = false;
  problems.splice(0);   // the refusals' own console lines
});
