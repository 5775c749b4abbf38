// The site as players use it, in Debian's chromium, headless, with real
// pointer and key events:
//  - the demo: sound started by a click reaches the browser; a choice taken
//    by a click shows its own branch; a quick save, a reload and a quick load
//    bring back the same screen, and a closed tab keeps the saves; no task
//    over 100 ms during the transitions on that way (about 0.4 s each) nor
//    during the tour's slowest cross-fade (over a second);
//  - a game published by `vsktool web` plays from index.html?game=, with
//    saves kept apart from the demo's;
//  - the picker plays a game folder and a zip of it (stored and deflated
//    entries) and refuses a zip it cannot read;
//  - saves download as a zip of the desktop's files and upload again, and a
//    bad upload changes nothing.
// node tests/web/site_test.mjs SITE_DIR TOOLS_DIR NATIVE_BUILD_DIR FIRST_PAGE.png
import { execFileSync } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { deflateRawSync } from "node:zlib";
import { canvasPixels, checker, differing, launch, running, serve, settled } from "./browser.mjs";

const [site, toolsDir, native, firstPagePng] = process.argv.slice(2);
const check = checker("site_test");
const work = await mkdtemp(join(tmpdir(), "veskar-site-test-"));
const demo = join(native, "games/demo");

// --- zips made here, independently of the page's own code -----------------
const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
};
// entries: [name, bytes, method (0 stored, 8 deflate, other: written as stored but so labelled)]
function makeZip(entries) {
    const locals = [], centrals = [];
    let offset = 0;
    for (const [name, bytes, method] of entries) {
        const nameBytes = Buffer.from(name, "utf8");
        const data = method === 8 ? deflateRawSync(bytes) : Buffer.from(bytes);
        const local = Buffer.alloc(30);
        local.writeUInt32LE(0x04034b50, 0);
        local.writeUInt16LE(20, 4);
        local.writeUInt16LE(0x800, 6);
        local.writeUInt16LE(method, 8);
        local.writeUInt32LE(crc32(bytes), 14);
        local.writeUInt32LE(data.length, 18);
        local.writeUInt32LE(bytes.length, 22);
        local.writeUInt16LE(nameBytes.length, 26);
        const central = Buffer.alloc(46);
        central.writeUInt32LE(0x02014b50, 0);
        central.writeUInt16LE(20, 4);
        central.writeUInt16LE(20, 6);
        central.writeUInt16LE(0x800, 8);
        central.writeUInt16LE(method, 10);
        central.writeUInt32LE(crc32(bytes), 16);
        central.writeUInt32LE(data.length, 20);
        central.writeUInt32LE(bytes.length, 24);
        central.writeUInt16LE(nameBytes.length, 28);
        central.writeUInt32LE(offset, 42);
        locals.push(local, nameBytes, data);
        centrals.push(central, nameBytes);
        offset += 30 + nameBytes.length + data.length;
    }
    const directory = Buffer.concat(centrals);
    const end = Buffer.alloc(22);
    end.writeUInt32LE(0x06054b50, 0);
    end.writeUInt16LE(entries.length, 8);
    end.writeUInt16LE(entries.length, 10);
    end.writeUInt32LE(directory.length, 12);
    end.writeUInt32LE(offset, 16);
    return Buffer.concat([...locals, directory, end]);
}
// A zip's entries read back here: name -> bytes (stored entries only).
function storedEntries(zip) {
    const out = new Map();
    const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
    let at = zip.readUInt32LE(end + 16);
    for (let i = 0; i < zip.readUInt16LE(end + 10); ++i) {
        const size = zip.readUInt32LE(at + 20), nameLength = zip.readUInt16LE(at + 28);
        const name = zip.toString("utf8", at + 46, at + 46 + nameLength);
        const local = zip.readUInt32LE(at + 42);
        const dataAt = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
        out.set(name, zip.subarray(dataAt, dataAt + size));
        if (zip.readUInt16LE(at + 10) !== 0) check.fail(`the saves zip packs ${name} (method ${zip.readUInt16LE(at + 10)})`);
        at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
    }
    return out;
}
function filesUnder(dir) {
    const out = [];
    const walk = (d) => {
        for (const name of readdirSync(d)) {
            const path = join(d, name);
            if (statSync(path).isDirectory()) walk(path);
            else out.push([relative(dir, path), readFileSync(path)]);
        }
    };
    walk(dir);
    return out;
}
// The demo published as an author would, beside the site; a folder of it
// named as a player's would be, and zips of it (the larger entries deflated)
// and of something the page cannot unpack.
async function prepareGames() {
    execFileSync(join(native, "vsktool"), ["web", demo, join(work, "published/demo")], { stdio: "inherit" });
    const gameFiles = filesUnder(join(work, "published/demo")).filter(([name]) => name !== "manifest.json");
    const gameZip = makeZip(gameFiles.map(([name, bytes], i) => ["灯台守の夜/" + name, bytes, i % 2 ? 8 : 0]));
    await writeFile(join(work, "demo.zip"), gameZip);
    await writeFile(join(work, "bzip2.zip"), makeZip([["vk_data.vsk", Buffer.from("x"), 12]]));
    execFileSync("cp", ["-a", join(work, "published/demo"), join(work, "灯台守の夜")]);
    await rm(join(work, "灯台守の夜/manifest.json"));
}

const server = await serve(site, { "/published/": join(work, "published") });
const browser = await launch(toolsDir);
// A PNG's pixels as RGBA bytes, decoded by the browser.
async function pngPixels(path) {
    const page = await browser.newPage();
    const url = "data:image/png;base64," + (await readFile(path)).toString("base64");
    const pixels = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = 800;
        c.height = 600;
        c.getContext("2d").drawImage(img, 0, 0);
        return Array.from(c.getContext("2d").getImageData(0, 0, 800, 600).data);
    }, url);
    await page.close();
    return Uint8Array.from(pixels);
}
const nativeFirst = await pngPixels(firstPagePng);

// The native headless veskar's frame at `at` ms of a run of a fresh demo with
// the given input lines.
let nativeRuns = 0;
async function nativeFrame(input, at) {
    const dir = join(work, "native" + ++nativeRuns);
    await mkdir(dir);
    execFileSync("cp", ["-a", demo, join(dir, "game")]);
    execFileSync("rm", ["-rf", join(dir, "game/save"), join(dir, "game/save0.dat"), join(dir, "game/kaiso.dat"),
                        join(dir, "game/movies")]);
    await writeFile(join(dir, "input"), input.join("\n") + "\n");
    execFileSync(join(native, "veskar"), ["--headless", join(dir, "game"), "--seed", "0", "--font",
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "--input", join(dir, "input"), "--until",
        String(at + 100), "--screenshot", `${at}:${join(dir, "frame.png")}`], { stdio: ["ignore", "ignore", "ignore"] });
    return pngPixels(join(dir, "frame.png"));
}

// The screen without the click-wait sign's corner, which turns all the time.
const still = { x: 0, y: 0, width: 740, height: 600 };

// Waits until the canvas shows `want` (inside `box`); false after `seconds`.
async function shows(page, want, box, seconds) {
    for (let tries = 0; tries < seconds * 4; ++tries) {
        if (differing(await canvasPixels(page), want, box) === 0) return true;
        await page.waitForTimeout(250);
    }
    return false;
}

async function newPage(context) {
    const page = await context.newPage();
    page.on("pageerror", (e) => check.fail("page error: " + e.message));
    page.on("crash", () => check.fail("the page crashed"));
    if (process.env.VESKAR_SITE_TEST_CONSOLE) page.on("console", (m) => console.log("console: " + m.text()));
    return page;
}

// The story asks the player's name first, in an HTML dialog: the game's own
// names (デフォルト) are taken with ＯＫ.
async function acceptNameEntry(page) {
    const dialog = page.getByRole("dialog", { name: "名前の変更" });
    await dialog.waitFor({ state: "visible", timeout: 10000 }).catch(() => {});
    if (!(await dialog.isVisible())) return;
    await dialog.getByRole("button", { name: "デフォルト" }).click();
    await dialog.getByRole("button", { name: "ＯＫ" }).click();
    await dialog.waitFor({ state: "hidden", timeout: 10000 }).catch(() => {});
    if (await dialog.isVisible()) check.fail("the name entry did not close on ＯＫ");
    await page.locator("#screen").focus();
}

// The first page as the native build draws it, within `seconds`.
async function showsFirstPage(page, what, seconds = 10) {
    await running(page);
    let diff = -1;
    for (let tries = 0; tries < seconds * 4; ++tries) {
        diff = differing(await canvasPixels(page), nativeFirst);
        if (diff === 0) return true;
        await page.waitForTimeout(250);
    }
    check.fail(`${what}: the first page differs from the native frame in ${diff} pixels`);
    await page.screenshot({ path: join(site, "..", "site-test-" + what.replace(/\W+/g, "-") + ".png") });
    return false;
}

const sections = process.env.VESKAR_SITE_TEST ? process.env.VESKAR_SITE_TEST.split(",") : null;
const wanted = (name) => !sections || sections.includes(name);

try {
    if (wanted("play")) await play();
    if (wanted("fade")) await slowFade();
    if (wanted("publish") || wanted("picker")) await prepareGames();
    if (wanted("publish")) await publishedGame();
    if (wanted("picker")) await picker();
} finally {
    await browser.close();
    server.close();
    await rm(work, { recursive: true, force: true });
}
if (check.failures) process.exit(1);
check.say("the site plays as players use it");

// --- the demo, played ------------------------------------------------------------
// Records every task over 50 ms and when each frame of the whole screen was
// shown (a transition's frames are).
function watchPage() {
    window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: "longtask", buffered: true });
    window.presentTimes = [];
    let seen = 0;
    const look = () => {
        const view = window.Module && Module.veskarView;
        if (view && view.wholePresents !== seen) {
            seen = view.wholePresents;
            window.presentTimes.push(performance.now());
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}

// The longest stretch of whole-screen frames without a pause of 100 ms: a
// transition.
function longestRun(times) {
    let best = { start: 0, end: 0 };
    let start = times[0];
    for (let i = 1; i <= times.length; ++i) {
        if (i === times.length || times[i] - times[i - 1] > 100) {
            if (times[i - 1] - start > best.end - best.start) best = { start, end: times[i - 1] };
            start = times[i];
        }
    }
    return best;
}

async function play() {
    const title = { move: 400, bar: (n) => 64 + 44 * n };
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await newPage(context);
    await page.addInitScript(watchPage);
    await page.goto(server.base + "index.html?seed=0");
    if (!(await showsFirstPage(page, "the demo"))) return;
    if (await page.evaluate(() => Module.veskarSound.context !== null)) check.fail("sound started before a gesture");

    // A click on the title's "設定" takes that choice: its own page follows.
    const settingsPage = await nativeFrame(["5000 move 400 " + title.bar(5), "5500 click left 400 " + title.bar(5)], 11000);
    await page.mouse.move(400, title.bar(5));
    await page.waitForTimeout(300);
    await page.mouse.click(400, title.bar(5));
    if (!(await shows(page, settingsPage, still, 15))) {
        check.fail("the choice clicked did not lead to its page");
        await page.screenshot({ path: join(site, "..", "site-test-choice.png") });
    }
    // That click started the sound: the mixer's samples reach a running AudioContext.
    const sound = await page.evaluate(() => {
        const s = Module.veskarSound;
        return { state: s.context && s.context.state, played: s.played, loudest: s.loudest };
    });
    check.say(`sound: ${sound.state}, ${sound.played} sample frames, loudest ${sound.loudest}`);
    if (sound.state !== "running") check.fail("the AudioContext is " + sound.state + " after a click");
    if (!(sound.played > 44100 / 2 && sound.loudest > 0)) check.fail("the game's sound does not reach the browser");
    await context.close();
    await saveReloadLoad();
}

// A quick save (F12) on the story's first page, the page reloaded, and a
// quick load (F9) there: the same screen. Transitions on the way must leave
// the page responsive.
async function saveReloadLoad() {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await newPage(context);
    await page.addInitScript(watchPage);
    await page.goto(server.base + "index.html?seed=0");
    if (!(await showsFirstPage(page, "the demo"))) return;
    await page.evaluate(() => { window.longTasks = []; window.presentTimes = []; });
    await page.mouse.move(400, 64);
    await page.waitForTimeout(300);
    await page.mouse.click(400, 64); // はじめから
    await acceptNameEntry(page);
    const firstStoryPage = await settled(page, 1500, 30000);
    await report(page, "from the title into the story");
    // Two pages on (a click finishes a page's text, the next turns it).
    for (let click = 0; click < 4; ++click) {
        await page.mouse.click(400, 300);
        await page.waitForTimeout(1500);
    }
    await page.keyboard.press("F12");
    await page.waitForTimeout(1500);
    const saved = await settled(page, 1500, 20000);
    if (differing(saved, firstStoryPage, still) === 0) check.fail("the clicks did not turn the story's pages");
    const slot = await page.evaluate(() => {
        try { return FS.stat("/persist/veskar/demo/save/save99.dat").size; } catch { return 0; }
    });
    if (slot !== 220738) check.fail("the quick save is not in the browser's store (" + slot + " bytes)");

    await page.reload();
    if (!(await showsFirstPage(page, "the reloaded demo"))) return;
    await page.evaluate(() => { window.longTasks = []; window.presentTimes = []; });
    await page.mouse.move(400, 64);
    await page.waitForTimeout(300);
    await page.mouse.click(400, 64); // はじめから: loading is for a game under way
    await acceptNameEntry(page);
    await settled(page, 1500, 30000);
    await page.keyboard.press("F9");
    await page.waitForTimeout(1000);
    await page.mouse.move(323, 205);
    await page.waitForTimeout(300);
    await page.mouse.click(323, 205); // "はい" on the band that asks first
    if (!(await shows(page, saved, still, 20))) {
        check.fail("the quick save loaded after a reload does not show the saved screen");
        await page.screenshot({ path: join(site, "..", "site-test-loaded.png") });
    }
    await report(page, "the quick load");
    await savesMoved(page);
    // A tab closed and opened again finds the saves too.
    await page.close();
    const again = await newPage(context);
    await again.goto(server.base + "index.html?seed=0");
    await running(again);
    const kept = await again.evaluate(() => FS.readdir("/persist/veskar/demo/save").sort().join(" "));
    if (kept !== ". .. save02.dat save99.dat") check.fail("after the tab was closed the store holds " + kept);
    await context.close();
}

// The saves panel: the download is a stored zip of the engine's own files;
// an upload is checked whole (a wrong one changes nothing), and a good one
// lands as those files.
async function savesMoved(page) {
    const stored = (path) => page.evaluate((p) => {
        try { return Array.from(FS.readFile(p)); } catch { return null; }
    }, "/persist/veskar/demo/" + path);
    await page.click("#saves-button");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#saves-download")]);
    const zipPath = join(work, "saves.zip");
    await download.saveAs(zipPath);
    const entries = storedEntries(await readFile(zipPath));
    const names = [...entries.keys()].sort().join(" ");
    if (!entries.has("save/save99.dat") || !entries.has("save0.dat")) check.fail("the saves zip holds " + names);
    for (const [name, bytes] of entries)
        if (Buffer.compare(Buffer.from((await stored(name)) || []), bytes) !== 0)
            check.fail(`${name} in the saves zip differs from the file the engine wrote`);

    const slot = entries.get("save/save99.dat");
    const upload = async (name, zip) => {
        await writeFile(join(work, name), zip);
        await page.setInputFiles("#saves-upload", join(work, name));
        await page.waitForFunction(() => document.getElementById("saves-status").textContent !== "");
        return page.textContent("#saves-status");
    };
    const wrong = await upload("wrong.zip", makeZip([["save/save01.dat", slot.subarray(0, 1000), 0],
                                                     ["save/save02.dat", slot, 8]]));
    if (!wrong.includes("not a saved game of this engine") || !wrong.includes("Nothing was changed"))
        check.fail("a save of the wrong size is refused with: " + wrong);
    if ((await stored("save/save02.dat")) !== null) check.fail("a refused upload wrote a save");

    await page.evaluate(() => { document.getElementById("saves-status").textContent = ""; });
    const good = await upload("good.zip", makeZip([["saves/save/save02.dat", slot, 8]]));
    if (!good.includes("holds 1 saved games")) check.fail("a good upload is announced as: " + good);
    await Promise.all([page.waitForEvent("load"), page.click("#saves-replace")]);
    await running(page);
    if (Buffer.compare(Buffer.from((await stored("save/save02.dat")) || []), slot) !== 0)
        check.fail("the uploaded save is not in the store after the restart");
    else check.say("saves downloaded and uploaded again");
}

// From the title, page after page by clicks, to the tour's slowest
// cross-fade (over a second): no task over 100 ms while it runs.
async function slowFade() {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await newPage(context);
    await page.addInitScript(watchPage);
    await page.goto(server.base + "index.html?seed=0");
    if (!(await showsFirstPage(page, "the demo"))) return;
    await page.mouse.move(400, 64);
    await page.waitForTimeout(300);
    await page.mouse.click(400, 64); // はじめから
    await acceptNameEntry(page);
    await page.waitForTimeout(2000);
    let run = { start: 0, end: 0 };
    for (let click = 0; click < 60 && run.end - run.start < 900; ++click) {
        await page.evaluate(() => { window.longTasks = []; window.presentTimes = []; });
        await page.mouse.click(400, 300);
        await page.waitForTimeout(1800);
        run = longestRun(await page.evaluate(() => window.presentTimes));
    }
    const seen = await report(page, "a slow cross-fade");
    if (seen.end - seen.start < 900) check.fail("no cross-fade of a second or more was reached by clicks");
    await context.close();
}

// The longest transition seen and the longest task while it ran: none over 100 ms.
async function report(page, what) {
    const { times, tasks } = await page.evaluate(() => ({ times: window.presentTimes, tasks: window.longTasks }));
    const run = longestRun(times);
    const during = tasks.filter((t) => t.start < run.end && t.start + t.duration > run.start);
    const longest = Math.max(0, ...during.map((t) => t.duration));
    const anywhere = Math.max(0, ...tasks.map((t) => t.duration));
    check.say(`${what}: a transition of ${Math.round(run.end - run.start)} ms, its longest task ${Math.round(longest)} ms ` +
              `(${Math.round(anywhere)} ms in all)`);
    if (run.end - run.start < 200) check.fail(`${what}: no transition was seen`);
    if (longest > 100) check.fail(`${what}: a task took ${Math.round(longest)} ms during the transition`);
    return run;
}

// --- ?game= -------------------------------------------------------------------
async function publishedGame() {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await newPage(context);
    await page.goto(server.base + "index.html?game=published/demo&seed=0");
    await showsFirstPage(page, "?game=published/demo");
    // Its store is its own: a file the demo's page writes is not this game's.
    await page.evaluate(() => new Promise((resolve) => {
        FS.writeFile("/persist/mine.txt", "published");
        FS.syncfs(false, resolve);
    }));
    const other = await newPage(context);
    await other.goto(server.base + "index.html?seed=0");
    await running(other);
    const seen = await other.evaluate(() => {
        try { return FS.readFile("/persist/mine.txt", { encoding: "utf8" }); } catch { return null; }
    });
    if (seen !== null) check.fail("the demo's page sees a file the published game's page wrote");
    const stores = await other.evaluate(async () => (await indexedDB.databases()).map((d) => d.name).sort());
    if (stores.length !== 2 || !stores.every((name) => name.startsWith("/stores/site")))
        check.fail("the two games are not kept in two stores: " + JSON.stringify(stores));
    // A game that is not there says so on the page.
    await other.goto(server.base + "index.html?game=published/none");
    await other.waitForFunction(() => document.getElementById("status").textContent.includes("could not be loaded"));
    const message = await other.textContent("#status");
    if (!message.includes("published/none/manifest.json: 404"))
        check.fail("a missing game is reported as: " + message);
    await other.goto(server.base + "index.html?game=https://example.org/game");
    await other.waitForFunction(() => document.getElementById("status").textContent.includes("could not be loaded"));
    if (!(await other.textContent("#status")).includes("must be on this site"))
        check.fail("a game on another site is not refused: " + (await other.textContent("#status")));
    await context.close();
}

// --- the picker ---------------------------------------------------------------------
async function picker() {
    for (const [what, input, path] of [
        ["a folder", "#pick-folder", join(work, "灯台守の夜")],
        ["a zip", "#pick-zip", join(work, "demo.zip")],
    ]) {
        const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
        const page = await newPage(context);
        await page.goto(server.base + "pick.html?seed=0");
        await page.setInputFiles(input, path);
        if (await showsFirstPage(page, "the picker with " + what)) check.say(`the picker played ${what}`);
        const stores = await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
        if (JSON.stringify(stores) !== JSON.stringify(["/stores/" + encodeURIComponent("picked:灯台守の夜")]))
            check.fail(`the game picked as ${what} is not kept under its folder's name: ` + JSON.stringify(stores));
        await context.close();
    }
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await newPage(context);
    await page.goto(server.base + "pick.html");
    for (const [file, says] of [
        ["bzip2.zip", "packed with a method the page cannot unpack"],
        ["published/demo/manifest.json", "it is not a zip file"],
    ]) {
        await page.setInputFiles("#pick-zip", join(work, file));
        await page.waitForFunction(() => document.getElementById("pick-status").classList.contains("error"));
        const message = await page.textContent("#pick-status");
        if (!message.includes(says)) check.fail(`${file} is refused with "${message}"`);
        if (!(await page.isHidden("#stage"))) check.fail(`${file} started a game`);
        await page.evaluate(() => document.getElementById("pick-status").classList.remove("error"));
    }
    await context.close();
}
