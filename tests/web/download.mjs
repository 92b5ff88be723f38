// What a first visit downloads: the module, its data and its loader, raw and as a server would
// send them compressed (gzip at level 9, brotli at quality 11).
import {readFile} from "node:fs/promises";
import path from "node:path";
import zlib from "node:zlib";

export const DOWNLOAD_FILES = ["clashline.wasm", "clashline.data", "clashline.js"];

export async function measureDownload(site, names = DOWNLOAD_FILES) {
    const files = [];
    for (const name of names) {
        let bytes;
        try {
            bytes = await readFile(path.join(site, name));
        } catch {
            continue;  // a build without data files, say
        }
        files.push({
            name,
            raw: bytes.length,
            gzip: zlib.gzipSync(bytes, {level: 9}).length,
            brotli: zlib.brotliCompressSync(bytes, {
                params: {
                    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
                },
            }).length,
        });
    }
    const total = {raw: 0, gzip: 0, brotli: 0};
    for (const f of files) {
        total.raw += f.raw;
        total.gzip += f.gzip;
        total.brotli += f.brotli;
    }
    return {files, total};
}
