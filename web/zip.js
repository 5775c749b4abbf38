// Zip files in the page, with no help from a server: reading the stored and
// deflated entries of a zip a player picked (a game, or saves), and writing
// a stored zip (the saves a player downloads).
"use strict";

window.VeskarZip = (function () {
    // A zip that cannot be read says why in one sentence a player can act on.
    class ZipError extends Error {}

    const crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
    }
    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }

    // Names are UTF-8 when the zip says so or when they read as UTF-8;
    // otherwise they are what Japanese Windows writes, Shift-JIS.
    const utf8 = new TextDecoder("utf-8", { fatal: true });
    let shiftJis = null;
    function decodeName(bytes, flaggedUtf8) {
        try {
            return utf8.decode(bytes);
        } catch (e) {
            if (flaggedUtf8) throw new ZipError("an entry's name is not valid UTF-8");
            shiftJis = shiftJis || new TextDecoder("shift_jis");
            return shiftJis.decode(bytes);
        }
    }

    // An entry's path with '/' between folders; refused when it could climb
    // out of the folder it is unpacked in.
    function cleanPath(name) {
        const path = name.replace(/\\/g, "/");
        const parts = path.split("/");
        if (path.startsWith("/") || /^[A-Za-z]:/.test(path) || parts.some((p) => p === ".." || p === "."))
            throw new ZipError(`the entry "${name}" has a path that leaves its folder`);
        return path;
    }

    async function inflate(data, size, name) {
        const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
        const reader = stream.getReader();
        // The size the zip claims is only a bound: the entry grows as it
        // unpacks, so a few damaged bytes claiming a gigabyte cost nothing.
        const chunks = [];
        let length = 0;
        try {
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                if (length + value.length > size) {
                    reader.cancel();
                    throw new ZipError(`the entry "${name}" unpacks larger than the zip says`);
                }
                chunks.push(value);
                length += value.length;
            }
        } catch (e) {
            if (e instanceof ZipError) throw e;
            throw new ZipError(`the entry "${name}" is damaged (${e.message})`);
        }
        if (length !== size) throw new ZipError(`the entry "${name}" unpacks shorter than the zip says`);
        const out = new Uint8Array(length);
        let at = 0;
        for (const chunk of chunks) {
            out.set(chunk, at);
            at += chunk.length;
        }
        return out;
    }

    // The files of a zip as [path, bytes] pairs, in the zip's order; folders
    // are left out. `limits` bounds what a zip may make the page hold:
    // { entries, entryBytes, totalBytes }.
    async function read(bytes, limits) {
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const u16 = (at) => view.getUint16(at, true);
        const u32 = (at) => view.getUint32(at, true);
        // The end record: in the last 22 bytes, or before a comment of at most 64 KiB.
        let end = -1;
        for (let at = bytes.length - 22; at >= 0 && at >= bytes.length - 22 - 65535; --at) {
            if (u32(at) === 0x06054b50) { end = at; break; }
        }
        if (end < 0) throw new ZipError("it is not a zip file");
        const count = u16(end + 10);
        const directorySize = u32(end + 12);
        const directoryAt = u32(end + 16);
        if (count === 0xffff || directoryAt === 0xffffffff)
            throw new ZipError("it is a zip64 file; make it again as an ordinary zip");
        if (directoryAt + directorySize > end) throw new ZipError("its table of contents is damaged");
        if (count > limits.entries) throw new ZipError(`it holds more than ${limits.entries} entries`);

        const files = [];
        let total = 0;
        let at = directoryAt;
        for (let i = 0; i < count; ++i) {
            if (at + 46 > end || u32(at) !== 0x02014b50) throw new ZipError("its table of contents is damaged");
            const flags = u16(at + 8), method = u16(at + 10), crc = u32(at + 16);
            const packed = u32(at + 20), size = u32(at + 24);
            const nameLength = u16(at + 28), extraLength = u16(at + 30), commentLength = u16(at + 32);
            const localAt = u32(at + 42);
            if (at + 46 + nameLength > end) throw new ZipError("its table of contents is damaged");
            const name = decodeName(bytes.subarray(at + 46, at + 46 + nameLength), (flags & 0x800) !== 0);
            at += 46 + nameLength + extraLength + commentLength;
            if (name.endsWith("/") || name.endsWith("\\")) continue;
            const path = cleanPath(name);
            if (flags & 1) throw new ZipError(`the entry "${name}" is encrypted`);
            if (method !== 0 && method !== 8)
                throw new ZipError(`the entry "${name}" is packed with a method the page cannot unpack ` +
                                   `(only stored and deflate are read); make the zip again with ordinary compression`);
            if (packed === 0xffffffff || size === 0xffffffff || size > limits.entryBytes)
                throw new ZipError(`the entry "${name}" is too large`);
            total += size;
            if (total > limits.totalBytes) throw new ZipError("it unpacks larger than the page can hold");
            if (localAt + 30 > bytes.length || u32(localAt) !== 0x04034b50)
                throw new ZipError(`the entry "${name}" is damaged`);
            const dataAt = localAt + 30 + u16(localAt + 26) + u16(localAt + 28);
            if (dataAt + packed > bytes.length) throw new ZipError(`the entry "${name}" is cut short`);
            const data = bytes.subarray(dataAt, dataAt + packed);
            let content;
            if (method === 0) {
                if (packed !== size) throw new ZipError(`the entry "${name}" is damaged`);
                content = data;
            } else {
                content = await inflate(data, size, name);
            }
            if (crc32(content) !== crc) throw new ZipError(`the entry "${name}" is damaged (its checksum is wrong)`);
            files.push([path, content]);
        }
        return files;
    }

    // A zip of `files` ([path, bytes] pairs) with every entry stored as it is.
    function writeStored(files) {
        const encoder = new TextEncoder();
        const parts = [];
        const directory = [];
        let offset = 0;
        // DOS date and time of now, as archivers show it.
        const now = new Date();
        const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
        const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
        for (const [path, bytes] of files) {
            const name = encoder.encode(path);
            const crc = crc32(bytes);
            const local = new DataView(new ArrayBuffer(30));
            local.setUint32(0, 0x04034b50, true);
            local.setUint16(4, 10, true);
            local.setUint16(6, 0x800, true); // names in UTF-8
            local.setUint16(10, time, true);
            local.setUint16(12, date, true);
            local.setUint32(14, crc, true);
            local.setUint32(18, bytes.length, true);
            local.setUint32(22, bytes.length, true);
            local.setUint16(26, name.length, true);
            parts.push(new Uint8Array(local.buffer), name, bytes);
            const central = new DataView(new ArrayBuffer(46));
            central.setUint32(0, 0x02014b50, true);
            central.setUint16(4, 0x031e, true); // made on Unix
            central.setUint16(6, 10, true);
            central.setUint16(8, 0x800, true);
            central.setUint16(12, time, true);
            central.setUint16(14, date, true);
            central.setUint32(16, crc, true);
            central.setUint32(20, bytes.length, true);
            central.setUint32(24, bytes.length, true);
            central.setUint16(28, name.length, true);
            central.setUint32(38, 0o100644 << 16, true);
            central.setUint32(42, offset, true);
            directory.push(new Uint8Array(central.buffer), name);
            offset += 30 + name.length + bytes.length;
        }
        const directorySize = directory.reduce((sum, part) => sum + part.length, 0);
        const endRecord = new DataView(new ArrayBuffer(22));
        endRecord.setUint32(0, 0x06054b50, true);
        endRecord.setUint16(8, files.length, true);
        endRecord.setUint16(10, files.length, true);
        endRecord.setUint32(12, directorySize, true);
        endRecord.setUint32(16, offset, true);
        const all = [...parts, ...directory, new Uint8Array(endRecord.buffer)];
        const out = new Uint8Array(all.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of all) {
            out.set(part, at);
            at += part.length;
        }
        return out;
    }

    return { read, writeStored, crc32, ZipError };
})();
