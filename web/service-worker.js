// SPDX-License-Identifier: Zlib
// Keeps Krummbolt's page playable without the network, one build at a time: at install
// it copies every file of its build into a cache named after the build, and from then
// on answers the page's requests from the kept copies. The game's files of a build lie
// in a folder named after it (builds/ID/), and the page names its build's folder, so a
// page loads its script and its data from the one build it came from, whichever
// worker answers. A start is answered with the page of the newest build kept whole;
// an older build's copy is deleted once every open page has all it needs in memory.
// The build fills in its id and the list of its files.
"use strict";

const cachePrefix = `krummbolt ${self.registration.scope} `;
const build = "@BUILD_ID@";
const cacheName = cachePrefix + build;
const pageFiles = ["./", "index.html", @PAGE_FILES@];
// Written last into a build's cache: the build is kept whole, since that time.
const keptMark = `builds/${build}/kept`;
// A start waits this long for a newer build that is being fetched.
const newerBuildWait = 5000;

// The pages that hold all of their build's files in memory (by client id): until each
// open page is among them, no build's copy is deleted.
const loadedPages = new Set();

self.addEventListener("install", (event) => event.waitUntil(keepBuild()));

// Fetches every file of this build and keeps it, the mark last. Fails, keeping
// nothing, when a file is missing or the page names another build (a newer one was
// deployed in the middle).
async function keepBuild() {
  const cache = await caches.open(cacheName);
  const keptBefore = await cache.match(keptMark);
  try {
    await Promise.all(pageFiles.map((file) => keepFile(cache, file)));
    await cache.put(keptMark, new Response(String(Date.now())));
  } catch (error) {
    if (!keptBefore) await caches.delete(cacheName);
    throw error;
  }
}

// Fetches one file of this build into the cache ("no-cache": the HTTP cache may hold
// an older build's page). Each is kept as it comes, so that no download waits for
// another's connection.
async function keepFile(cache, file) {
  const response = await fetch(new Request(file, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  if (file === "./" && !(await response.clone().text()).includes(`<meta name="krummbolt-build" content="${build}">`))
    throw new Error(`the server's page is not of build ${build}`);
  await cache.put(file, response);
}

// The page asks a waiting worker to take over once it has loaded all it needs, and
// tells the worker that answers for it when it has.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
  if (event.data === "loaded" && event.source) {
    loadedPages.add(event.source.id);
    event.waitUntil(deleteUnused());
  }
});

self.addEventListener("activate", (event) => event.waitUntil(deleteUnused()));

// The caches of this page's builds, each with the time it was kept whole (0 while
// it is being filled).
async function keptBuilds() {
  const names = (await caches.keys()).filter((name) => name.startsWith(cachePrefix));
  return Promise.all(names.map(async (name) => {
    const mark = await (await caches.open(name)).match(`builds/${name.slice(cachePrefix.length)}/kept`);
    return { name, kept: mark ? Number(await mark.text()) : 0 };
  }));
}

// The cache of the newest build kept whole, or undefined.
async function newestBuild() {
  const whole = (await keptBuilds()).filter((cache) => cache.kept > 0);
  whole.sort((a, b) => b.kept - a.kept);
  return whole[0]?.name;
}

// Deletes every build's copy but the newest once no open page may still load files
// from one: each has told that it has all it needs. A copy still being filled is left
// to its worker, and one left half filled is deleted when no worker fills it.
async function deleteUnused() {
  const pages = await self.clients.matchAll({ type: "window" });
  if (pages.some((page) => !loadedPages.has(page.id))) return;
  const newest = await newestBuild();
  const filling = self.registration.installing !== null;
  const unused = (await keptBuilds()).filter(({ name, kept }) => name !== newest && (kept > 0 || !filling));
  await Promise.all(unused.map(({ name }) => caches.delete(name)));
}

// Resolves once that worker is installed or has failed, or after milliseconds.
function settled(worker, milliseconds) {
  return new Promise((resolve) => {
    const check = () => worker.state !== "installing" && resolve();
    worker.addEventListener("statechange", check);
    setTimeout(resolve, milliseconds);
    check();
  });
}

// A start gets the page of the newest build kept whole (after waiting a little for one
// being fetched), or the network's when none is kept.
async function startPage(request) {
  const newer = self.registration.installing;
  if (newer) await settled(newer, newerBuildWait);
  const newest = await newestBuild();
  const kept = newest && await (await caches.open(newest)).match(request, { ignoreSearch: true });
  return kept || fetch(request);
}

// Any other file from the newest build's copy, or any build's (the game's files are
// named by their build), or the network.
async function keptFile(request) {
  const newest = await newestBuild();
  const kept = (newest && await (await caches.open(newest)).match(request, { ignoreSearch: true })) ||
               await caches.match(request, { ignoreSearch: true });
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(event.request.mode === "navigate" ? startPage(event.request) : keptFile(event.request));
});
