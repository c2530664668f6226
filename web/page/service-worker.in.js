// Keeps the site's files so that the game plays offline after the first
// visit. What START and the duel window need is fetched at install; each
// piece of music is kept as it is first played (and the onlookers' page as
// it is first opened), so a first visit does not download every piece.
// Offline, a piece never heard is silent, as a missing one is on the
// desktop. The lists, the digests and the version are written by the build.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// Kept once fetched, under their digests: a new version keeps the pieces
// already heard that did not change.
const LATER = @LATER@;
const KEPT = 'kolmar5-kept';

const scope = () => new URL(self.registration.scope);
const keptKey = (file) => new URL(`${file}?${LATER[file]}`, scope()).href;

// Past the browser's HTTP cache: a server that says nothing of caching
// would otherwise leave the old files of a new version in its copy.
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSION)
    .then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  const current = new Set(Object.keys(LATER).map(keptKey));
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION && k !== KEPT).map((k) => caches.delete(k))))
    .then(() => caches.open(KEPT))
    .then((c) => c.keys().then((rs) => Promise.all(rs.filter((r) => !current.has(r.url)).map((r) => c.delete(r)))))
    .then(() => self.clients.claim()));
});

// A file kept later: from its cache, else from the network and kept.
// Offline, a script not kept is an empty one: the page hears nothing, as
// from a missing piece, and reports no failure.
function later(file) {
  return caches.open(KEPT).then((c) => c.match(keptKey(file)).then((hit) => hit
    || fetch(new URL(file, scope()).href, { cache: 'no-cache' }).then((r) => {
      if (r.ok) c.put(keptKey(file), r.clone());
      return r;
    }, (e) => {
      if (file.endsWith('.js')) return new Response('', { headers: { 'content-type': 'text/javascript' } });
      throw e;
    })));
}

// A file of the site by its address, or null.
function fileOf(address) {
  const url = new URL(address, scope());
  return url.origin === scope().origin && url.pathname.startsWith(scope().pathname)
    ? decodeURIComponent(url.pathname.slice(scope().pathname.length)) : null;
}

// The site's own files from the cache, anything else as the network has it.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const file = fileOf(e.request.url);
  if (file && Object.hasOwn(LATER, file)) {
    e.respondWith(later(file));
    return;
  }
  e.respondWith(caches.open(VERSION)
    .then((c) => c.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request))));
});

// The files a page fetched before this worker had it in hand (the first
// visit's music): kept as well.
self.addEventListener('message', (e) => {
  const files = ((e.data && e.data.keep) || []).map(fileOf).filter((f) => f && Object.hasOwn(LATER, f));
  e.waitUntil(Promise.all(files.map((f) => later(f).catch(() => null))));
});
