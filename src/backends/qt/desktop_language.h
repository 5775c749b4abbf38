#pragma once
// The language of Qt's own words (the OK, Cancel, Yes and No of message boxes
// and dialogs): Japanese while the game speaks Japanese, through Qt's own
// translations (qtbase_ja.qm of the system's Qt).

#include <QTranslator>
#include <string_view>

namespace veskar {

class DesktopLanguage {
public:
    // Japanese from the start: the engine's own messages are Japanese.
    DesktopLanguage();
    ~DesktopLanguage();
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;

    // Follows the game's title (Shift-JIS): any Japanese in it keeps Qt's
    // words in Japanese; a title in plain ASCII gives Qt's own English.
    void followGameTitle(std::string_view title);
    bool japanese() const { return installed_; }
    // Whether the system has Qt's Japanese translation at all.
    bool available() const { return loaded_; }

private:
    void setJapanese(bool on);

    QTranslator translator_;
    bool loaded_ = false;
    bool installed_ = false;
};

// Whether a Shift-JIS text holds anything beyond ASCII.
bool speaksBeyondAscii(std::string_view sjisText);

} // namespace veskar
