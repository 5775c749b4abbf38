// The page around the engine: it puts the game at /game, keeps /persist (saves
// and settings) in the browser's IndexedDB, shows the window picture on the
// canvas, feeds mouse, touch, wheel and keys to the engine and plays its mix
// through WebAudio once the player has touched the page.
"use strict";

(function () {
    const canvas = document.getElementById("screen");
    const status = document.getElementById("status");
    const params = new URLSearchParams(location.search);
    // The game: one a picker page read from the player's own files
    // (window.veskarGame), or a folder on this site, named by ?game=
    // relative to the page (the demo's "game" without it).
    const picked = window.veskarGame || null;
    const gameAddress = picked ? null : new URL((params.get("game") || "game").replace(/\/*$/, "/"), location.href);
    // Each game keeps its saves and settings in a store of its own.
    const storeKey = picked ? "picked:" + picked.name : "site:" + (gameAddress ? gameAddress.pathname : "");
    // As on the desktop, the screen's pixels stay sharp when it is shown at a
    // whole multiple of its size and are smoothed otherwise; ?scale=sharp or
    // ?scale=smooth decides instead.
    const scaling = params.get("scale");
    function fitScaling() {
        const ratio = (canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1)) / 800;
        const whole = ratio >= 1 && Math.abs(ratio - Math.round(ratio)) < 0.01;
        canvas.classList.toggle("sharp", scaling === "sharp" || (scaling !== "smooth" && whole));
    }
    window.addEventListener("resize", fitScaling);
    fitScaling();

    // Input kinds as the engine numbers them (WebInput::Kind).
    const PRESS = 0, RELEASE = 1, MOVE = 2, WHEEL = 3, KEYDOWN = 4, KEYUP = 5, LEAVE = 6;

    function gamePoint(event) {
        const box = canvas.getBoundingClientRect();
        return [Math.floor((event.clientX - box.left) * 800 / box.width),
                Math.floor((event.clientY - box.top) * 600 / box.height)];
    }
    function send(kind, button, x, y, key, character, delta, alt) {
        if (Module.calledRun) Module._veskar_input(kind, button, x, y, key, character, delta, alt ? 1 : 0);
    }

    // --- sound --------------------------------------------------------------
    // The engine mixes 44.1 kHz stereo; each piece it hands over is queued
    // right after the previous one. Browsers start audio only after a gesture.
    const sound = {
        context: null,
        next: 0,
        played: 0, // sample frames handed to the browser, and the loudest of them
        loudest: 0,
        start() {
            if (this.context) return;
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            this.context = new Context({ sampleRate: 44100 });
            this.context.resume();
        },
        play(samples) {
            const context = this.context;
            if (!context || context.state !== "running") return;
            const frames = samples.length / 2;
            const buffer = context.createBuffer(2, frames, 44100);
            const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
            let loudest = this.loudest;
            for (let i = 0; i < frames; ++i) {
                left[i] = samples[2 * i] / 32768;
                right[i] = samples[2 * i + 1] / 32768;
                loudest = Math.max(loudest, Math.abs(samples[2 * i]), Math.abs(samples[2 * i + 1]));
            }
            this.loudest = loudest;
            this.played += frames;
            const source = context.createBufferSource();
            source.buffer = buffer;
            source.connect(context.destination);
            // A little ahead, so that a late piece does not click.
            const now = context.currentTime + 0.05;
            if (this.next < now || this.next > now + 0.5) this.next = now;
            source.start(this.next);
            this.next += frames / 44100;
        },
    };

    // --- input --------------------------------------------------------------
    const buttonOf = (event) => (event.button === 2 ? 1 : event.button === 1 ? 2 : 0);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    canvas.addEventListener("mousedown", (e) => {
        sound.start();
        canvas.focus();
        const [x, y] = gamePoint(e);
        send(PRESS, buttonOf(e), x, y, 0, 0, 0, false);
        e.preventDefault();
    });
    canvas.addEventListener("mouseup", (e) => {
        const [x, y] = gamePoint(e);
        send(RELEASE, buttonOf(e), x, y, 0, 0, 0, false);
    });
    canvas.addEventListener("mousemove", (e) => {
        const [x, y] = gamePoint(e);
        send(MOVE, 0, x, y, 0, 0, 0, false);
    });
    canvas.addEventListener("mouseleave", () => send(LEAVE, 0, 0, 0, 0, 0, 0, false));
    canvas.addEventListener("wheel", (e) => {
        const [x, y] = gamePoint(e);
        // One notch is 120, turned away from the player positive, as on the desktop.
        send(WHEEL, 0, x, y, 0, 0, e.deltaY < 0 ? 120 : -120, false);
        e.preventDefault();
    }, { passive: false });

    // Touch: a tap is a left click, a long press (half a second) or a
    // two-finger tap the right click, a swipe down the wheel towards the
    // player (the text log). Browsers start sound only on the finger's lift.
    let touch = null;
    const click = (button, x, y) => {
        send(MOVE, 0, x, y, 0, 0, 0, false);
        send(PRESS, button, x, y, 0, 0, 0, false);
        send(RELEASE, button, x, y, 0, 0, 0, false);
    };
    const endTouch = () => {
        if (touch) clearTimeout(touch.timer);
        touch = null;
    };
    canvas.addEventListener("touchstart", (e) => {
        e.preventDefault();
        canvas.focus();
        if (touch) {
            // A second finger: the gesture becomes a two-finger tap.
            touch.fingers = Math.max(touch.fingers, e.touches.length);
            clearTimeout(touch.timer);
            return;
        }
        const t = e.touches[0];
        touch = { x: t.clientX, y: t.clientY, fingers: e.touches.length, done: false };
        touch.timer = setTimeout(() => {
            if (!touch || touch.fingers > 1) return;
            touch.done = true;
            const [x, y] = gamePoint(touch);
            click(1, x, y);
        }, 500);
    }, { passive: false });
    canvas.addEventListener("touchmove", (e) => {
        e.preventDefault();
        const t = e.touches[0];
        // A finger that moves is no long press.
        if (touch && t && Math.hypot(t.clientX - touch.x, t.clientY - touch.y) > 10) clearTimeout(touch.timer);
    }, { passive: false });
    canvas.addEventListener("touchend", (e) => {
        e.preventDefault();
        sound.start();
        if (!touch || e.touches.length > 0) return; // the last finger ends the gesture
        const t = e.changedTouches[0];
        const [x, y] = gamePoint(t);
        const dx = t.clientX - touch.x, dy = t.clientY - touch.y;
        if (!touch.done) {
            if (touch.fingers > 1) click(1, x, y);
            else if (dy > 60 && Math.abs(dx) < dy) send(WHEEL, 0, x, y, 0, 0, 120, false);
            else if (Math.hypot(dx, dy) <= 30) click(0, x, y);
        }
        endTouch();
    }, { passive: false });
    canvas.addEventListener("touchcancel", endTouch);

    const typed = (e) => (e.key.length === 1 && !e.ctrlKey && !e.metaKey ? e.key.charCodeAt(0) : 0);
    canvas.addEventListener("keydown", (e) => {
        sound.start();
        send(KEYDOWN, 0, 0, 0, e.keyCode, typed(e), 0, e.altKey);
        // Keys the game uses stay with the game, not the browser.
        if (!e.ctrlKey || e.key === "Control") e.preventDefault();
    });
    canvas.addEventListener("keyup", (e) => {
        send(KEYUP, 0, 0, 0, e.keyCode, 0, 0, e.altKey);
        e.preventDefault();
    });

    // --- files --------------------------------------------------------------
    async function fetchBytes(url) {
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
        return new Uint8Array(await response.arrayBuffer());
    }

    // A name as the manifest lists it ("bgm/01.ogg"), if it stays inside the game.
    const safeName = (name) => typeof name === "string" && name !== "" &&
        !name.startsWith("/") && !name.split("/").some((part) => part === "" || part === "." || part === "..");

    function putGameFile(name, bytes) {
        let dir = "/game";
        for (const part of name.split("/").slice(0, -1)) {
            dir += "/" + part;
            try { FS.mkdir(dir); } catch (e) { /* already there */ }
        }
        FS.writeFile("/game/" + name, bytes);
    }

    async function loadGame() {
        FS.mkdir("/game");
        if (picked) {
            for (const [name, bytes] of picked.files) if (safeName(name)) putGameFile(name, bytes);
        } else {
            if (gameAddress.origin !== location.origin)
                throw new Error("the game must be on this site (" + location.origin + "), not " + gameAddress.origin);
            const manifestUrl = new URL("manifest.json", gameAddress);
            const response = await fetch(manifestUrl);
            if (!response.ok) throw new Error(manifestUrl + ": " + response.status + " " + response.statusText +
                                              " (a folder written by vsktool web has one)");
            const manifest = await response.json();
            if (!Array.isArray(manifest.files)) throw new Error(manifestUrl + " lists no files");
            let loaded = 0;
            for (const name of manifest.files) {
                if (!safeName(name)) continue;
                const address = new URL(name.split("/").map(encodeURIComponent).join("/"), gameAddress);
                putGameFile(name, await fetchBytes(address));
                status.textContent = "Loading… " + Math.round(100 * ++loaded / manifest.files.length) + "%";
            }
        }
        // An installed game's folder: its saves go to /persist instead.
        FS.chmod("/game", 0o555);
        FS.mkdir("/fonts");
        FS.writeFile("/fonts/ipag.ttf", await fetchBytes("fonts/ipag.ttf"));
    }

    function syncStorage(fromBrowser) {
        return new Promise((resolve) => FS.syncfs(fromBrowser, (error) => {
            if (error) console.warn("veskar: saves could not be synchronised:", error);
            resolve();
        }));
    }
    let syncing = false, syncAgain = false;
    function syncToBrowser() {
        if (syncing) { syncAgain = true; return; }
        syncing = true;
        syncStorage(false).then(() => {
            syncing = false;
            if (syncAgain) { syncAgain = false; syncToBrowser(); }
        });
    }

    // Every file the engine writes is written whole under a temporary name
    // and renamed into place: each rename or removal under /persist goes to
    // the browser's storage at once.
    function writeThrough() {
        const stored = (path) => typeof path === "string" && (path.startsWith("/persist") || path.startsWith("/stores"));
        for (const operation of ["rename", "unlink"]) {
            const original = FS[operation];
            FS[operation] = function (path, ...rest) {
                const result = original.call(FS, path, ...rest);
                if (stored(path)) setTimeout(syncToBrowser, 0);
                return result;
            };
        }
    }

    const context = canvas.getContext("2d");
    window.Module = {
        canvas,
        noInitialRun: true,
        veskarView: { canvas, context, image: context.createImageData(800, 600), presents: 0,
                      wholePresents: 0 },
        veskarSound: sound,
        veskarSyncStorage: syncToBrowser,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [() => {
            Module.addRunDependency("veskar-files");
            // The engine keeps its files under /persist, which leads to this
            // game's own store (its IndexedDB database is named after the folder).
            const store = "/stores/" + encodeURIComponent(storeKey);
            FS.mkdir("/stores");
            FS.mkdir(store);
            FS.mount(IDBFS, {}, store);
            FS.symlink(store, "/persist");
            Module.veskarStore = store;
            writeThrough();
            Promise.all([loadGame(), syncStorage(true)]).then(() => {
                status.textContent = "";
                Module.removeRunDependency("veskar-files");
            }, (error) => {
                status.textContent = "The game could not be loaded: " + error.message;
                console.error(error);
            });
        }],
        onRuntimeInitialized: () => {
            canvas.focus();
            window.dispatchEvent(new Event("veskar-running"));
            const seed = params.get("seed");
            Module.callMain(seed !== null && /^[0-9]+$/.test(seed) ? ["--seed", seed] : []);
        },
    };
    window.addEventListener("pagehide", syncToBrowser);
})();
