// The page's service worker: keeps this build's files so that the game starts and plays offline after
// one visit. site.mjs writes BUILD (a hash of the files) and FILES above this line, so every new build
// is a new worker: it fetches the new files into a cache of its own, takes over, and drops the old
// build's cache; a page still running the old build has everything it needs in memory already.
/* global BUILD, FILES */
const CACHE = "molaroo-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated copies: the HTTP cache may hold an older build under the same names, or (on the
    // first visit) the very files the page just loaded, which then cost a 304 each.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("molaroo-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself under any of its addresses ("./", "./index.html", "./?x").
    const key = request.mode === "navigate" ? "./" : request;
    const hit = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
    if (hit) return hit;
    try {
      return await fetch(request);
    } catch (e) {
      const page = request.mode === "navigate" && (await cache.match("./"));
      if (page) return page;
      throw e;
    }
  })());
});
