// Debian's WebKitGTK (its MiniBrowser), driven by selenium-webdriver through WebKitWebDriver,
// classic WebDriver only (the driver refuses BiDi). MiniBrowser has no headless mode and no
// viewport emulation: its window opens on a display of desktop.js at its narrowest (about
// 447 x 862 CSS pixels, DPR 1). Its touch actions arrive as mouse events, so this engine
// proves the page in WebKit, not the touch path.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { enginePage, sleep } = require('./engine-page');
const { missingProgram, ownChild } = require('./desktop');

const DRIVER = process.env.TG_WEBKIT_DRIVER || 'WebKitWebDriver';

function miniBrowser() {
  if (process.env.TG_MINIBROWSER) return process.env.TG_MINIBROWSER;
  for (const dir of fs.readdirSync('/usr/lib')) {
    const file = path.join('/usr/lib', dir, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(file)) return file;
  }
  return null;
}

function missingWebKit() {
  const program = missingProgram(DRIVER);
  if (program) return `${program} is not installed (Debian package webkit2gtk-driver)`;
  if (!miniBrowser()) return 'WebKitGTK\'s MiniBrowser is not installed';
  try { require.resolve('selenium-webdriver'); } catch (e) { return 'selenium-webdriver is not installed in tests/web'; }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The page's console warnings and errors, uncaught errors and rejections, kept in the page by
// a hook put in after each load (WebKitWebDriver has no log events): what the page says
// before the hook is in place is not seen, nor are failed requests.
function installWatch() {
  if (window.__tgProblems) return;
  window.__tgProblems = [];
  for (const level of ['warn', 'error']) {
    const original = console[level];
    console[level] = function (...a) {
      window.__tgProblems.push(`console.${level}: ${a.join(' ')}`);
      return original.apply(this, a);
    };
  }
  window.addEventListener('error', (e) => window.__tgProblems.push('page error: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => window.__tgProblems.push('unhandled rejection: ' + e.reason));
}

// A driver of our own on a free port (it allows one session at a time, so a shared one would
// be left busy by a run that died), a MiniBrowser window under `env` (DISPLAY), and its page.
async function openWebKit(env) {
  const { Builder } = require('selenium-webdriver');
  const { Command, Name } = require('selenium-webdriver/lib/command');
  const port = await freePort();
  // What the driver, MiniBrowser and its web process print (GStreamer, ALSA, GTK notes): its
  // tail is kept for a driver that does not start and to tell a crashed web process, and all
  // of it goes to TG_WEBKIT_LOG when that is set.
  const driverProcess = spawn(DRIVER, ['--port=' + port, '--host=127.0.0.1'], { stdio: ['ignore', 'pipe', 'pipe'], env });
  const logFile = process.env.TG_WEBKIT_LOG ? fs.createWriteStream(process.env.TG_WEBKIT_LOG, { flags: 'a' }) : null;
  let driverLog = '';
  let crashed = false;
  for (const stream of [driverProcess.stdout, driverProcess.stderr]) {
    stream.on('data', (d) => {
      if (logFile) logFile.write(d);
      driverLog = (driverLog + d).slice(-4000);
      if (/WebProcess CRASHED/.test(driverLog)) crashed = true;
    });
  }
  const endDriver = ownChild(driverProcess);
  let driver;
  try {
    for (let tries = 0; ; tries++) {   // until the driver answers
      try { if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) break; } catch (e) { /* not yet */ }
      if (driverProcess.exitCode !== null || tries > 100) throw new Error('WebKitWebDriver did not start: ' + driverLog);
      await sleep(100);
    }
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    }).build();
    await driver.manage().window().setRect({ width: 390, height: 900 });
  } catch (e) {
    if (driver) await driver.quit().catch(() => {});
    await endDriver();
    if (logFile) logFile.end();
    throw e;
  }

  const problems = [];
  const evaluate = (fn, arg) => driver.executeScript(fn, arg);
  const collect = async () => {
    const got = await driver.executeScript(() => {
      const kept = window.__tgProblems || [];
      window.__tgProblems = [];
      return kept;
    }).catch(() => []);
    problems.push(...got);
  };
  return {
    ...enginePage(evaluate, () => crashed),
    engine: 'webkitgtk ' + (await driver.getCapabilities()).get('browserVersion'),
    problems,
    collect,
    // MiniBrowser said that its web process died (seen in Mesa's software GL, not the page).
    crashed: () => crashed,
    async goto(url) {
      await collect();
      await driver.get(url);
      await driver.executeScript(installWatch);
    },
    async reload() {
      await collect();
      await driver.navigate().refresh();
      await driver.executeScript(installWatch);
    },
    screenshot: async ({ path: file }) => fs.writeFileSync(file, await driver.takeScreenshot(), 'base64'),
    async fingerPath([first, ...rest]) {
      const at = (p) => ({ type: 'pointerMove', duration: 16, x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport' });
      const actions = [{ ...at(first), duration: 0 }, { type: 'pointerDown', button: 0 }, ...rest.map(at)];
      if (!rest.length) actions.push({ type: 'pause', duration: 60 });
      actions.push({ type: 'pointerUp', button: 0 });
      await driver.execute(new Command(Name.ACTIONS).setParameter('actions',
        [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }]));
      await driver.execute(new Command(Name.CLEAR_ACTIONS));
    },
    async close() {
      // Quitting the session closes MiniBrowser; the driver goes after it.
      await driver.quit().catch(() => {});
      await endDriver();
      if (logFile) logFile.end();
    },
  };
}

module.exports = { openWebKit, missingWebKit };
