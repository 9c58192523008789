// The offline copy: every file of the game is cached at install; requests are answered from the cache first,
// so the game starts without a network. The cache's name carries the build (web.sh fills it in), so a new
// build installs beside the old one and the old cache is deleted when it takes over.
'use strict';
const CACHE = 'driftgarage-@BUILD@';
const FILES = ['./', 'index.html', 'driftgarage.js', 'driftgarage.wasm', 'driftgarage.data', 'manifest.webmanifest',
               'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('driftgarage-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
