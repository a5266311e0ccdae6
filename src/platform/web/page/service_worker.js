// The page's service worker: it keeps this build's files in a cache of their own, so that the
// game starts without the network after one visit. Its version is a digest of those files, so
// a new build served makes a new worker, which replaces this one and its cache.
"use strict";

const version = "@BRICKSHOT_PAGE_VERSION@";
const files = @BRICKSHOT_PAGE_FILES@;
const cacheName = "brickshot-" + version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Revalidated: the files the page has just loaded come from the browser's HTTP cache
    // for the price of a 304 each.
    await cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("brickshot-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page's address carries its launch options in the query: every navigation is the page.
    const key = request.mode === "navigate" ? new URL("index.html", self.registration.scope).href : request;
    return (await cache.match(key, { ignoreSearch: true })) ?? fetch(request);
  })());
});
