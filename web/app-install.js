// Registers the service worker that lets the game start without a network after one visit.
// A browser without one, or a page not served over https or from loopback, simply plays online.
if ("serviceWorker" in navigator) {
    addEventListener("load", () => {
        // Past the HTTP cache: a new build's file list must reach the browser at its next visit.
        navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).catch(
            (error) => console.warn("Clashline: no offline start:", error.message));
    });
}
