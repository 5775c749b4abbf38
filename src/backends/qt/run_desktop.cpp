#include "backends/qt/run_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <iostream>

#include "backends/qt/desktop_session.h"
#include "backends/qt/game_chooser.h"
#include "backends/qt/qt_settings_store.h"
#include "backends/qt/recent_games_store.h"
#include "backends/qt/single_instance_lock.h"
#include "core/sjis.h"
#include "platform/audio_device.h"
#include "shell/exit_codes.h"
#include "shell/missing_font.h"
#include "text/glyphs.h"

namespace veskar {

namespace {
// How long after the start a game is put on the list of games played, when
// it does not close sooner: well clear of the start and its first pages.
constexpr int kRecordStartAfterMs = 10000;
} // namespace

int runDesktop(int argc, char** argv, const DesktopStart& start) {
    QApplication app(argc, argv);
    // The game ends when its main window closes, not when a message box shown
    // before it does.
    app.setQuitOnLastWindowClosed(false);

    // First of all, so that a second start says only this.
    SingleInstanceLock lock;
    if (!lock.tryAcquire()) {
        // Another windowed veskar runs: the player sees nothing, the terminal a line.
        std::cerr << "veskar: another windowed veskar is running" << lock.holderDescription()
                  << "; only one runs at a time\n";
        return kExitOtherInstance;
    }

    // The chooser runs in this process, holding the lock: a second veskar
    // started meanwhile is refused as during a game, and the chosen game
    // starts with the options this one was given.
    const RecentGamesStore recent;
    std::filesystem::path gameDir;
    if (start.gameDir) {
        gameDir = *start.gameDir;
    } else {
        // The chooser speaks Japanese: without a face for it, say so rather
        // than show empty squares. (A game's own start checks its own face.)
        if (start.fonts != nullptr && !faceDrawsJapanese(*start.fonts, {})) {
            std::cerr << "veskar: cannot start: " << missingFontDetail() << '\n';
            QMessageBox::critical(nullptr, "Error!", QString::fromStdString(missingFontMessage()));
            return kExitNoFont;
        }
        GameChooser chooser(recent);
        if (chooser.exec() != QDialog::Accepted || !chooser.chosen()) return kExitGameEnded;
        gameDir = *chooser.chosen();
    }
    lock.recordGame(QString::fromStdString(std::filesystem::absolute(gameDir).string()));

    try {
        const std::unique_ptr<AudioDevice> audio = start.openAudio ? start.openAudio() : nullptr;
        QtSettingsStore store;
        DesktopSession session(DesktopOptions{gameDir, start.seed, start.fonts, audio.get(), start.movies,
                                              start.startAt, start.positionFile, start.speech},
                               store);
        session.onClosed = [] { QCoreApplication::quit(); };
        session.start();
        // The game goes on the chooser's list once it has been up a while, or
        // as it closes: the list is synced to disk, which at the start would
        // hold up the first frame.
        bool recorded = false;
        const auto recordStart = [&] {
            if (recorded || session.engine().startFailure() != 0) return;
            recorded = true;
            recent.recordStart(gameDir, cp932ToUtf8(session.engine().definition.TITLE));
        };
        QTimer recordTimer; // goes with the session it looks at
        recordTimer.setSingleShot(true);
        QObject::connect(&recordTimer, &QTimer::timeout, recordStart);
        recordTimer.start(kRecordStartAfterMs);
        if (!session.closed()) QApplication::exec();
        recordStart(); // a game closed before then is listed all the same
        session.finish();
        if (const int failure = session.engine().startFailure(); failure != 0) return failure;
    } catch (const std::exception& e) {
        std::cerr << "veskar: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace veskar
