/*
 * Installs Qt's Japanese translation on the application, or removes it, following whether the
 * game's Shift-JIS title holds any non-ASCII byte. Each switch does nothing when the translation
 * did not load, the state would not change, or no QCoreApplication exists.
 */
#include "backends/qt/desktop_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace veskar {

bool speaksBeyondAscii(std::string_view sjisText) {
    // Any byte of 0x80 or above counts, such as a Shift-JIS lead byte or half-width katakana.
    for (const char c : sjisText)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

DesktopLanguage::DesktopLanguage() {
    loaded_ =
        translator_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    setJapanese(true);
}

DesktopLanguage::~DesktopLanguage() { setJapanese(false); }

void DesktopLanguage::followGameTitle(std::string_view title) { setJapanese(speaksBeyondAscii(title)); }

void DesktopLanguage::setJapanese(bool on) {
    if (!loaded_ || on == installed_ || QCoreApplication::instance() == nullptr) return;
    if (on)
        QCoreApplication::installTranslator(&translator_);
    else
        QCoreApplication::removeTranslator(&translator_);
    installed_ = on;
}

} // namespace veskar
