// The page as a home-screen app: the manifest's icons at their sizes, a maskable icon and
// an apple-touch-icon that are opaque, the tags iOS reads, and colours that agree with the
// loading screen and the title's first frame.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const S = require('./support');
const { decodePng } = require('./png');

let server, profile, browser, page, problems;

before(async () => {
  server = await S.startServer();
  profile = S.newProfile();
  ({ context: browser, page, watch: problems } = await S.openBrowser(profile));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

async function png(url) {
  const r = await page.request.get(url);
  assert.equal(r.status(), 200, url);
  return decodePng(await r.body());
}

function transparentPixels(image) {
  let n = 0;
  for (let y = 0; y < image.height; y++) for (let x = 0; x < image.width; x++) if (image.at(x, y)[3] < 255) n++;
  return n;
}

const hex = (c) => '#' + c.slice(0, 3).map((v) => v.toString(16).padStart(2, '0')).join('');
const near = (a, b, tolerance) => a.slice(0, 3).every((v, i) => Math.abs(v - b[i]) <= tolerance);
const rgbOf = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));

test('every icon of the manifest is there at its size; the maskable one is opaque with its art in the safe zone', async () => {
  await page.goto(server.url);
  await S.waitReady(page);
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  const pngs = manifest.icons.filter((i) => i.type === 'image/png');
  assert.ok(pngs.length >= 3);
  for (const icon of pngs) {
    const image = await png(new URL(icon.src, server.url).href);
    assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
  }
  const maskable = pngs.filter((i) => (i.purpose || '').split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  // The plain icons stay beside it, for the launchers that show icons as they are.
  assert.ok(pngs.some((i) => !i.purpose || i.purpose === 'any'));

  const image = await png(new URL(maskable[0].src, server.url).href);
  assert.equal(transparentPixels(image), 0);
  // A launcher may cut the icon down to its middle circle (80 % of the side): outside it
  // there is only the plate and the edges of the pale circles behind the pieces.
  const plate = image.at(0, 0);
  const r = image.width * 0.4, c = image.width / 2;
  let art = 0;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const inside = Math.hypot(x + 0.5 - c, y + 0.5 - c) <= r;
      if (!inside) assert.ok(near(image.at(x, y), plate, 24), `art outside the safe zone at ${x},${y}: ${image.at(x, y)}`);
      else if (!near(image.at(x, y), plate, 40)) art++;
    }
  }
  assert.ok(art > image.width * image.height * 0.1, 'the art is on the icon: ' + art);
  assert.deepEqual(problems, []);
});

test('the apple-touch-icon is opaque, 180 x 180, and the tags iOS reads are there', async () => {
  const head = await page.evaluate(() => {
    const meta = (name) => { const m = document.querySelector(`meta[name="${name}"]`); return m && m.content; };
    const touch = document.querySelector('link[rel="apple-touch-icon"]');
    return { touch: touch && touch.href, title: meta('apple-mobile-web-app-title'),
      bar: meta('apple-mobile-web-app-status-bar-style'), capable: meta('apple-mobile-web-app-capable'),
      theme: meta('theme-color') };
  });
  const icon = await png(head.touch);
  assert.deepEqual([icon.width, icon.height], [180, 180]);
  assert.equal(transparentPixels(icon), 0);
  // Its corners are the icon's own background, not black: iOS rounds them itself.
  assert.ok(near(icon.at(0, 0), [255, 241, 232], 8), String(icon.at(0, 0)));
  assert.equal(head.title, 'Tangrelle');
  // Dark status bar words on the light pastel top of the game.
  assert.equal(head.bar, 'default');
  assert.equal(head.capable, 'yes');
  assert.ok(head.theme);
});

test('theme, background and loading colours agree with the title\'s first screen', async () => {
  const manifest = await (await page.request.get(server.url + 'manifest.webmanifest')).json();
  // The loading screen is the page's own background (the canvas covers it once drawn).
  const loading = await page.evaluate(() => ({ body: getComputedStyle(document.body).backgroundColor,
    theme: document.querySelector('meta[name="theme-color"]').content }));
  const theme = manifest.theme_color.toLowerCase();
  assert.equal(manifest.background_color.toLowerCase(), theme);
  assert.equal(loading.theme.toLowerCase(), theme);
  assert.equal(loading.body, `rgb(${rgbOf(theme).join(', ')})`);

  // The title's top edge, under the status bar, is that colour.
  await page.goto(server.url + '?ads=off');
  await S.waitReady(page);
  await S.wait(page, 1.0);
  const shot = decodePng(await page.screenshot());
  for (const x of [0.3, 0.5]) {
    const pixel = shot.at(Math.round(shot.width * x), 4);
    assert.ok(near(pixel, rgbOf(theme), 6), `${hex(pixel)} at the top against ${theme}`);
  }
  assert.deepEqual(problems, []);
});
