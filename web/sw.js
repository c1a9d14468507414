'use strict';
// Keeps the site's files so the game loads without a network. Network first: online, a reload
// always gets the current build whole (the browser's own cache revalidates, so unchanged files
// cost a round trip, not a download) and the copies here follow it; offline, the last complete
// copies answer. Bump the name when what is kept here changes shape.
const CACHE = 'busgame-site-1';
const SHELL = [
  './', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('busgame-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(networkFirst(event));
});

// Test URLs carry parameters (?args=..., ?script=...); one copy per file serves them all.
function withoutQuery(url) {
  const u = new URL(url);
  u.search = '';
  return u.href;
}

// The copy is stored while the page reads the response, so its progress bar keeps moving.
async function networkFirst(event) {
  const request = event.request;
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.status === 200) event.waitUntil(cache.put(withoutQuery(request.url), response.clone()));
    return response;
  } catch (err) {
    const kept = await cache.match(withoutQuery(request.url));
    if (kept) return kept;
    throw err;
  }
}
