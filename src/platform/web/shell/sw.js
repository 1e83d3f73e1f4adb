// The page's service worker: keeps this build's files so that the game starts with no
// network. The build writes its file list and a hash of them below; a new build is a new
// worker with a new cache, which replaces the old one as soon as it is installed.
'use strict';
const CACHE = 'tangrelle-__VERSION__';
const FILES = __FILES__;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tangrelle-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// This build's files from the cache (the page with its address's parameters is the same
// page); anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((c) => c.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
