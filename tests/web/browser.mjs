// What the browser tests share: a static server on 127.0.0.1 and Debian's
// chromium, headless, driven by playwright-core.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { createRequire } from "node:module";

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".json": "application/json", ".png": "image/png" };

// Serves `root`, and each folder of `mounts` ({ "/prefix/": folder }) under its prefix.
export async function serve(root, mounts = {}) {
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
        if (path.includes("..")) { response.writeHead(403).end(); return; }
        let file = join(root, path.endsWith("/") ? path + "index.html" : path);
        for (const [prefix, folder] of Object.entries(mounts))
            if (path.startsWith(prefix)) file = join(folder, path.slice(prefix.length));
        try {
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return { base: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function launch(toolsDir, args = []) {
    const require = createRequire(resolve(toolsDir, "package.json"));
    const { chromium } = require("playwright-core");
    return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox", ...args] });
}

// Counts failures and says each on stderr.
export function checker(name) {
    const state = { failures: 0 };
    state.fail = (what) => { console.error(`${name}: ${what}`); ++state.failures; };
    state.say = (what) => console.log(`${name}: ${what}`);
    return state;
}

// Waits until the engine has drawn its first frame.
export async function running(page) {
    await page.waitForFunction(() => window.Module && Module.veskarView && Module.veskarView.presents > 0, null,
                               { timeout: 60000 });
}

// The canvas's picture as RGBA bytes.
export async function canvasPixels(page) {
    const data = await page.evaluate(() => Array.from(Module.veskarView.context.getImageData(0, 0, 800, 600).data));
    return Uint8Array.from(data);
}

// How many pixels of two RGBA pictures differ inside `box` ({x, y, width, height}).
export function differing(a, b, box = { x: 0, y: 0, width: 800, height: 600 }) {
    let count = 0;
    for (let y = box.y; y < box.y + box.height; ++y)
        for (let x = box.x; x < box.x + box.width; ++x) {
            const i = (y * 800 + x) * 4;
            if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
        }
    return count;
}

// Waits until the canvas stops changing for `quiet` ms and returns it.
export async function settled(page, quiet = 700, timeout = 20000) {
    const start = Date.now();
    let last = await canvasPixels(page);
    let since = Date.now();
    while (Date.now() - start < timeout) {
        await page.waitForTimeout(150);
        const now = await canvasPixels(page);
        if (differing(now, last) > 0) { last = now; since = Date.now(); }
        else if (Date.now() - since >= quiet) return now;
    }
    return last;
}
