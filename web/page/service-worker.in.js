// Keeps every file of the site, so the game plays offline after the first
// visit. The list and the version are written by the build.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;

// Past the browser's HTTP cache: a server that says nothing of caching
// would otherwise leave the old files of a new version in its copy.
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSION)
    .then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache, anything else as the network has it.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(VERSION)
    .then((c) => c.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request))));
});
