#include "app/StartupWarmUp.h"

#include <QDBusConnection>
#include <QImage>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

StartupWarmUp::StartupWarmUp()
    : worker([this] { run(); })
{
}

StartupWarmUp::~StartupWarmUp()
{
    // Ended before the application existed: the worker stops after fonts.
    if (worker.joinable()) {
        if (!applicationExists)
            applicationDecided.count_down();
        worker.join();
    }
}

void StartupWarmUp::applicationReady()
{
    applicationExists = true;
    applicationDecided.count_down();
}

void StartupWarmUp::waitForFonts()
{
    fontsLoaded.wait();
}

void StartupWarmUp::finish()
{
    worker.join();
}

void StartupWarmUp::run()
{
    // Qt's first text needs the font configuration, whose files and caches
    // take fontconfig longer to read than Qt takes to reach a display.
    // fontconfig keeps one configuration for the process, so Qt finds it
    // loaded.
    FcInit();
    // What fontconfig freed after reading stays with this thread's heap,
    // where nothing else would reuse it: give it back.
    malloc_trim(0);
    fontsLoaded.count_down();

    applicationDecided.wait();
    if (!applicationExists)
        return;
    // The accessibility bridge that screen readers talk to opens the session
    // bus as soon as the first control changes state. Where no bus runs,
    // D-Bus first tries to start one: milliseconds spent waiting.
    QDBusConnection::sessionBus();
    // The style's first painting reads an image (Fusion draws group boxes
    // from a PNG), and Qt's image reader then loads every image plugin
    // installed to ask whether it reads the format, and starts libpng.
    // Reading a transparent PNG of one pixel does both.
    static const uchar onePixelPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00,
        0x01, 0xe9, 0xfa, 0xdc, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    QImage::fromData(onePixelPng, sizeof onePixelPng, "png");
    // Drawing that image spreads the work over Qt's thread pool, whose
    // first thread would otherwise be started in the middle of the paint.
    QThreadPool::globalInstance()->start([] {});
}
