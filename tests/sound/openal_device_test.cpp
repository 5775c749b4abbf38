// The desktop's OpenAL output: nothing of OpenAL is loaded or runs until a
// game makes its first sound, and from then on it plays as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/openal/openal_audio_device.h"
#include "support/test_support.h"

namespace veskar {
namespace {

int threadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

bool mapped(std::string_view library) {
    return test::readText("/proc/self/maps").find(library) != std::string::npos;
}

TEST(OpenAlAudioDevice, TheDeviceOpensAtTheFirstSound) {
    // OpenAL Soft's null output: a real device and mixer thread, no sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const int before = threadCount();
    OpenAlAudioDevice device;
    EXPECT_TRUE(device.hasOutput());
    ASSERT_TRUE(device.open());
    // What a game does before its first sound touches no device.
    device.setMasterVolume(-1000);
    device.setVolume(0, -500);
    device.stop(0);
    device.release(0);
    EXPECT_FALSE(device.hasBuffer(0));
    EXPECT_FALSE(device.isPlaying(0));
    EXPECT_EQ(device.playPosition(0), 0u);
    EXPECT_EQ(threadCount(), before) << "OpenAL started before any sound";
    EXPECT_FALSE(mapped("libopenal")) << "OpenAL loaded before any sound";

    const PcmFormat format{2, 22050, 16};
    const std::vector<std::uint8_t> pcm(22050 * 4, 0x10);
    ASSERT_TRUE(device.createBuffer(0, format, pcm.size()));
    EXPECT_GT(threadCount(), before) << "the device's mixer runs from the first sound";
    EXPECT_TRUE(mapped("libopenal"));
    EXPECT_TRUE(device.hasOutput());
    EXPECT_EQ(device.masterVolume(), -1000);
    device.writeBuffer(0, 0, pcm);
    device.play(0, false);
    EXPECT_TRUE(device.isPlaying(0));
    // A stream in another slot, after the device is open.
    ASSERT_TRUE(device.createStream(1, format, 4096));
    device.play(1, true);
    EXPECT_TRUE(device.isPlaying(1));
    device.release(0);
    EXPECT_FALSE(device.hasBuffer(0));

    // Closed and opened again: the sources are made anew on the open device.
    device.close();
    EXPECT_FALSE(device.hasBuffer(1));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.createBuffer(2, format, pcm.size()));
    device.writeBuffer(2, 0, pcm);
    device.play(2, false);
    EXPECT_TRUE(device.isPlaying(2));
}

TEST(OpenAlAudioDevice, WithoutTheLibraryTheGamePlaysSilentAndSaysSoOnce) {
    OpenAlAudioDevice device("libveskar-test-no-such-openal.so.1");
    ASSERT_TRUE(device.open());
    const PcmFormat format{1, 22050, 16};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(device.createBuffer(0, format, 4096));
    EXPECT_FALSE(device.createStream(1, format, 4096));
    device.play(0, false);
    device.setMasterVolume(-500);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(device.hasOutput());
    EXPECT_FALSE(device.isPlaying(0));
    EXPECT_EQ(said.rfind("veskar: no sound: ", 0), 0u) << said;
    EXPECT_NE(said.find("libveskar-test-no-such-openal.so.1"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
} // namespace veskar
