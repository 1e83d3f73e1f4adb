// The page's service worker: keeps this build's files so that the game starts with no
// network. The build writes its files below, each with the SHA-256 of its contents, and a
// hash of them all; a new build is a new worker with a new cache, which replaces the old one
// as soon as it is installed. The cache holds one build only: a file missing from it (a
// browser that evicted part of it, an install cut short) is fetched again on the next
// visit with a network, and kept only when it is this build's file.
'use strict';
const CACHE = 'tangrelle-__VERSION__';
const FILES = __FILES__;   // "./name" -> SHA-256 (hex) of its contents; "./" is the page

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(Object.keys(FILES).map((file) => fetchAndKeep(cache, file))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tangrelle-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => caches.open(CACHE))
    .then((cache) => repair(cache))
    .then(() => self.clients.claim()));
});

// Opening the page checks that the whole build is at hand (repairing it when it is not);
// its files come from the cache (the page with its address's parameters is the same
// page); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(openPage(request));
    return;
  }
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});

async function openPage(request) {
  const cache = await caches.open(CACHE);
  if ((await repair(cache)).length === 0) return cache.match(request, { ignoreSearch: true });
  // Still not whole: the network's page (it may be a newer build) or, with no network, why
  // the game cannot start.
  try {
    return await fetch(request);
  } catch (error) {
    return cannotStart(request);
  }
}

// Fetches what the cache lacks; the files still missing after that.
async function repair(cache) {
  const missing = await missingFiles(cache);
  if (missing.length === 0) return missing;
  await Promise.allSettled(missing.map((file) => fetchAndKeep(cache, file)));
  return missingFiles(cache);
}

async function missingFiles(cache) {
  const files = Object.keys(FILES);
  const hits = await Promise.all(files.map((file) => cache.match(file)));
  return files.filter((file, i) => !hits[i]);
}

// The network's copy of one of this build's files, kept when it is this build's.
async function fetchAndKeep(cache, file) {
  const response = await fetch(file, { cache: 'no-store' });
  if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
  const bytes = await response.clone().arrayBuffer();
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  if (hex !== FILES[file]) throw new Error(file + ' is from another build');
  await cache.put(file, response);
}

const CANNOT_START = {
  en: ['Tangrelle cannot start offline', 'Part of the game is missing from this device. Connect to the internet and open the page again.'],
  ja: ['Tangrelle をオフラインで起動できません', 'ゲームの一部がこの端末にありません。インターネットに接続して、もう一度ページを開いてください。'],
};

function cannotStart(request) {
  const asked = new URL(request.url).searchParams.get('lang');
  const lang = asked === 'ja' || asked === 'en' ? asked : (/^ja\b/.test(self.navigator.language) ? 'ja' : 'en');
  const [title, text] = CANNOT_START[lang];
  const page = `<!doctype html><html lang="${lang}"><head><meta charset="utf-8">` +
    '<meta name="viewport" content="width=device-width, initial-scale=1">' +
    `<title>${title}</title><style>body{margin:0;min-height:100vh;display:flex;flex-direction:column;` +
    'align-items:center;justify-content:center;background:#eaf4ff;color:#4b3a2e;font:18px sans-serif;' +
    'text-align:center;padding:0 24px;box-sizing:border-box}h1{font-size:22px}</style></head>' +
    `<body><h1 id="offline">${title}</h1><p>${text}</p></body></html>`;
  return new Response(page, {
    status: 503,
    headers: { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': "default-src 'none'; style-src 'unsafe-inline'" },
  });
}
