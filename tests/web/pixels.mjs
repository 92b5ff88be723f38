// What the screen shows, as pixels: a screenshot of the page (what the compositor really drew,
// whichever way the game puts its frame on the canvas) decoded by the browser itself.

// RGBA bytes of `region` ({x, y, width, height} in CSS pixels; the whole viewport by default),
// sampled at one pixel per CSS pixel.
export async function grabPixels(page, region) {
    const viewport = page.viewport();
    const clip = region ?? {x: 0, y: 0, width: viewport.width, height: viewport.height};
    const png = await page.screenshot({
        encoding: "base64",
        clip: {...clip, scale: 1 / (viewport.deviceScaleFactor || 1)},
    });
    const {width, height, data} = await page.evaluate(async (b64) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: "image/png"}));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
        return {width: image.width, height: image.height, data: Array.from(image.data)};
    }, png);
    return {width, height, data: Uint8Array.from(data)};
}

// The share (0..1) of pixels that differ between two grabs of the same size by more than
// `tolerance` in any channel; small enough changes (dithering, scaling) do not count.
export function changedShare(a, b, tolerance = 24) {
    if (a.width !== b.width || a.height !== b.height)
        throw new Error(`grabs of ${a.width}x${a.height} and ${b.width}x${b.height} cannot be compared`);
    let changed = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        if (Math.abs(a.data[i] - b.data[i]) > tolerance ||
            Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
            Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) {
            changed++;
        }
    }
    return changed / (a.width * a.height);
}
