// The site's service worker: keeps this build's files in one cache, so the page opens offline after its first
// visit, reloads included. The build writes the version (a hash of the files) and the file list in here, so a
// new build is a new worker with a cache of its own, and the old cache goes whole once the new one is full.
'use strict';
const version = '@version@';
const files = '@files@'.split(' ');
// Caches belong to the origin, which other copies of the site may share under other paths.
const prefix = `tidalscope ${self.registration.scope} `;
const name = prefix + version;

self.addEventListener('install', (event) => {
  // past the browser's HTTP cache, which may still hold the files of an older build
  const requests = files.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(name).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (keys) => keys.filter((key) => key.startsWith(prefix) && key !== name);
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(old(keys).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The build's own files from its cache; anything else the host serves goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(name)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
