// Reads the build's precache list (precache.js, beside the service worker) without running it.
import {readFile} from "node:fs/promises";
import path from "node:path";

export async function readPrecache(site) {
    const text = await readFile(path.join(site, "precache.js"), "utf8");
    const match = text.match(/self\.CLASHLINE_PRECACHE = (\{[\s\S]*\});/);
    if (!match)
        throw new Error(`${site}/precache.js does not set self.CLASHLINE_PRECACHE`);
    const list = JSON.parse(match[1]);
    if (typeof list.version !== "string" || !Array.isArray(list.files))
        throw new Error(`${site}/precache.js has no version or no file list`);
    return list;
}
