// Reelmatch's service worker: keeps this build's files in a cache named after
// the build, serves them from there first, so a second visit starts with no
// network, and drops the caches of older builds once this one takes over.
"use strict";
const VERSION = "__VERSION__";
const CACHE = "reelmatch-" + VERSION;
// The build's files (the build fills in the icons it has); the game's own
// files carry "?v=<version>".
const SHELL = ["./", "manifest.webmanifest"];
const VERSIONED = ["reelmatch.js", "reelmatch.wasm", "reelmatch.data", "reelmatch.data.js",
                   "reelmatch-title.data", "reelmatch-title.data.js", "reelmatch-more.data", "reelmatch-more.data.js"];

self.addEventListener("install", (event) => {
  // The versioned files never change under their name: the copies the page
  // has just loaded (the browser's HTTP cache) serve, so nothing is
  // downloaded twice. The shell is checked with the server.
  const requests = SHELL.map((u) => new Request(u, {cache: "no-cache"}))
    .concat(VERSIONED.map((f) => new Request(f + "?v=" + VERSION)));
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(requests))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("reelmatch-") && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  // The page itself, whatever its options ("?seed=3&autoplay=1"), is the cached page.
  const navigation = req.mode === "navigate";
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(navigation ? "./" : req);
    if (hit) return hit;
    // Not cached: the network (with no network this fails, as it would without us).
    const res = await fetch(req);
    if (res.ok && !navigation && new URL(req.url).searchParams.get("v") === VERSION) cache.put(req, res.clone());
    return res;
  })());
});
