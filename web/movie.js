// Movies in the browser's own <video> element, laid over the game screen.
// The engine hands over the movie's file (and the versions of it in other
// formats found beside it); the first the browser can play runs, and the
// engine waits for its end. Clicks and keys pass through to the game screen,
// which ends the movie as on the desktop.
"use strict";

const VeskarMovie = (function () {
    const types = { avi: "video/x-msvideo", mpg: "video/mpeg", mpeg: "video/mpeg", wmv: "video/x-ms-wmv",
                    webm: "video/webm", mp4: "video/mp4", m4v: "video/mp4", ogv: "video/ogg", mov: "video/quicktime" };
    let video = null;
    let url = null;
    let failed = false;
    let volume = 1;

    function typeOf(name) {
        const dot = name.lastIndexOf(".");
        return types[dot < 0 ? "" : name.slice(dot + 1).toLowerCase()] || "";
    }

    // Over the canvas, at the size it is shown.
    function place() {
        const screen = document.getElementById("screen");
        if (!video || !screen) return;
        const box = screen.getBoundingClientRect();
        Object.assign(video.style, { left: box.left + "px", top: box.top + "px", width: box.width + "px",
                                     height: box.height + "px" });
    }

    function remove() {
        if (video) {
            video.pause();
            video.removeAttribute("src");
            video.remove();
            video = null;
        }
        if (url) URL.revokeObjectURL(url);
        url = null;
        window.removeEventListener("resize", place);
    }

    // Starts playing; false when the browser refuses or gives up within 5 s.
    async function start(muted) {
        video.muted = muted;
        video.volume = volume;
        let timer;
        const timeout = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error("the movie did not start within 5 s")), 5000);
        });
        try {
            await Promise.race([video.play(), timeout]);
            return true;
        } finally {
            clearTimeout(timer);
        }
    }

    async function tryOne(candidate, withSound) {
        const type = typeOf(candidate.name);
        const probe = document.createElement("video");
        if (!type || probe.canPlayType(type) === "") return `this browser cannot play ${type || "its format"}`;
        url = URL.createObjectURL(new Blob([candidate.bytes], { type }));
        video = document.createElement("video");
        video.className = "veskar-movie";
        video.playsInline = true;
        video.setAttribute("aria-hidden", "true");
        Object.assign(video.style, { position: "fixed", background: "#000", objectFit: "contain",
                                     pointerEvents: "none", zIndex: 1 });
        video.addEventListener("error", () => { failed = true; });
        video.src = url;
        document.body.append(video);
        place();
        window.addEventListener("resize", place);
        try {
            await start(!withSound);
            return "";
        } catch (error) {
            // Without a gesture on the page yet, the browser plays only without sound.
            if (error && error.name === "NotAllowedError" && withSound) {
                try {
                    await start(true);
                    return "";
                } catch (again) {
                    error = again;
                }
            }
            remove();
            return `the browser did not play it (${error && error.message ? error.message : error})`;
        }
    }

    return {
        error: "",
        // candidates: [{ name, bytes }], the movie itself first; gain: the
        // sound track's loudness, 0 ... 1.
        async open(candidates, withSound, gain) {
            remove();
            failed = false;
            volume = Number.isFinite(gain) ? Math.max(0, Math.min(1, gain)) : 1;
            const reasons = [];
            for (const candidate of candidates) {
                const reason = await tryOne(candidate, withSound);
                if (!reason) {
                    this.error = "";
                    return true;
                }
                reasons.push(reason);
            }
            this.error = reasons.length ? reasons.join("; ") : "no file to play";
            return false;
        },
        playing() {
            return !!video && !failed && !video.ended;
        },
        close() {
            remove();
        },
    };
})();
