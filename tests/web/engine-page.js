// The part of Playwright's page that support.js and first-run.js use, built over any
// engine's `evaluate(fn, arg)`: the other engines' pages (firefox.js, webkit.js) start here.
'use strict';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// `crashed()`, when given, tells that the browser lost the page for good: polling stops at once.
function enginePage(evaluate, crashed = () => false) {
  return {
    evaluate,
    waitForTimeout: sleep,
    // Polls `fn(arg)` in the page until it is truthy. A call that fails counts as "not yet":
    // during a reload the old page is gone before the new one has its Module.
    async waitForFunction(fn, arg, { timeout = 30000, polling = 50 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        let value = null;
        try {
          value = await evaluate(fn, arg);
        } catch (e) {
          if (crashed()) throw new Error('the page is gone, its web process crashed: ' + e.message);
          // else between two pages
        }
        if (value) return value;
        if (Date.now() > end) throw new Error(`waitForFunction: ${timeout} ms went by: ${fn}`);
        await sleep(typeof polling === 'number' ? polling : 16);
      }
    },
  };
}

module.exports = { enginePage, sleep };
