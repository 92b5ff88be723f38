// The offline start: keeps every file of the site in one cache named after the build, answers
// from it first, and drops the caches of earlier builds once this one has taken over.
// precache.js, written by the build, sets self.CLASHLINE_PRECACHE = {version, files}; a new build
// changes it, which makes the browser install this worker afresh.
importScripts("precache.js");

const PREFIX = "clashline-";
const CACHE = PREFIX + self.CLASHLINE_PRECACHE.version;
const FILES = self.CLASHLINE_PRECACHE.files;

// WebAssembly.instantiateStreaming refuses any other type; a server that labels the module
// wrongly must not leave the cached copy unusable offline.
async function withWasmType(response) {
    if (response.headers.get("Content-Type") === "application/wasm")
        return response;
    const headers = new Headers(response.headers);
    headers.set("Content-Type", "application/wasm");
    return new Response(await response.blob(), {status: response.status, headers});
}

async function precache() {
    const cache = await caches.open(CACHE);
    // All or nothing: a half-filled cache would start the page offline with a file missing, so
    // any failure rejects the install and the previous build keeps serving.
    await Promise.all(FILES.map(async (file) => {
        const response = await fetch(new Request(file, {cache: "reload"}));
        if (!response.ok)
            throw new Error(`precache: ${file} answered ${response.status}`);
        await cache.put(file, file.endsWith(".wasm") ? await withWasmType(response) : response);
    }));
}

// Taking over first retires the previous worker, which still holds its cache open; the browser
// may hold back deleting a cache until nothing has it open.
async function takeOver() {
    await self.clients.claim();
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
                          .map((n) => caches.delete(n)));
}

async function answer(request) {
    const cache = await caches.open(CACHE);
    // The page itself is asked for by several addresses ("./", "index.html?from=home").
    const cached = request.mode === "navigate"
        ? await cache.match("index.html")
        : await cache.match(request, {ignoreSearch: true});
    return cached || fetch(request);
}

self.addEventListener("install", (event) => {
    // The page loads every file at its start, so taking over at once cannot mix two builds in
    // one running page.
    event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(takeOver()));

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(answer(request));
});
