// Plays the demo's page in Debian's chromium, headless, from a local server,
// and checks what the player gets:
//  - the first page's canvas equals the native headless frame of that moment;
//  - the page stays responsive (no task over 100 ms) while the game runs;
//  - a save file written by the engine is in the browser's storage after a
//    reload.
// node tests/web/page_test.mjs SITE_DIR NATIVE_FRAME.png
// Needs playwright-core (scripts/check-web installs it under build-web/tools).
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { launch, serve } from "./browser.mjs";

const [site, nativeFrame, toolsDir] = process.argv.slice(2);

const server = await serve(site);
const base = server.base;

let failures = 0;
const fail = (what) => { console.error("page_test: " + what); ++failures; };

const browser = await launch(toolsDir, ["--autoplay-policy=no-user-gesture-required"]);
try {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    page.on("pageerror", (e) => fail("page error: " + e.message));
    await page.addInitScript(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
            for (const e of list.getEntries()) window.longTasks.push(e.duration);
        }).observe({ type: "longtask", buffered: true });
    });
    const loadStart = Date.now();
    await page.goto(base + "index.html?seed=0");
    await page.waitForFunction(() => window.Module && Module.veskarView && Module.veskarView.presents > 0,
                               null, { timeout: 60000 });
    console.log(`page_test: first frame ${Date.now() - loadStart} ms after the load began`);
    // From here on the engine runs: loading the files and compiling are not counted.
    await page.evaluate(() => { window.longTasks = []; });

    // The first page: the engine's frame at the moment the native run shot.
    const nativeUrl = "data:image/png;base64," + (await readFile(nativeFrame)).toString("base64");
    const compare = () => page.evaluate(async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const scratch = document.createElement("canvas");
        scratch.width = 800;
        scratch.height = 600;
        const c = scratch.getContext("2d");
        c.drawImage(img, 0, 0);
        const want = c.getImageData(0, 0, 800, 600).data;
        const got = Module.veskarView.image.data;
        let differing = 0;
        for (let i = 0; i < want.length; i += 4)
            if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++differing;
        return differing;
    }, nativeUrl);
    let differing = -1;
    for (let tries = 0; tries < 40; ++tries) {
        differing = await compare();
        if (differing === 0) break;
        await page.waitForTimeout(250);
    }
    if (differing !== 0) {
        fail(`the first page differs from the native frame in ${differing} pixels`);
        await page.screenshot({ path: join(site, "..", "page-test-first.png") });
    }

    // Responsive: no long task while the game ran its opening (its fades).
    await page.waitForTimeout(2000);
    const longest = await page.evaluate(() => Math.max(0, ...window.longTasks));
    console.log(`page_test: longest task ${Math.round(longest)} ms`);
    if (longest > 100) fail(`a task took ${Math.round(longest)} ms`);

    // Storage: what the engine writes under /persist survives a reload.
    await page.evaluate(() => new Promise((resolve) => {
        FS.writeFile("/persist/page-test.txt", "kept");
        FS.syncfs(false, resolve);
    }));
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
    const kept = await page.evaluate(() => {
        try { return FS.readFile("/persist/page-test.txt", { encoding: "utf8" }); } catch { return null; }
    });
    if (kept !== "kept") fail("a file written to /persist was gone after a reload");
} finally {
    await browser.close();
    server.close();
}
if (failures) process.exit(1);
console.log("page_test: the page plays as the native build");
