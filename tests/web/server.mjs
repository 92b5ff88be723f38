// A small static file server for the browser tests: serves one folder on a loopback port with
// the types a browser insists on (the wasm module streams only as application/wasm).
import {createReadStream} from "node:fs";
import {stat} from "node:fs/promises";
import http from "node:http";
import path from "node:path";

export const MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
};

// The file a request names inside `root`, or null when the path leaves it or cannot be read.
export function resolveInside(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
    } catch {
        return null;
    }
    if (decoded.includes("\0"))
        return null;
    const file = path.resolve(root, "." + path.posix.normalize("/" + decoded));
    const base = path.resolve(root);
    if (file !== base && !file.startsWith(base + path.sep))
        return null;
    return decoded.endsWith("/") ? path.join(file, "index.html") : file;
}

// Starts serving `root` on 127.0.0.1 (a free port unless one is given). Resolves to
// {url, close()}.
export function serve(root, {port = 0} = {}) {
    const server = http.createServer(async (req, res) => {
        const file = req.method === "GET" || req.method === "HEAD" ? resolveInside(root, req.url)
                                                                    : null;
        let info = null;
        if (file) {
            try {
                info = await stat(file);
            } catch {
                info = null;
            }
        }
        if (!info || !info.isFile()) {
            res.writeHead(file ? 404 : 400, {"Content-Type": "text/plain"});
            res.end(file ? "not found\n" : "bad request\n");
            return;
        }
        res.writeHead(200, {
            "Content-Type": MIME_TYPES[path.extname(file).toLowerCase()] ?? "application/octet-stream",
            "Content-Length": info.size,
            // Always revalidated, so what the page gets offline is the service worker's doing.
            "Cache-Control": "no-cache",
        });
        if (req.method === "HEAD") {
            res.end();
            return;
        }
        createReadStream(file).pipe(res);
    });
    // A connection the browser opened ahead and never used is dropped after a few seconds, not
    // Node's minute, so it cannot hold one of the browser's six connections to the host that long.
    server.headersTimeout = 5000;
    server.keepAliveTimeout = 2000;
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => {
            const {port: bound} = server.address();
            resolve({
                url: `http://127.0.0.1:${bound}/`,
                close: () => new Promise((done) => {
                    server.closeAllConnections();
                    server.close(() => done());
                }),
            });
        });
    });
}
