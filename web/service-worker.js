// SPDX-License-Identifier: Zlib
// Keeps Krummbolt's page playable without the network: at install it copies every file
// of the page into a cache named after their content, and from then on answers the
// page's requests from that cache. A new build has another name, so its worker fetches
// the new files afresh; once the page hands over to it, the old copy is deleted.
// The build fills in the hash of the files and their list.
"use strict";

const cachePrefix = `krummbolt ${self.registration.scope} `;
const cacheName = cachePrefix + "@PAGE_HASH@";
const pageFiles = ["./", @PAGE_FILES@];

self.addEventListener("install", (event) => {
  // "no-cache": the HTTP cache may hold an older build's file, which must not be kept
  // under this build's name.
  const fresh = pageFiles.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(fresh)));
});

// The page asks a waiting worker to take over once it has loaded all it needs.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  const older = (name) => name.startsWith(cachePrefix) && name !== cacheName;
  event.waitUntil(caches.keys().then((names) => Promise.all(names.filter(older).map((name) => caches.delete(name)))));
});

// The kept copy first; the network for anything else (and when the copy is gone).
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
