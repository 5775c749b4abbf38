// The player's saves in the page: kept by the engine under /persist (the
// game's own store in the browser), downloaded as one zip and uploaded again.
// The zip holds the files as a game folder on the desktop holds them:
// save0.dat and kaiso.dat at the top, the slot files in save/, the same bytes.
"use strict";

window.VeskarSaves = (function () {
    // The sizes of the files this engine writes; anything else is not a save of it.
    const kinds = [
        { test: /^save\d\d\.dat$/, folder: "save/", size: 220738, what: "a saved game" },
        { test: /^save0\.dat$/, folder: "", size: 10884, what: "the game's global data" },
        { test: /^kaiso\.dat$/, folder: "", size: 2640, what: "the recollection's record slots" },
    ];
    const limits = { entries: 400, entryBytes: 1024 * 1024, totalBytes: 128 * 1024 * 1024 };

    const exists = (path) => { try { FS.stat(path); return true; } catch (e) { return false; } };
    const isFolder = (path) => { try { return FS.isDir(FS.stat(path).mode); } catch (e) { return false; } };

    // The folder the engine keeps this game's saves in: /persist/veskar/GAME_ID
    // (the one written last, should the game's id ever have changed).
    function dataFolder() {
        const top = "/persist/veskar";
        if (!isFolder(top)) return null;
        const folders = FS.readdir(top).filter((name) => name !== "." && name !== ".." && isFolder(top + "/" + name));
        if (folders.length === 0) return null;
        folders.sort((a, b) => FS.stat(top + "/" + b).mtime - FS.stat(top + "/" + a).mtime);
        return top + "/" + folders[0];
    }

    // The save files as [path in the zip, bytes].
    function files() {
        const folder = dataFolder();
        if (!folder) return [];
        const found = [];
        for (const name of ["save0.dat", "kaiso.dat"])
            if (exists(folder + "/" + name)) found.push([name, FS.readFile(folder + "/" + name)]);
        if (isFolder(folder + "/save"))
            for (const name of FS.readdir(folder + "/save").sort())
                if (kinds[0].test.test(name)) found.push(["save/" + name, FS.readFile(folder + "/save/" + name)]);
        return found;
    }

    function zipName() {
        const folder = dataFolder();
        return (folder ? folder.split("/").pop() : "veskar") + "-saves.zip";
    }

    // The saves of a zip, checked whole before anything is replaced: each
    // entry must be one of the engine's files at its size. Returns
    // [path under the data folder, bytes] pairs or throws an Error that says
    // what is wrong.
    async function checkUpload(bytes) {
        let entries;
        try {
            entries = await VeskarZip.read(bytes, limits);
        } catch (e) {
            if (e instanceof VeskarZip.ZipError) throw new Error("it cannot be read: " + e.message);
            throw e;
        }
        const wanted = new Map();
        for (const [path, content] of entries) {
            if (path.startsWith("__MACOSX/") || path.split("/").pop().startsWith(".")) continue;
            const name = path.split("/").pop();
            const kind = kinds.find((k) => k.test.test(name));
            if (!kind) throw new Error(`"${path}" is not a save file (saveNN.dat, save0.dat or kaiso.dat)`);
            if (content.length !== kind.size)
                throw new Error(`"${path}" is not ${kind.what} of this engine: it has ${content.length} bytes, not ${kind.size}`);
            const target = kind.folder + name;
            if (wanted.has(target)) throw new Error(`it holds ${name} twice`);
            wanted.set(target, content);
        }
        if (wanted.size === 0) throw new Error("it holds no save files");
        return [...wanted];
    }

    // Writes checked saves over this game's ones (slots not in them stay) and
    // waits until the browser's storage has them.
    async function replace(saves) {
        const folder = dataFolder();
        if (!folder) throw new Error("the game has not set up its save folder yet");
        if (!isFolder(folder + "/save")) FS.mkdir(folder + "/save");
        for (const [path, content] of saves) {
            // Written whole under a temporary name, then renamed, as the engine writes.
            FS.writeFile(folder + "/" + path + ".upload", content);
            FS.rename(folder + "/" + path + ".upload", folder + "/" + path);
        }
        await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    }

    // --- the panel --------------------------------------------------------------
    function build() {
        const button = document.createElement("button");
        button.id = "saves-button";
        button.type = "button";
        button.textContent = "Saves";
        button.title = "Download or upload this game's saves";
        // Shown once a game runs (the picker page has none before).
        button.hidden = true;
        window.addEventListener("veskar-running", () => { button.hidden = false; });
        const dialog = document.createElement("dialog");
        dialog.id = "saves-dialog";
        dialog.setAttribute("aria-labelledby", "saves-title");
        dialog.innerHTML = `
<h2 id="saves-title">Saves</h2>
<p>This game's saves are kept in this browser. Download them as one zip to keep them or to play on
   with them on the desktop (unpack it into the game's folder); upload such a zip to bring saves here.</p>
<p><button type="button" id="saves-download">Download saves</button>
   <label class="pick-button">Upload saves…<input type="file" id="saves-upload" accept=".zip,application/zip" class="quiet-input"></label></p>
<p id="saves-status" role="status"></p>
<p id="saves-confirm" hidden><button type="button" id="saves-replace">Replace and restart</button>
   <button type="button" id="saves-cancel">Keep the saves here</button></p>
<form method="dialog"><button>Close</button></form>`;
        document.body.append(button, dialog);
        const status = dialog.querySelector("#saves-status");
        const confirm = dialog.querySelector("#saves-confirm");
        let checked = null;
        const say = (text, error) => {
            status.textContent = text;
            status.classList.toggle("error", !!error);
        };
        button.addEventListener("click", () => {
            say("");
            confirm.hidden = true;
            dialog.showModal();
        });
        dialog.addEventListener("close", () => document.getElementById("screen").focus());
        dialog.querySelector("#saves-download").addEventListener("click", () => {
            const found = typeof FS === "undefined" ? [] : files();
            if (found.length === 0) return say("There are no saves yet.");
            const url = URL.createObjectURL(new Blob([VeskarZip.writeStored(found)], { type: "application/zip" }));
            const link = document.createElement("a");
            link.href = url;
            link.download = zipName();
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(url), 10000);
            say(`Downloaded ${found.length} files as ${link.download}.`);
        });
        dialog.querySelector("#saves-upload").addEventListener("change", async (e) => {
            const file = e.target.files[0];
            e.target.value = "";
            if (!file) return;
            confirm.hidden = true;
            try {
                if (file.size > limits.totalBytes) throw new Error("it is far larger than saves are");
                checked = await checkUpload(new Uint8Array(await file.arrayBuffer()));
            } catch (error) {
                checked = null;
                return say(`${file.name} was not used: ${error.message}. Nothing was changed.`, true);
            }
            const slots = checked.filter(([path]) => path.startsWith("save/")).length;
            say(`${file.name} holds ${slots} saved games` +
                (checked.length > slots ? " and the game's global data" : "") +
                ". They replace the ones of the same number here (others stay), and the game restarts.");
            confirm.hidden = false;
        });
        dialog.querySelector("#saves-cancel").addEventListener("click", () => {
            checked = null;
            confirm.hidden = true;
            say("Nothing was changed.");
        });
        dialog.querySelector("#saves-replace").addEventListener("click", async () => {
            if (!checked) return;
            try {
                await replace(checked);
            } catch (error) {
                return say("The saves could not be written: " + error.message, true);
            }
            location.reload();
        });
    }
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", build);
    else build();

    return { files, checkUpload, replace, dataFolder };
})();
