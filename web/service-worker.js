// Keeps one build of the game whole for offline and fast starts. The build (web/site_stamp.cmake) writes its
// version and the SHA-256 of every file of its set into this worker, so a new build is a new worker: the browser
// installs it beside the running one, and it stores the whole set in a cache of its own, each file checked against
// its hash (one that fails, or a download that breaks off, fails the install: the running build stays). It waits
// until every page of the old build is closed, so a start only ever runs one build's page, vaskor.js, .wasm and
// .data. Starts are answered from the cache alone: nothing is fetched again in the background.
'use strict';
const kBuild = '@VASKOR_BUILD@';
const kFiles = new Map([
@VASKOR_FILES@
]);
const kCachePrefix = 'vaskor-build-';
const kCache = kCachePrefix + kBuild;

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file as this build has it: from an earlier build's cache when it did not change there, else from the server
// (revalidated). A file of another build (the server was updated meanwhile) is refused.
async function fetchChecked(name, hash) {
  const url = new URL(name, self.registration.scope).href;
  const kept = await caches.match(url, { ignoreSearch: true });
  if (kept && (await sha256(kept.clone())) === hash) return kept;
  // A content-named file never changes: the copy the page's own start left in the HTTP cache is good.
  const response = await fetch(url, { cache: /^vaskor\.[0-9a-f]+\./.test(name) ? 'default' : 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  if ((await sha256(response.clone())) !== hash) throw new Error(`${name} is not this build's (the site changed)`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(kCache);  // a set begun by an install that did not finish
    const responses = await Promise.all(Array.from(kFiles, ([name, hash]) => fetchChecked(name, hash)));
    // Only a whole set goes into the cache, in one step.
    const cache = await caches.open(kCache);
    await Promise.all(Array.from(kFiles.keys(), (name, i) =>
      cache.put(new URL(name, self.registration.scope).href, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name)));
    await self.clients.claim();  // the first visit's page: its next requests come from this build
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'build' && event.ports[0]) event.ports[0].postMessage(kBuild);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  if (!kFiles.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const cached = await cache.match(new URL(name, scope).href);
    return cached || fetch(request);
  })());
});
