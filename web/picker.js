// The picker page: the player picks or drops a game folder or a zip of it;
// its files are read in the page (never sent anywhere) and handed to the
// engine's page as window.veskarGame, which then plays it.
"use strict";

(function () {
    const status = document.getElementById("pick-status");
    // What a picked game may make the page hold: the whole game stays in memory.
    const limits = { entries: 50000, entryBytes: 1024 * 1024 * 1024, totalBytes: 1536 * 1024 * 1024 };
    let busy = false;

    function refuse(message) {
        status.textContent = message;
        status.classList.add("error");
        busy = false;
    }

    // Files the player's own runs left in the folder stay out, as vsktool web leaves them out.
    const leftByPlaying = (name) => /^save\//.test(name) || /^(save0|kaiso)\.dat($|\.)/.test(name);

    // From every [path, bytes-or-File] pair, those of the game: the folder
    // that holds vk_data.vsk, the one nearest the top.
    function gameFiles(entries) {
        const roots = entries.map(([path]) => path).filter((path) => path === "vk_data.vsk" || path.endsWith("/vk_data.vsk"));
        if (roots.length === 0) return null;
        roots.sort((a, b) => a.split("/").length - b.split("/").length);
        const root = roots[0].slice(0, -"vk_data.vsk".length);
        const files = [];
        for (const [path, content] of entries) {
            if (!path.startsWith(root)) continue;
            const name = path.slice(root.length);
            if (name.split("/").some((part) => part.startsWith(".")) || leftByPlaying(name)) continue;
            files.push([name, content]);
        }
        return { root: root.replace(/\/$/, "").split("/").pop(), files };
    }

    async function play(name, files) {
        status.textContent = "";
        window.veskarGame = { name, files };
        document.title = name + " — Veskar";
        document.getElementById("picker").hidden = true;
        document.getElementById("stage").hidden = false;
        document.getElementById("status").textContent = "Loading…";
        // The engine's page takes over from here, as on index.html.
        for (const script of ["veskar-page.js", "veskar.js"]) {
            await new Promise((resolve, reject) => {
                const element = document.createElement("script");
                element.src = script;
                element.onload = resolve;
                element.onerror = () => reject(new Error(script + " could not be loaded"));
                document.body.appendChild(element);
            });
        }
    }

    async function playFolder(entries) {
        // entries: [relative path, File]
        const game = gameFiles(entries);
        if (!game) return refuse("This folder holds no vk_data.vsk: it is not a Veskar game's folder.");
        let total = 0;
        for (const [, file] of game.files) total += file.size;
        if (game.files.length > limits.entries || total > limits.totalBytes)
            return refuse("This game is too large to be played in a browser page.");
        const files = [];
        let read = 0;
        for (const [name, file] of game.files) {
            files.push([name, new Uint8Array(await file.arrayBuffer())]);
            status.textContent = "Reading… " + Math.round(100 * ++read / game.files.length) + "%";
        }
        await play(game.root || "game", files);
    }

    async function playZip(file) {
        if (file.size > limits.totalBytes) return refuse("This zip is too large to be played in a browser page.");
        status.textContent = "Unpacking " + file.name + "…";
        let entries;
        try {
            entries = await VeskarZip.read(new Uint8Array(await file.arrayBuffer()), limits);
        } catch (e) {
            if (e instanceof VeskarZip.ZipError) return refuse(file.name + " cannot be read: " + e.message + ".");
            throw e;
        }
        const game = gameFiles(entries);
        if (!game) return refuse(file.name + " holds no vk_data.vsk: it is not a zip of a Veskar game's folder.");
        await play(game.root || file.name.replace(/\.zip$/i, ""), game.files);
    }

    async function start(work) {
        if (busy) return;
        busy = true;
        status.classList.remove("error");
        try {
            await work();
        } catch (e) {
            console.error(e);
            refuse("The game could not be read: " + e.message);
        }
    }

    document.getElementById("pick-folder").addEventListener("change", (e) => {
        const files = [...e.target.files];
        if (files.length === 0) return;
        start(() => playFolder(files.map((file) => [file.webkitRelativePath || file.name, file])));
    });
    document.getElementById("pick-zip").addEventListener("change", (e) => {
        if (e.target.files.length === 1) start(() => playZip(e.target.files[0]));
    });

    // --- drag and drop ------------------------------------------------------
    const readEntries = (reader) => new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
    async function walk(entry, path, out) {
        if (entry.isFile) {
            out.push([path, await fileOf(entry)]);
            if (out.length > limits.entries) throw new Error("the folder holds too many files");
        } else if (entry.isDirectory) {
            const reader = entry.createReader();
            // A folder's entries come in batches until an empty one.
            for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader))
                for (const child of batch) await walk(child, path + "/" + child.name, out);
        }
    }
    const drop = document.getElementById("drop");
    drop.addEventListener("dragover", (e) => {
        e.preventDefault();
        drop.classList.add("over");
    });
    drop.addEventListener("dragleave", () => drop.classList.remove("over"));
    drop.addEventListener("drop", (e) => {
        e.preventDefault();
        drop.classList.remove("over");
        const items = [...e.dataTransfer.items].filter((item) => item.kind === "file");
        const entries = items.map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
        if (entries.length === 1 && entries[0].isDirectory) {
            start(async () => {
                const found = [];
                await walk(entries[0], entries[0].name, found);
                await playFolder(found);
            });
        } else if (e.dataTransfer.files.length === 1 && /\.zip$/i.test(e.dataTransfer.files[0].name)) {
            start(() => playZip(e.dataTransfer.files[0]));
        } else {
            refuse("Drop one game folder or one zip of it.");
        }
    });
})();
