/*
 * Builds the words self-voicing says for each area of the settings screen, all converted by
 * sjisText. Switches say their setting and value and add the selected marker when the matching
 * Settings field currently holds that value. Volume bars say a name and the volumePercent of their
 * level.
 */
#include "shell/simple_screen_speech.h"

#include <algorithm>

#include "core/sjis.h"
#include "shell/simple_screen_layout.h"

namespace veskar {

// The level is clamped, shifted to 0 to 3000 and rounded to the nearest percent, half up. For
// example -3000 gives 0, -1500 gives 50, -15 gives (2985 * 100 + 1500) / 3000 = 100, and 500 is
// clamped to 100.
int volumePercent(int volume) {
    const int v = std::clamp(volume, kVolumeMin, kVolumeMax) - kVolumeMin;
    constexpr int range = kVolumeMax - kVolumeMin;
    return (v * 100 + range / 2) / range;
}

std::string simpleAreaSpeech(int area, const Settings& st, int masterVolume) {
    // Each pair of switches: the setting, the value, and whether it is set now.
    const auto choice = [](const char* text, bool set) {
        return sjisText(text) + (set ? sjisText("、選択中") : "");
    };
    const auto volume = [](const char* name, int v) {
        return sjisText(name) + " " + std::to_string(volumePercent(v));
    };
    // The two switches of each pair test the same field from opposite sides, so exactly one of
    // them is marked; for example, SMode 2 marks full screen.
    switch (area) {
    case kAreaWindowed:
        return choice("画面モード ウィンドウ", st.SMode == 0);
    case kAreaFullScreen:
        return choice("画面モード 全画面", st.SMode != 0);
    case kAreaGraphicsNormal:
        return choice("画面効果 通常", st.GMode == 0);
    case kAreaGraphicsFast:
        return choice("画面効果 高速", st.GMode != 0);
    case kAreaTextTyped:
        return choice("文字表示 一字ずつ", st.Delay == 0);
    case kAreaTextAtOnce:
        return choice("文字表示 一度に", st.Delay != 0);
    case kAreaStopUnread:
        return choice("未読の文章で止まる", st.Seen != 0);
    case kAreaSkipUnread:
        return choice("未読の文章でも止まらない", st.Seen == 0);
    case kAreaDialog:
        return sjisText("詳細設定");
    case kAreaClose:
        return sjisText("戻る");
    // The master bar speaks the masterVolume passed in, not a Settings field; bars 2 to 4 read
    // Vol[0] to Vol[2].
    case kAreaVolumeBar1:
        return volume("全体音量", masterVolume);
    case kAreaVolumeBar1 + 1:
        return volume("ボイス音量", st.Vol[0]);
    case kAreaVolumeBar1 + 2:
        return volume("効果音音量", st.Vol[1]);
    case kAreaVolumeBar1 + 3:
        return volume("BGM音量", st.Vol[2]);
    case kAreaVoiceTest:
        return sjisText("ボイス試聴");
    case kAreaDefaultVolumes:
        return sjisText("音量を標準に戻す");
    // Any number outside 1 to 16 gives empty text.
    default:
        return {};
    }
}

} // namespace veskar
