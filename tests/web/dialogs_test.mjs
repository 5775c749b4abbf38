// Plays the demo's page in Debian's chromium, headless, and answers its HTML
// dialogs with real keys, pointer and touch events:
//  - a tap on the title's first bar starts the story (touch: a tap is a click),
//    and a long press or a two-finger tap opens the game's menu (the right
//    click), an HTML menu that Escape closes;
//  - the name entry refuses a name too long, then takes one typed in, and the
//    save dialog (opened with S, answered with the keys) writes a save that
//    holds that name;
//  - a message box (the menu's "終了" asks first) answers Cancel to Escape,
//    and the game goes on;
//  - the load list stays open when Return picks an empty slot;
//  - the configuration dialog (C, then the settings screen) hands a change to
//    the engine, which shows it again when the dialog reopens;
//  - the page's scaling is sharp at a whole multiple of 800 x 600, smooth
//    otherwise;
//  - a movie the browser cannot play is refused with its reason, and a WebM
//    version beside it plays over the game screen until its end.
// node tests/web/dialogs_test.mjs SITE_DIR TOOLS_DIR
import { launch, serve } from "./browser.mjs";

const [site, toolsDir] = process.argv.slice(2);

const server = await serve(site);
const base = server.base;

let failures = 0;
const fail = (what) => { console.error("dialogs_test: " + what); ++failures; };
const check = (ok, what) => { if (!ok) fail(what); };

// The title's first bar ("はじめから"), in game-screen pixels.
const kFirstBar = { x: 400, y: 64 };

async function openGame(context, query = "seed=0") {
    const page = await context.newPage();
    const consoleLines = [];
    page.on("console", (m) => consoleLines.push(m.text()));
    page.on("pageerror", (e) => fail("page error: " + e.message));
    await page.goto(base + "index.html?" + query);
    await page.waitForFunction(() => window.Module && Module.veskarView && Module.veskarView.presents > 0,
                               null, { timeout: 60000 });
    return { page, consoleLines };
}

// Where a game-screen point is on the page.
async function pagePoint(page, point) {
    const box = await page.locator("#screen").boundingBox();
    return { x: box.x + (point.x * box.width) / 800, y: box.y + (point.y * box.height) / 600 };
}

const openKind = (page) => page.evaluate(() => VeskarDialogs.openKind);
async function waitForDialog(page, kind, what, poke) {
    for (let tries = 0; tries < 120; ++tries) {
        if ((await openKind(page)) === kind) return true;
        if (poke) await poke();
        await page.waitForTimeout(250);
    }
    fail(`${what}: no ${kind} dialog came up`);
    return false;
}
async function waitForNoDialog(page, what, poke) {
    for (let tries = 0; tries < 120; ++tries) {
        if ((await openKind(page)) === null) return true;
        if (poke) await poke();
        await page.waitForTimeout(250);
    }
    fail(`${what}: the dialog stayed open`);
    return false;
}

// Every file under /persist whose bytes hold `bytes`.
const filesHolding = (page, bytes) => page.evaluate((wanted) => {
    const found = [];
    const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
            if (name === "." || name === "..") continue;
            const path = dir + "/" + name;
            if (FS.isDir(FS.stat(path).mode)) { walk(path); continue; }
            const data = FS.readFile(path);
            outer: for (let i = 0; i + wanted.length <= data.length; ++i) {
                for (let j = 0; j < wanted.length; ++j) if (data[i + j] !== wanted[j]) continue outer;
                found.push(path);
                break;
            }
        }
    };
    walk("/persist");
    return found;
}, bytes);

const browser = await launch(toolsDir, ["--autoplay-policy=no-user-gesture-required"]);
try {
    // --- touch, the name entry and the save list ---------------------------------
    const touchContext = await browser.newContext({ viewport: { width: 800, height: 600 }, hasTouch: true });
    const { page, consoleLines } = await openGame(touchContext);
    await page.waitForTimeout(1500); // the title fades in
    const bar = await pagePoint(page, kFirstBar);
    await page.touchscreen.tap(bar.x, bar.y);
    if (await waitForDialog(page, "name", "a tap on the title's first bar")) {
        const dialog = page.getByRole("dialog", { name: "名前の変更" });
        const family = dialog.getByRole("textbox", { name: "姓" });
        const given = dialog.getByRole("textbox", { name: "名" });
        check(await family.evaluate((e) => e === document.activeElement), "the family name field has no focus");
        await dialog.getByRole("button", { name: "デフォルト" }).click();
        check((await family.inputValue()) === "ユウ" && (await given.inputValue()) === "ミナト",
              "デフォルト did not put the game's default names in");
        // Five full-width characters are one too many: refused, the field given back.
        await family.fill("アイウエオ");
        await page.keyboard.press("Enter");
        const refusal = dialog.getByRole("alert");
        await refusal.waitFor({ state: "visible", timeout: 10000 }).catch(() => {});
        check((await refusal.isVisible()) && (await refusal.textContent()).startsWith("姓："),
              "a family name of five characters was not refused");
        check((await openKind(page)) === "name", "the refused name closed the dialog");
        await family.fill("");
        await family.focus();
        await page.keyboard.insertText("ミサキ");
        await page.keyboard.press("Tab");
        check(await given.evaluate((e) => e === document.activeElement), "Tab did not reach the given name");
        await page.keyboard.press("Control+A");
        await page.keyboard.insertText("ナギ");
        await page.keyboard.press("Enter");
        await waitForNoDialog(page, "the name entry's OK");

        // The save list, opened and answered with keys alone.
        await page.waitForTimeout(1500);
        await page.locator("#screen").focus();
        const tapScreen = async () => {
            const p = await pagePoint(page, { x: 400, y: 500 });
            await page.touchscreen.tap(p.x, p.y);
        };
        // The story may still be drawing its first page: try until the list opens.
        if (await waitForDialog(page, "saves", "S on the game screen", async () => {
            await page.locator("#screen").focus();
            await page.keyboard.press("s");
        })) {
            const list = page.getByRole("grid", { name: "セーブ スロット一覧" });
            check(await list.evaluate((e) => e === document.activeElement), "the slot list has no focus");
            const headers = await list.locator("th").allTextContents();
            check(headers.join(",") === "スロット,更新日時,詳細,ユーザーコメント",
                  "the list's columns are " + headers.join(","));
            const rows = await list.locator("tbody tr").count();
            check(rows > 1, `the list shows ${rows} slots`);
            await page.keyboard.press("ArrowDown");
            await page.keyboard.press("Enter");
            await waitForNoDialog(page, "Return on a slot", tapScreen);
            // ミサキ in Shift-JIS, as the save holds the names.
            const saves = await filesHolding(page, [0x83, 0x7e, 0x83, 0x54, 0x83, 0x4c]);
            check(saves.length > 0, "no file under /persist holds the name typed in the name entry");
        }
    }
    // A long press, and a two-finger tap, are the right click: the game's menu.
    const cdp = await touchContext.newCDPSession(page);
    const middle = await pagePoint(page, { x: 300, y: 250 });
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const gestures = [
        ["a long press", async () => {
            await touch("touchStart", [middle]);
            await page.waitForTimeout(800);
            await touch("touchEnd", []);
        }],
        ["a two-finger tap", async () => {
            await touch("touchStart", [middle, { x: middle.x + 60, y: middle.y }]);
            await page.waitForTimeout(80);
            await touch("touchEnd", []);
        }],
    ];
    for (const [gesture, make] of gestures) {
        await page.waitForTimeout(500);
        await make();
        if (await waitForDialog(page, "menu", gesture)) {
            const menu = page.getByRole("menu");
            const items = await menu.getByRole("menuitem").allTextContents();
            check(items.includes("設定") && items.includes("セーブ"), `${gesture}: the menu holds ${items.join(",")}`);
            await page.keyboard.press("Escape");
            await waitForNoDialog(page, `Escape in the menu of ${gesture}`);
        }
    }

    const movieLines = consoleLines.filter((line) => line.includes("sunrise"));
    if (movieLines.length) console.log("dialogs_test: " + movieLines.join(" | "));
    await touchContext.close();

    // --- the configuration dialog, with mouse and keys -------------------------
    const mouseContext = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const { page: desk } = await openGame(mouseContext);
    await desk.waitForTimeout(1500);
    // Into the story with the names as they stand (Return takes ＯＫ).
    const first = await pagePoint(desk, kFirstBar);
    await desk.mouse.click(first.x, first.y);
    if (await waitForDialog(desk, "name", "a click on the title's first bar")) {
        await desk.keyboard.press("Enter");
        await waitForNoDialog(desk, "Return in the name entry");
    }
    // C opens the settings screen; its button leaves for the dialog.
    const openConfig = async () => {
        const dialogButton = await pagePoint(desk, { x: 505, y: 560 });
        return waitForDialog(desk, "config", "C, then the settings screen's dialog button", async () => {
            await desk.locator("#screen").focus();
            await desk.keyboard.press("c");
            await desk.waitForTimeout(300);
            await desk.mouse.click(dialogButton.x, dialogButton.y);
        });
    };
    // A message box: the right click's menu, "終了", asks first; Escape is its
    // Cancel, and the game goes on.
    const spot = await pagePoint(desk, { x: 300, y: 250 });
    if (await waitForDialog(desk, "menu", "a right click", () => desk.mouse.click(spot.x, spot.y, { button: "right" })))
        await desk.getByRole("menuitem", { name: "終了" }).click();
    if (await waitForDialog(desk, "message", "終了 in the menu")) {
        const box = desk.getByRole("alertdialog", { name: "確認" });
        check((await box.getByText("ゲームを終了しますか？").count()) === 1, "the question's text is not shown");
        const buttons = await box.getByRole("button").allTextContents();
        check(buttons.join(",") === "OK,キャンセル", "the box's buttons are " + buttons.join(","));
        check(await box.getByRole("button", { name: "OK" }).evaluate((e) => e === document.activeElement),
              "OK is not the default button");
        await desk.keyboard.press("Escape");
        await waitForNoDialog(desk, "Escape in the message box");
        // The game goes on: the settings below open from the same title.
    }

    if (await openConfig()) {
        const dialog = desk.getByRole("dialog", { name: "設定" });
        const tabs = await dialog.getByRole("tab").allTextContents();
        check(tabs.join(",") === "システム設定,音設定,テキスト設定,選択肢,著作権表示", "the tabs are " + tabs.join(","));
        // Keys: to the sound tab, the BGM box off, Escape.
        await dialog.getByRole("tab", { name: "システム設定" }).focus();
        await desk.keyboard.press("ArrowRight");
        const bgm = dialog.getByRole("checkbox", { name: "BGM", exact: true });
        check(await bgm.isVisible(), "ArrowRight did not show the sound tab");
        const before = await bgm.isChecked();
        await bgm.focus();
        await desk.keyboard.press("Space");
        await desk.keyboard.press("Escape");
        await waitForNoDialog(desk, "Escape in the configuration dialog");
        await desk.waitForTimeout(500);
        // The game screen leaves the settings screen too; the dialog again shows the engine's value.
        if (await openConfig()) {
            await dialog.getByRole("tab", { name: "音設定" }).click();
            check((await bgm.isChecked()) === !before, "the BGM box's change did not reach the engine");
            await dialog.getByRole("button", { name: "閉じる" }).click();
            await waitForNoDialog(desk, "閉じる");
        }
    }

    // The load list keeps itself open when Return picks an empty slot (this
    // browser's storage is new: every slot is), and Escape closes it.
    if (await waitForDialog(desk, "saves", "L on the game screen", async () => {
        await desk.locator("#screen").focus();
        await desk.keyboard.press("l");
    })) {
        await desk.keyboard.press("ArrowDown");
        await desk.keyboard.press("Enter");
        await desk.waitForTimeout(1000);
        check((await openKind(desk)) === "saves", "Return on an empty slot closed the load list");
        await desk.keyboard.press("Escape");
        await waitForNoDialog(desk, "Escape in the load list");
    }

    // Scaling: sharp at a whole multiple of the screen's size, smooth otherwise.
    await desk.setViewportSize({ width: 1600, height: 1200 });
    await desk.waitForTimeout(200);
    check(await desk.evaluate(() => document.getElementById("screen").classList.contains("sharp")),
          "the screen at twice its size is not sharp");
    await desk.setViewportSize({ width: 1000, height: 700 });
    await desk.waitForTimeout(200);
    check(!(await desk.evaluate(() => document.getElementById("screen").classList.contains("sharp"))),
          "the screen at 7/6 of its size is not smooth");

    // Movies: a format the browser cannot play is refused with its reason; a
    // WebM beside it (recorded here from a canvas) plays over the game screen.
    const movie = await desk.evaluate(async () => {
        const avi = { name: "/game/movies/test.avi", bytes: new Uint8Array([0x52, 0x49, 0x46, 0x46]) };
        const refused = !(await VeskarMovie.open([avi], false));
        const reason = VeskarMovie.error;
        const canvas = document.createElement("canvas");
        canvas.width = 160;
        canvas.height = 120;
        const g = canvas.getContext("2d");
        const recorder = new MediaRecorder(canvas.captureStream(10), { mimeType: "video/webm" });
        const chunks = [];
        recorder.ondataavailable = (e) => chunks.push(e.data);
        recorder.start();
        for (let i = 0; i < 8; ++i) {
            g.fillStyle = `hsl(${i * 45}, 80%, 50%)`;
            g.fillRect(0, 0, 160, 120);
            await new Promise((r) => setTimeout(r, 100));
        }
        const stopped = new Promise((r) => { recorder.onstop = r; });
        recorder.stop();
        await stopped;
        const webm = { name: "/game/movies/test.webm", bytes: new Uint8Array(await new Blob(chunks).arrayBuffer()) };
        const played = await VeskarMovie.open([avi, webm], false);
        const video = document.querySelector("video.veskar-movie");
        const screen = document.getElementById("screen").getBoundingClientRect();
        const box = video ? video.getBoundingClientRect() : null;
        const covers = !!box && Math.abs(box.width - screen.width) < 1 && Math.abs(box.top - screen.top) < 1;
        const playing = VeskarMovie.playing();
        for (let i = 0; i < 50 && VeskarMovie.playing(); ++i) await new Promise((r) => setTimeout(r, 100));
        const ended = !VeskarMovie.playing();
        VeskarMovie.close();
        return { refused, reason, played, covers, playing, ended, gone: !document.querySelector("video.veskar-movie") };
    });
    check(movie.refused && movie.reason.includes("video/x-msvideo"), "an AVI was not refused: " + movie.reason);
    check(movie.played && movie.playing && movie.covers, "the WebM beside it did not play over the screen");
    check(movie.ended && movie.gone, "the WebM did not end, or its video stayed on the page");
    await mouseContext.close();
} finally {
    await browser.close();
    server.close();
}
if (failures) process.exit(1);
console.log("dialogs_test: the page's dialogs answer the engine");
