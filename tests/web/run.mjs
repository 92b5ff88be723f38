// Plays the browser build in headless Chromium as a phone would: a touch screen of 844x390 CSS
// pixels at device pixel ratio 3, held in landscape. It taps through the first launch into a
// fight, checks the attack button changes what is drawn, that progress survives a reload and that
// the page starts with the network off after one visit, then reports the page's own frame timing
// and the download size. Screenshots go to --shots (printed at the start).
//
//   node tests/web/run.mjs --site build/web/site --shots build/web/shots [--chromium PATH]
import {mkdir, mkdtemp, rm, writeFile} from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import {parseArgs} from "node:util";

import puppeteer from "puppeteer-core";

import {measureDownload} from "./download.mjs";
import {readPrecache} from "./precache.mjs";
import {changedShare, grabPixels} from "./pixels.mjs";
import {serve} from "./server.mjs";

const PHONE = {
    viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
               isLandscape: true},
    userAgent: "Mozilla/5.0 (Linux; Android 14; K) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/126.0 Mobile Safari/537.36",
};
const HOME_PANELS = ["HomePanel", "DailyRewardPanel"];
// The key the game writes when the tutorial is done or skipped; it decides the next start.
const FIRST_LAUNCH_KEY = "IS_FIRST_TIME_PLAY";
const STALE_CACHE = "clashline-0000000000000000";

const {values: args} = parseArgs({
    options: {
        site: {type: "string", default: "build/web/site"},
        shots: {type: "string", default: "build/web/shots"},
        chromium: {type: "string", default: process.env.CHROMIUM ?? "/usr/bin/chromium"},
        "bench-seconds": {type: "string", default: "5"},
    },
});

class StepFailure extends Error {}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let page;
let cdp;
const consoleLines = [];
const report = {};
let passed = 0;

async function step(name, body) {
    process.stdout.write(`-- ${name}\n`);
    try {
        const result = await body();
        passed++;
        return result;
    } catch (error) {
        throw new StepFailure(`step "${name}" failed: ${error.message}`, {cause: error});
    }
}

async function openPanels() {
    return page.evaluate(() => window.clashline ? window.clashline.openPanels() : []);
}

// Waits until `probe` (run in the page with `arg`) returns a truthy value, and returns it.
async function waitInPage(what, probe, arg, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const value = await page.evaluate(probe, arg).catch(() => null);
        if (value)
            return value;
        if (Date.now() > deadline) {
            throw new Error(`${what} did not happen within ${seconds} s ` +
                            `(open panels: ${JSON.stringify(await openPanels().catch(() => []))})`);
        }
        await sleep(100);
    }
}

async function waitReady(seconds = 60) {
    await waitInPage("the first frame", () => window.clashlineReady === true && !!window.clashline,
                     null, seconds);
}

// One of `names` open; returns which.
async function waitPanel(names, seconds = 30) {
    return waitInPage(`one of the panels ${names.join("|")} opening`,
                      (wanted) => window.clashline.openPanels().find((p) => wanted.includes(p)),
                      names, seconds);
}

async function waitElement(panel, element, seconds = 10) {
    return waitInPage(`${panel} ${element} showing`, ([p, e]) => {
        const r = window.clashline.elementRect(p, e);
        return r && r.w > 0 && r.h > 0 ? r : null;
    }, [panel, element], seconds);
}

// A finger's tap at the element's centre: real touch events, as a phone's screen sends them.
async function tap(panel, element) {
    const r = await waitElement(panel, element);
    const x = r.x + r.w / 2;
    const y = r.y + r.h / 2;
    const {width, height} = PHONE.viewport;
    if (x < 0 || y < 0 || x > width || y > height)
        throw new Error(`${panel} ${element} has its centre off the screen at (${x}, ${y})`);
    const point = {x, y, id: 1, radiusX: 8, radiusY: 8, force: 1};
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
    await sleep(70);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
}

// Taps until `done` holds: a panel still running its opening animation ignores a tap. A tap
// that a slow frame took late leaves the element gone, so it is not tapped again.
async function tapUntil(panel, element, what, done, arg, tries = 4) {
    for (let attempt = 1;; attempt++) {
        await tap(panel, element);
        const result = await waitInPage(what, done, arg, 3).catch((error) => error);
        if (!(result instanceof Error))
            return result;
        if (attempt === tries)
            throw new Error(`tapping ${panel} ${element} ${tries} times: ${result.message}`);
        const still = await page.evaluate(([p, e]) => !!window.clashline.elementRect(p, e),
                                          [panel, element]);
        if (!still)
            return waitInPage(what, done, arg, 10);
    }
}

async function screenshot(name) {
    const file = path.join(args.shots, name);
    await page.screenshot({path: file});
    console.log(`   ${file} (open: ${(await openPanels().catch(() => [])).join(", ")})`);
    return file;
}

// The service worker's registration and the caches, for a failure's message.
async function workerState() {
    return page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const state = (w) => (w ? w.state : "none");
        return `worker installing ${state(r && r.installing)}, waiting ${
            state(r && r.waiting)}, active ${state(r && r.active)}; caches ${
            (await caches.keys()).join(", ")}`;
    }).catch((e) => `worker state unknown (${e.message})`);
}

async function frameStats() {
    return page.evaluate(() => window.clashline.stats());
}

// The player's half of the stage, where a punch shows; the attack button is on the other half.
const PLAYER_SIDE = {x: 0, y: 90, width: 422, height: 300};

// Compares the player's side 250 ms apart without a touch and across a tap of the attack button:
// the tap must change clearly more than the idle fight does (the clock, breathing, the camera).
// An opponent walking in can make the idle change large, so a few tries are allowed.
async function attackChangesFrame(tries = 3) {
    const trials = [];
    for (let attempt = 0; attempt < tries; attempt++) {
        const quiet = await grabPixels(page, PLAYER_SIDE);
        await sleep(250);
        const before = await grabPixels(page, PLAYER_SIDE);
        await tap("GamePlay/GamePlayUI", "attackButton");
        await sleep(250);
        const after = await grabPixels(page, PLAYER_SIDE);
        const trial = {idle: changedShare(quiet, before), attack: changedShare(before, after)};
        trials.push(trial);
        if (trial.attack > Math.max(2 * trial.idle, 0.01))
            return trial;
        await sleep(1000);
    }
    throw new Error(`the attack changed no more of the player's side than standing still does ` +
                    `(changed share, idle vs attack: ${
                        trials.map((t) => `${t.idle.toFixed(3)} vs ${t.attack.toFixed(3)}`)
                            .join(", ")})`);
}

// Records every animation frame for `seconds`: the game's own cost of each frame it drew (from
// its stats) and the time between frames the browser showed.
async function recordFrames(seconds) {
    const samples = await page.evaluate(async (ms) => {
        const out = [];
        const end = performance.now() + ms;
        await new Promise((done) => {
            const sample = (now) => {
                const s = window.clashline.stats();
                out.push([now, s.frames, s.lastFrameMs]);
                if (now < end)
                    requestAnimationFrame(sample);
                else
                    done();
            };
            requestAnimationFrame(sample);
        });
        return out;
    }, seconds * 1000);
    const costs = [];
    const gaps = [];
    for (let i = 1; i < samples.length; i++) {
        gaps.push(samples[i][0] - samples[i - 1][0]);
        if (samples[i][1] !== samples[i - 1][1])
            costs.push(samples[i][2]);
    }
    const first = samples[0];
    const last = samples[samples.length - 1];
    const elapsed = (last[0] - first[0]) / 1000;
    return {
        frames: last[1] - first[1],
        seconds: elapsed,
        perSecond: (last[1] - first[1]) / elapsed,
        costMs: summary(costs),
        intervalMs: summary(gaps),
    };
}

function summary(values) {
    if (!values.length)
        return null;
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return {mean: values.reduce((a, b) => a + b, 0) / values.length, p50: at(0.5), p95: at(0.95),
            max: sorted[sorted.length - 1]};
}

async function launch(profileDir) {
    const browser = await puppeteer.launch({
        executablePath: args.chromium,
        headless: true,
        userDataDir: profileDir,
        args: [
            // Chromium refuses its sandbox to root, which CI and containers run as.
            ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
            "--enable-unsafe-swiftshader",  // WebGL on machines without a GPU
            "--autoplay-policy=no-user-gesture-required",
        ],
    });
    // The service worker's own messages, for a failure's report.
    browser.on("targetcreated", async (target) => {
        if (target.type() !== "service_worker")
            return;
        const worker = await target.worker().catch(() => null);
        worker?.on("console", (m) => consoleLines.push(`worker console.${m.type()}: ${m.text()}`));
    });
    page = await browser.newPage();
    await page.emulate(PHONE);
    cdp = await page.createCDPSession();
    page.on("console", (m) => consoleLines.push(`console.${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
    return browser;
}

async function main() {
    const benchSeconds = Number(args["bench-seconds"]);
    await mkdir(args.shots, {recursive: true});
    console.log(`web test: site ${path.resolve(args.site)}, screenshots in ${path.resolve(args.shots)}`);
    const server = await serve(args.site);
    const profileDir = await mkdtemp(path.join(os.tmpdir(), "clashline-chromium-"));
    let browser;
    let serverOpen = true;
    try {
        browser = await launch(profileDir);

        await step("first launch: the page loads and draws its first frame", async () => {
            // An earlier build's cache, which the service worker must drop when it takes over.
            await page.goto(`${server.url}manifest.webmanifest`, {timeout: 60000});
            await page.evaluate(async (name) => {
                const cache = await caches.open(name);
                await cache.put("index.html", new Response("an earlier build"));
            }, STALE_CACHE);
            await page.goto(server.url, {waitUntil: "load", timeout: 60000});
            await waitReady();
            report.firstLoad = await frameStats();
        });

        await step("first launch: the tutorial match opens", async () => {
            await waitPanel(["GamePlay/TutorialPopup"]);
            await waitElement("GamePlay/TutorialPopup", "skipButton");
            await sleep(1500);
            await screenshot("01-tutorial.png");
        });

        await step("taps skip the tutorial into the first fight", async () => {
            await tapUntil("GamePlay/TutorialPopup", "skipButton", "the skip question opening",
                           () => window.clashline.openPanels().includes("YesOrNoPopup"));
            await sleep(600);
            await screenshot("02-skip-question.png");
            await tapUntil("YesOrNoPopup", "yesButton", "the skip question closing",
                           () => !window.clashline.openPanels().includes("YesOrNoPopup"));
            await waitPanel(["GamePlay/GamePlayUI"], 30);
            // The first story level opens with a lesson card over the fight; a tap sends it away.
            await waitElement("GamePlay/GamePlayUI", "instructionController", 20);
            await sleep(500);
            await screenshot("03-instruction.png");
            await tapUntil("GamePlay/GamePlayUI", "instructionController", "the lesson card closing",
                           () => !window.clashline.elementRect("GamePlay/GamePlayUI",
                                                              "instructionController"));
            await waitElement("GamePlay/GamePlayUI", "attackButton");
        });

        await step("tapping attack changes the frame", async () => {
            await sleep(1000);
            report.attack = await attackChangesFrame();
            await screenshot("04-attack.png");
        });

        await step(`benchmark: ${benchSeconds} s of the fight`, async () => {
            report.fight = await recordFrames(benchSeconds);
            await screenshot("05-fight.png");
            if (report.fight.frames <= 0)
                throw new Error("no frame was drawn in the fight");
        });

        await step("a saved value survives a reload", async () => {
            const saved = await page.evaluate((k) => window.clashline.savedValue(k), FIRST_LAUNCH_KEY);
            if (saved === null || saved === undefined)
                throw new Error(`skipping the tutorial saved no ${FIRST_LAUNCH_KEY}`);
            await page.reload({waitUntil: "load", timeout: 60000});
            await waitReady();
            report.reload = await frameStats();
            const kept = await page.evaluate((k) => window.clashline.savedValue(k), FIRST_LAUNCH_KEY);
            if (JSON.stringify(kept) !== JSON.stringify(saved)) {
                throw new Error(`${FIRST_LAUNCH_KEY} was ${JSON.stringify(saved)} before the ` +
                                `reload and ${JSON.stringify(kept)} after it`);
            }
            // A kept value also means no tutorial: the game starts at home.
            await waitPanel(HOME_PANELS, 30);
            await sleep(6000);  // the splash and the start-up card give way
            await screenshot("06-home-after-reload.png");
        });

        await step("the page is installable and its service worker holds every file", async () => {
            const {errors} = await cdp.send("Page.getAppManifest");
            if (errors.length)
                throw new Error(`the manifest has errors: ${JSON.stringify(errors)}`);
            const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
            if (installabilityErrors.length) {
                throw new Error(`not installable: ${
                    installabilityErrors.map((e) => e.errorId).join(", ")}`);
            }
            const {version, files} = await readPrecache(args.site);
            const held = await waitInPage("the service worker caching the site", async (want) => {
                const registration = await navigator.serviceWorker.ready;
                if (!registration.active || !navigator.serviceWorker.controller)
                    return null;
                const cache = `clashline-${want.version}`;
                if (!(await caches.has(cache)))
                    return null;
                const open = await caches.open(cache);
                const absent = [];
                for (const name of want.files) {
                    if (!(await open.match(name)))
                        absent.push(name);
                }
                const keys = await caches.keys();
                return keys.length === 1 || Date.now() > want.until ? {absent, caches: keys} : null;
            }, {version, files, until: Date.now() + 30000}, 60);
            if (held.absent.length)
                throw new Error(`not in the cache: ${held.absent.join(", ")}; ${await workerState()}`);
            if (held.caches.length !== 1) {
                throw new Error(`more than this build's cache (${STALE_CACHE} was there before ` +
                                `the first visit): ${held.caches.join(", ")}`);
            }
            report.precache = {version, files: files.length};
        });

        await step("with the network off, the page still starts", async () => {
            await server.close();
            serverOpen = false;
            await page.setOfflineMode(true);
            await page.reload({waitUntil: "load", timeout: 60000});
            if (!(await page.$("#canvas")))
                throw new Error("the browser shows its own offline page instead of the game");
            await waitReady();
            report.offline = await frameStats();
            await waitPanel(HOME_PANELS, 30);
            await sleep(6000);
            await screenshot("07-home-offline.png");
        });
    } catch (error) {
        console.error(`\nweb test: ${error.message}`);
        if (page)
            await screenshot("failed.png").then((f) => console.error(`screen at the failure: ${f}`),
                                                 () => {});
        if (consoleLines.length)
            console.error(`the page's last messages:\n  ${consoleLines.slice(-25).join("\n  ")}`);
        console.log(`web: ${passed} passed, 1 failed`);
        process.exitCode = 1;
    } finally {
        if (browser)
            await browser.close();
        if (serverOpen)
            await server.close();
        await rm(profileDir, {recursive: true, force: true});
    }
    report.download = await measureDownload(args.site);
    await writeFile(path.join(args.shots, "report.json"), JSON.stringify(report, null, 2) + "\n");
    printReport();
    if (!process.exitCode)
        console.log(`web: ${passed} passed, 0 failed`);
}

function printReport() {
    const ms = (v) => (typeof v === "number" ? `${v.toFixed(2)} ms` : "-");
    const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
    const lines = ["", "Browser benchmarks (headless Chromium, phone 844x390 @3x)",
                   "| figure | value | target |", "|---|---|---|"];
    if (report.fight && report.fight.costMs) {
        const {costMs, intervalMs, frames, seconds, perSecond} = report.fight;
        lines.push(`| frame cost in the fight (the game's own timing), mean / p50 / p95 / max | ${
            ms(costMs.mean)} / ${ms(costMs.p50)} / ${ms(costMs.p95)} / ${ms(costMs.max)} | under 8 ms |`);
        lines.push(`| time between frames shown, mean / p95 | ${ms(intervalMs.mean)} / ${
            ms(intervalMs.p95)} | |`);
        lines.push(`| frames drawn | ${frames} in ${seconds.toFixed(1)} s (${perSecond.toFixed(1)} a second) | |`);
    }
    for (const [label, key] of [["first frame, first visit", "firstLoad"],
                                ["first frame, reload", "reload"],
                                ["first frame, offline", "offline"]]) {
        if (report[key])
            lines.push(`| ${label} | ${ms(report[key].firstFrameMs)} | under 1 s |`);
    }
    const d = report.download;
    if (d) {
        for (const f of d.files)
            lines.push(`| ${f.name} | ${mb(f.raw)} raw, ${mb(f.gzip)} gzip, ${mb(f.brotli)} brotli | |`);
        lines.push(`| download (wasm + data + js) | ${mb(d.total.raw)} raw, ${mb(d.total.gzip)} gzip, ${
            mb(d.total.brotli)} brotli | under 6 MB compressed |`);
    }
    console.log(lines.join("\n"));
}

await main();
