#pragma once

#include <latch>
#include <thread>

// Work that Qt does on the user-interface thread while the first window is
// built and painted, begun early on a second thread so that it is done, or
// nearly, when the window needs it. Nothing here changes what Qt does: each
// step is one that Qt takes itself, only sooner.
//
// Construct it first thing in main(); call applicationReady() once the
// QApplication exists, waitForFonts() before the first widget is built, and
// finish() while the QApplication still exists (after its event loop).
class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    void applicationReady();
    void waitForFonts();
    void finish();

private:
    void run();

    std::latch fontsLoaded{1};
    std::latch applicationDecided{1};
    bool applicationExists = false; // written before applicationDecided opens
    std::thread worker;
};
