// The page's zip reader (web/zip.js) against damaged and hostile zips: each
// must be read or refused with a ZipError (one sentence for the player), never
// another exception, a hang or memory taken on a size the zip only claims.
// Then thousands of seeded mutations of good zips, under the same rule.
//   node tests/web/zip_test.mjs
import { readFile } from "node:fs/promises";
import { deflateRawSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

globalThis.window = globalThis;
const source = await readFile(fileURLToPath(new URL("../../web/zip.js", import.meta.url)), "utf8");
vm.runInThisContext(source, { filename: "web/zip.js" });
const { read, writeStored, crc32, ZipError } = window.VeskarZip;

const limits = { entries: 100, entryBytes: 1024 * 1024 * 1024, totalBytes: 1536 * 1024 * 1024 };
const encoder = new TextEncoder();
let failures = 0;
const fail = (what) => { console.error("zip_test: " + what); ++failures; };

let canInflate = true;
try { new DecompressionStream("deflate-raw"); } catch { canInflate = false; }
if (!canInflate) console.log("zip_test: this node has no deflate-raw stream; deflated entries are not tried");

// A zip of one entry, every field of both headers given (or taken from the
// content), so that a case can set exactly the field it damages.
function zipOf({ name = "vk_data.vsk", content = encoder.encode("hello"), method = 8, flags = 0x800,
                 crc, packed, size, localAt = 0, count = 1, directoryAt, nameBytes, data: given } = {}) {
    const data = given || (method === 8 ? new Uint8Array(deflateRawSync(content)) : content);
    const nb = nameBytes || encoder.encode(name);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(8, method, true);
    local.setUint16(26, nb.length, true);
    const central = new DataView(new ArrayBuffer(46));
    central.setUint32(0, 0x02014b50, true);
    central.setUint16(8, flags, true);
    central.setUint16(10, method, true);
    central.setUint32(16, crc ?? crc32(content), true);
    central.setUint32(20, packed ?? data.length, true);
    central.setUint32(24, size ?? content.length, true);
    central.setUint16(28, nb.length, true);
    central.setUint32(42, localAt, true);
    const directoryStart = 30 + nb.length + data.length;
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, count, true);
    end.setUint16(10, count, true);
    end.setUint32(12, 46 + nb.length, true);
    end.setUint32(16, directoryAt ?? directoryStart, true);
    const parts = [new Uint8Array(local.buffer), nb, data, new Uint8Array(central.buffer), nb,
                   new Uint8Array(end.buffer)];
    const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
}

// Reads with a bound on time; returns ["files", list] or ["refused", message].
async function attempt(bytes) {
    let timer;
    const timeout = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error("no answer in 5 s")), 5000); });
    try {
        return ["files", await Promise.race([read(bytes, limits), timeout])];
    } catch (e) {
        if (e instanceof ZipError) return ["refused", e.message];
        return ["threw", `${e.constructor.name}: ${e.message}`];
    } finally {
        clearTimeout(timer);
    }
}

const cases = [
    // [what, bytes, expected: "files" or a piece of the refusal]
    ["a stored entry", zipOf({ method: 0 }), "files"],
    ["a zip the page wrote", writeStored([["save/save01.dat", new Uint8Array(100)], ["save0.dat", encoder.encode("x")]]), "files"],
    ["nothing", new Uint8Array(0), "not a zip"],
    ["a text file", encoder.encode("just some text that is not a zip at all"), "not a zip"],
    ["cut in its table of contents", zipOf({ method: 0 }).subarray(0, 60), "not a zip"],
    ["zip64 markers", zipOf({ method: 0, count: 0xffff }), "zip64"],
    ["a table of contents past the end record", zipOf({ method: 0, directoryAt: 5000 }), "table of contents"],
    ["more entries than the table holds", zipOf({ method: 0, count: 3 }), "table of contents"],
    ["an encrypted entry", zipOf({ method: 0, flags: 0x801 }), "encrypted"],
    ["bzip2 packing", zipOf({ method: 12 }), "method"],
    ["a path out of its folder", zipOf({ method: 0, name: "../evil.vsk" }), "leaves its folder"],
    ["an absolute path", zipOf({ method: 0, name: "/etc/passwd" }), "leaves its folder"],
    ["a drive letter", zipOf({ method: 0, name: "C:\\game\\vk_data.vsk" }), "leaves its folder"],
    ["a name flagged UTF-8 that is not", zipOf({ method: 0, nameBytes: new Uint8Array([0x83, 0x51, 0x81]) }), "UTF-8"],
    ["a wrong checksum", zipOf({ method: 0, crc: 1234 }), "checksum"],
    ["a stored entry longer than its size", zipOf({ method: 0, size: 3 }), "damaged"],
    ["a local header elsewhere", zipOf({ method: 0, localAt: 9 }), "damaged"],
    ["a local header past the end", zipOf({ method: 0, localAt: 0x7fffffff }), "damaged"],
    ["data running past the end", zipOf({ method: 0, packed: 1 << 30, size: 1 << 30 }), "cut short"],
    ["an entry over the page's bound", zipOf({ method: 0, size: 0xffffffff }), "too large"],
];
if (canInflate) {
    cases.push(
        ["a deflated entry", zipOf(), "files"],
        // Five bytes claiming a gigabyte: refused without holding a gigabyte.
        ["a deflated entry claiming 1 GiB", zipOf({ size: 1 << 30 }), "shorter"],
        ["a deflated entry claiming less than it holds", zipOf({ content: new Uint8Array(5000), size: 10 }), "larger"],
        ["deflate data that is not deflate", zipOf({ data: new Uint8Array([0xff, 0xff, 0xff, 0xff, 0xff]) }), "damaged"],
    );
}

for (const [what, bytes, expected] of cases) {
    const before = process.memoryUsage().arrayBuffers;
    const [outcome, detail] = await attempt(bytes);
    const grew = process.memoryUsage().arrayBuffers - before;
    if (outcome === "threw") fail(`${what}: ${detail}`);
    else if (expected === "files" && outcome !== "files") fail(`${what}: refused (${detail})`);
    else if (expected !== "files" && (outcome !== "refused" || !detail.includes(expected)))
        fail(`${what}: expected a refusal about "${expected}", got ${outcome} ${outcome === "refused" ? detail : ""}`);
    if (grew > 64 * 1024 * 1024) fail(`${what}: took ${Math.round(grew / 1048576)} MiB`);
}

// Seeded mutations: flipped bytes, a cut end, a field set to an extreme.
let seed = 12345;
const random = (n) => { seed = (seed * 1103515245 + 12345) >>> 0; return seed % n; };
const goods = [zipOf({ method: 0 }), writeStored([["a/b.txt", encoder.encode("abc")], ["c.dat", new Uint8Array(40)]])];
if (canInflate) goods.push(zipOf({ content: encoder.encode("a longer text to deflate, a longer text to deflate") }));
let tried = 0;
for (let round = 0; round < 3000; ++round) {
    const bytes = goods[random(goods.length)].slice();
    switch (random(3)) {
    case 0: for (let k = 1 + random(4); k > 0; --k) bytes[random(bytes.length)] = random(256); break;
    case 1: bytes.fill(0xff, random(bytes.length), random(bytes.length)); break;
    default: {
        const cut = bytes.subarray(0, random(bytes.length));
        const [outcome, detail] = await attempt(cut);
        if (outcome === "threw") fail(`a zip cut at ${cut.length}: ${detail}`);
        ++tried;
        continue;
    }
    }
    const [outcome, detail] = await attempt(bytes);
    if (outcome === "threw") fail(`mutation ${round}: ${detail}`);
    ++tried;
    if (failures > 10) break;
}

if (failures > 0) {
    console.error(`zip_test: ${failures} failures`);
    process.exit(1);
}
console.log(`zip_test: ${cases.length} damaged zips refused or read as they should be, ${tried} mutations handled`);
