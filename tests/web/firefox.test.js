// The first run in firefox-esr, by real touch events (puppeteer-core over WebDriver BiDi).
'use strict';
const { engineTests } = require('./engine-tests');
const { openFirefox, missingFirefox } = require('./firefox');

engineTests({ name: 'firefox', missing: missingFirefox, open: openFirefox, input: 'touch' });
