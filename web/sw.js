// The offline cache: every file of the game is fetched from the network when there is one (so an
// update is never mixed with an older build) and from the cache when there is none. Pages get
// the cross-origin isolation headers the game's threads need, whatever the host sends.
"use strict";

const CACHE = "parking";

self.addEventListener("install", function (event) {
  const files = ["./", "index.html", "page.js", "parking.js", "parking.wasm", "parking.worker.js",
                 "parking.data", "manifest.webmanifest", "icons/parking-192.png",
                 "icons/parking-512.png", "remote/settings.txt", "remote/promotion.txt",
                 "remote/promotion.png"];
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return isolated(response);
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (cached) {
      return cached ? isolated(cached) : Response.error();
    });
  }));
});
