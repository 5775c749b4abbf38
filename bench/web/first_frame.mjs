// How soon the page shows the game: loads the site's index.html in Debian's
// chromium (headless, from a local server, a fresh browser profile each
// time, so nothing comes from a cache) and times from the start of the
// navigation to the engine's first present. Then the site's transfer size:
// the engine (wasm and JavaScript) and the page around it, as stored and
// compressed with gzip and brotli as a web server would send them.
//   node bench/web/first_frame.mjs SITE_DIR TOOLS_DIR [LOADS]
// Prints "first_frame_ms MEDIAN BEST WORST" and one "size NAME ..." line per
// file and for the total.
import { createServer } from "node:http";
import { readFile, readdir } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { createRequire } from "node:module";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";

const [site, toolsDir, loadsArg] = process.argv.slice(2);
if (!site || !toolsDir) {
    console.error("first_frame: usage: node first_frame.mjs SITE_DIR TOOLS_DIR [LOADS]");
    process.exit(2);
}
const loads = Number(loadsArg || 5);
const require = createRequire(join(toolsDir, "package.json"));
const { chromium } = require("playwright-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".json": "application/json", ".png": "image/png" };
const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (path.includes("..")) { response.writeHead(403).end(); return; }
    try {
        const body = await readFile(join(site, path.endsWith("/") ? path + "index.html" : path));
        response.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream",
                                  "Cache-Control": "no-store" });
        response.end(body);
    } catch {
        response.writeHead(404).end();
    }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const times = [];
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
try {
    for (let i = 0; i < loads; ++i) {
        const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
        const page = await context.newPage();
        // The moment of the first present on the page's own clock (from the
        // start of the navigation), seen by the page itself at the animation
        // frame that paints it.
        await page.addInitScript(() => {
            const watch = () => {
                const view = window.Module && Module.veskarView;
                if (view && view.presents > 0) window.firstFrameAt = performance.now();
                else requestAnimationFrame(watch);
            };
            requestAnimationFrame(watch);
        });
        await page.goto(base + "index.html?seed=0", { waitUntil: "commit" });
        const at = await page.waitForFunction(() => window.firstFrameAt, null, { timeout: 60000 });
        times.push(await at.jsonValue());
        await context.close();
    }
} finally {
    await browser.close();
    server.close();
}
times.sort((a, b) => a - b);
const round = (x) => Math.round(x);
console.log(`first_frame_ms ${round(times[Math.floor(times.length / 2)])} ${round(times[0])} ` +
            `${round(times[times.length - 1])}`);

// What a player's browser fetches before the game's own files.
const files = (await readdir(site)).filter((f) => /\.(wasm|js|html|css)$/.test(f)).sort();
let total = [0, 0, 0];
for (const name of files) {
    const bytes = await readFile(join(site, name));
    const sizes = [bytes.length, gzipSync(bytes, { level: 9 }).length,
                   brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length];
    total = total.map((t, i) => t + sizes[i]);
    console.log(`size ${name} ${sizes.join(" ")}`);
}
console.log(`size total ${total.join(" ")}`);
