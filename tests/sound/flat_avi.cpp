/*
 * Builds a small AVI file in memory for tests: each frame is a 32 by 24 picture filled with one
 * colour in uncompressed 24-bit pixels, and each frame can be followed by a chunk of 16-bit sound.
 * The movi list is built first so the offset of every chunk is known for the idx1 index. The video
 * stream header, then the sound one if there is any, go into hdrl, and everything is then wrapped
 * in a RIFF "AVI " body. AviShape lets a test claim a different frame size in the headers or leave
 * the index out.
 */
#include "flat_avi.h"

#include "core/byte_reader.h"

namespace veskar::test {

namespace {

void fourcc(ByteWriter& w, const char* c) {
    for (int i = 0; i < 4; ++i)
        w.u8(static_cast<std::uint8_t>(c[i]));
}

} // namespace

std::string flatAvi(const std::vector<std::uint32_t>& colours, int fps, const Track* sound, AviShape shape) {
    // A frame is 32 * 24 pixels of 3 bytes each, 2304 bytes.
    const std::uint32_t w = 32, h = 24, frameBytes = w * h * 3,
                        n = static_cast<std::uint32_t>(colours.size());
    ByteWriter movi;
    fourcc(movi, "movi");
    struct Index {
        const char* id;
        std::uint32_t offset, size;
    };
    std::vector<Index> index;
    // Sample values per video frame, rounded up so that n chunks cover the whole track. For
    // example, 1000 stereo frames over 3 pictures give 334 * 2 = 668 values per chunk.
    const std::size_t soundShare = sound ? (sound->frames() + n - 1) / n * sound->channels : 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t c = colours[k];
        // Offsets count from the start of the movi data, including its own "movi" tag.
        index.push_back({"00db", static_cast<std::uint32_t>(movi.size()), frameBytes});
        fourcc(movi, "00db");
        movi.u32(frameBytes);
        for (std::uint32_t i = 0; i < w * h; ++i) {
            // The colour's low byte is written first, matching the blue, green, red order of
            // 24-bit DIB pixels.
            movi.u8(static_cast<std::uint8_t>(c & 0xFF));
            movi.u8(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            movi.u8(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        }
        if (!sound) continue;
        // Clamping both ends gives late frames a shorter chunk or none: once the sound has run
        // out, from equals to and the frame gets no sound chunk and no index entry.
        const std::size_t from = std::min(sound->samples.size(), k * soundShare);
        const std::size_t to = std::min(sound->samples.size(), from + soundShare);
        if (from == to) continue;
        index.push_back(
            {"01wb", static_cast<std::uint32_t>(movi.size()), static_cast<std::uint32_t>(to - from) * 2});
        fourcc(movi, "01wb");
        movi.u32(static_cast<std::uint32_t>(to - from) * 2);
        for (std::size_t i = from; i < to; ++i)
            movi.u16(static_cast<std::uint16_t>(sound->samples[i]));
    }
    ByteWriter strl;
    fourcc(strl, "strl");
    fourcc(strl, "strh");
    // 56 bytes: the type and handler tags, ten 32-bit fields (scale 1 and rate fps give fps frames
    // a second, n frames long), then four 16-bit frame-rectangle fields.
    strl.u32(56);
    fourcc(strl, "vids");
    fourcc(strl, "DIB ");
    for (std::uint32_t v :
         {0u, 0u, 0u, 1u, static_cast<std::uint32_t>(fps), 0u, n, frameBytes, 0xFFFFFFFFu, 0u})
        strl.u32(v);
    strl.u16(0);
    strl.u16(0);
    // A zero in the shape means the true 32 by 24. A nonzero value is written only into the
    // headers, while the pixel data stays 32 by 24.
    const std::uint32_t claimedW = shape.claimedWidth ? shape.claimedWidth : w;
    const std::uint32_t claimedH = shape.claimedHeight ? shape.claimedHeight : h;
    strl.u16(static_cast<std::uint16_t>(claimedW));
    strl.u16(static_cast<std::uint16_t>(claimedH));
    fourcc(strl, "strf");
    // A 40-byte bitmap header: size, width, height, 1 plane, 24 bits, compression 0, the image
    // size and four zero fields.
    strl.u32(40);
    for (std::uint32_t v : {40u, claimedW, claimedH})
        strl.u32(v);
    strl.u16(1);
    strl.u16(24);
    for (std::uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u})
        strl.u32(v);
    ByteWriter hdrl;
    fourcc(hdrl, "hdrl");
    fourcc(hdrl, "avih");
    hdrl.u32(56);
    // Microseconds per frame (25 fps gives 40000), flag 0x10 for an index, n frames, and two
    // streams when there is sound.
    for (std::uint32_t v : {1000000u / static_cast<std::uint32_t>(fps), 0u, 0u, 0x10u, n, 0u, sound ? 2u : 1u,
                            frameBytes, claimedW, claimedH, 0u, 0u, 0u, 0u})
        hdrl.u32(v);
    fourcc(hdrl, "LIST");
    hdrl.u32(static_cast<std::uint32_t>(strl.size()));
    hdrl.bytes(strl.data());
    if (sound) {
        // Each block holds one 16-bit value per channel; for example, 22050 Hz stereo gives a
        // block of 4 and 88200 bytes a second.
        const auto block = static_cast<std::uint32_t>(sound->channels * 2);
        const auto rate = static_cast<std::uint32_t>(sound->rate);
        ByteWriter astrl;
        fourcc(astrl, "strl");
        fourcc(astrl, "strh");
        astrl.u32(56);
        fourcc(astrl, "auds");
        astrl.u32(0);
        for (std::uint32_t v :
             {0u, 0u, 0u, block, rate * block, 0u, static_cast<std::uint32_t>(sound->frames()),
              static_cast<std::uint32_t>(soundShare * 2), 0xFFFFFFFFu, block, 0u, 0u})
            astrl.u32(v);
        fourcc(astrl, "strf");
        // An 18-byte wave format: the track's tag, channels, rate, byte rate, block size, 16 bits,
        // and no extra bytes.
        astrl.u32(18);
        astrl.u16(sound->formatTag);
        astrl.u16(static_cast<std::uint16_t>(sound->channels));
        astrl.u32(rate);
        astrl.u32(rate * block);
        astrl.u16(static_cast<std::uint16_t>(block));
        astrl.u16(16);
        astrl.u16(0);
        // The sound list follows the video list, so video is stream 0 and sound is stream 1,
        // matching the chunk ids 00db and 01wb.
        fourcc(hdrl, "LIST");
        hdrl.u32(static_cast<std::uint32_t>(astrl.size()));
        hdrl.bytes(astrl.data());
    }
    ByteWriter body;
    fourcc(body, "AVI ");
    fourcc(body, "LIST");
    body.u32(static_cast<std::uint32_t>(hdrl.size()));
    body.bytes(hdrl.data());
    fourcc(body, "LIST");
    body.u32(static_cast<std::uint32_t>(movi.size()));
    body.bytes(movi.data());
    if (shape.index) {
        fourcc(body, "idx1");
        // Each entry is 16 bytes: id, key-frame flag 0x10, offset and size.
        body.u32(static_cast<std::uint32_t>(16 * index.size()));
        for (const Index& i : index) {
            fourcc(body, i.id);
            body.u32(0x10);
            body.u32(i.offset);
            body.u32(i.size);
        }
    }
    ByteWriter file;
    fourcc(file, "RIFF");
    // No pad bytes are needed, since every chunk size is even: 2304 for a frame and 2 per sample.
    file.u32(static_cast<std::uint32_t>(body.size()));
    file.bytes(body.data());
    return std::string(file.data().begin(), file.data().end());
}
} // namespace veskar::test
