// The offline cache. Each build's files go into a cache of their own, named by the build's
// version: a new build is fetched whole into its new cache while the old one keeps serving, and
// takes over only once no page of the old build is open, so a page never mixes two builds. The
// game's files come from the cache first (a start never waits for the network); the published
// remote folder, which changes between builds and is not in the build's list, comes from the
// network first, and from the last copy kept when there is none. Pages get the
// cross-origin isolation headers the game's threads need, whatever the host sends.
"use strict";

// The build's version and its files with a hash of their content, written in by the build.
const kBuild = {};
const kCache = "parking-" + kBuild.version;
const kRemote = "remote/";

function hashOf(body) {
  return crypto.subtle.digest("SHA-256", body).then(function (digest) {
    return Array.from(new Uint8Array(digest).slice(0, 8), function (byte) {
      return byte.toString(16).padStart(2, "0");
    }).join("");
  });
}

// One file of this build: the browser's own copy when it is this build's (the page has usually
// just loaded it, so nothing is downloaded twice), else the address with the hash in its query,
// which names that content alone. A host that serves another content (an upload half done) fails
// the install, and the build installed before stays.
function fetchOfBuild(name, hash) {
  const checked = function (response) {
    if (!response.ok) throw new Error(name + ": " + response.status);
    return response.clone().arrayBuffer().then(hashOf).then(function (got) { return got === hash ? response : null; });
  };
  return fetch(name, { cache: "no-cache" }).then(checked).then(function (response) {
    return response || fetch(name + "?v=" + hash, { cache: "reload" }).then(checked);
  }).then(function (response) {
    if (!response) throw new Error(name + " is not the content this build lists");
    return [name, response];
  });
}

self.addEventListener("install", function (event) {
  const fetchAll = Object.entries(kBuild.files).map(function ([name, hash]) { return fetchOfBuild(name, hash); });
  event.waitUntil(Promise.all(fetchAll).then(function (answers) {
    return caches.open(kCache).then(function (cache) {
      return Promise.all(answers.map(function ([name, response]) { return cache.put(name, response); }));
    });
  }));
});

self.addEventListener("activate", function (event) {
  const dropOld = caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith("parking") && name !== kCache; })
      .map(function (name) { return caches.delete(name); }));
  });
  event.waitUntil(dropOld.then(function () { return self.clients.claim(); }));
});

function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

function fromCache(request) {
  return caches.open(kCache).then(function (cache) { return cache.match(request, { ignoreSearch: true }); });
}

function cacheFirst(request) {
  return fromCache(request).then(function (cached) { return cached || fetch(request); });
}

function networkFirst(request) {
  return fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return fromCache(request).then(function (cached) { return cached || Response.error(); });
  });
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const inScope = url.href.startsWith(self.registration.scope);
  const remote = inScope && url.href.slice(self.registration.scope.length).startsWith(kRemote);
  event.respondWith((remote ? networkFirst(request) : cacheFirst(request)).then(isolated));
});
