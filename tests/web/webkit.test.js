// The first run in WebKitGTK (selenium-webdriver to WebKitWebDriver), whose touch actions the
// page sees as mouse events.
'use strict';
const { engineTests } = require('./engine-tests');
const { openWebKit, missingWebKit } = require('./webkit');

engineTests({ name: 'webkit', missing: missingWebKit, open: (profile, env) => openWebKit(env), input: 'mouse' });
