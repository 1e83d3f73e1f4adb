// Debian's firefox-esr on the phone viewport, driven by puppeteer-core over WebDriver BiDi
// (Debian has no geckodriver): its touch actions arrive as real touch events. Started
// headless under a display of desktop.js, without which it has no WebGL.
'use strict';
const fs = require('node:fs');
const { enginePage, sleep } = require('./engine-page');
const { PHONE, abortedLateDownload } = require('./support');

const FIREFOX = process.env.TG_FIREFOX || '/usr/bin/firefox-esr';

function missingFirefox() {
  if (!fs.existsSync(FIREFOX)) return `${FIREFOX} is not installed`;
  try { require.resolve('puppeteer-core'); } catch (e) { return 'puppeteer-core is not installed in tests/web'; }
  return null;
}

// A browser with its own profile folder and `env` (DISPLAY, PULSE_SERVER), and its one page.
async function openFirefox(profile, env) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir: profile, env,
    // Touch events on a machine with no touch screen.
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1 },
  });
  try {
    const tab = (await browser.pages())[0] || await browser.newPage();
    await tab.setViewport({ width: PHONE.viewport.width, height: PHONE.viewport.height,
      deviceScaleFactor: PHONE.deviceScaleFactor, hasTouch: true, isMobile: true });
    const problems = [];
    tab.on('console', (m) => {
      if (/^(warn|warning|error)$/.test(m.type())) problems.push(`console.${m.type()}: ${m.text()}`);
    });
    tab.on('pageerror', (e) => problems.push('page error: ' + (e.message || e)));
    tab.on('requestfailed', (r) => {
      const why = r.failure() && r.failure().errorText;
      if (!abortedLateDownload(r.url(), why)) problems.push(`request failed: ${r.url()}${why ? ` (${why})` : ''}`);
    });
    tab.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    const page = {
      ...enginePage((fn, arg) => tab.evaluate(fn, arg)),
      engine: await browser.version(),
      problems,
      goto: (url) => tab.goto(url),
      reload: () => tab.reload(),
      screenshot: ({ path }) => tab.screenshot({ path }),
      async fingerPath([first, ...rest]) {
        const finger = await tab.touchscreen.touchStart(first.x, first.y);
        for (const p of rest) {
          await finger.move(p.x, p.y);
          await sleep(16);
        }
        if (!rest.length) await sleep(60);
        await finger.end();
      },
      close: () => browser.close(),
    };
    return page;
  } catch (e) {
    await browser.close();
    throw e;
  }
}

module.exports = { openFirefox, missingFirefox };
